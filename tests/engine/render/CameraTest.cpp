// Camera projections, checked headless against each other and against known points.
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;

namespace {

// One camera setup for the parameterised tests below. The viewport is given in fractions of the
// screen, so {0.5, 0.25, 0.5, 0.5} on the 540x960 screen covers 270x480 pixels starting at (270,
// 240).
struct CameraCase {
    const char* name;
    Vector3 position, euler;
    bool orthographic;
    Rect viewport;
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
protected:
    // Runs after the fixture's members are built, so the engine is already live when the camera
    // object is created. The screen size is fixed here because the pixel and aspect results depend
    // on it.
    void SetUp() override {
        Screen::SetSize(540, 960);
        const CameraCase& c = GetParam();
        auto& go = GameObject::Create("Camera");
        go.transform().SetPosition(c.position);
        go.transform().SetEulerAngles(c.euler);
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographic(c.orthographic);
        camera->SetViewportRect(c.viewport);
    }
    Engine engine;
    // Points at the component created in SetUp; the game object holds it, so the fixture must not
    // delete it.
    Camera* camera = nullptr;
};

TEST_P(CameraProjection, RoundTripsBetweenWorldViewportAndScreen) {
    const Transform& t = camera->transform();
    // The points are written in camera space, which gives the expected depth without any
    // projection maths: it is simply the local z.
    for (Vector3 local :
         {Vector3{0, 0, 5}, Vector3{1.5f, -2, 7}, Vector3{-3, 1, 20}, Vector3{0.2f, 0.3f, 0.5f}}) {
        // Rotation and translation without scale keep distances, so a local z of 5 is still 5
        // units along the camera's forward axis in the world.
        Vector3 world = t.Position() + t.Rotation() * local;
        Vector3 vp = camera->WorldToViewportPoint(world);
        // The z of a viewport point is the distance along forward in world units, not a 0 to 1
        // depth. The inverse calls below need it to put the point back where it was.
        EXPECT_NEAR(vp.z, local.z, 1e-4f);
        EXPECT_TRUE(Vector3::Approximately(camera->ViewportToWorldPoint(vp), world, 1e-3f));
        Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_TRUE(Vector3::Approximately(camera->ScreenToWorldPoint(screen), world, 1e-3f));
        Ray ray = camera->ScreenPointToRay(screen);
        // The ray starts on the near plane and passes through the point.
        EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->NearClipPlane(), 1e-4f);
        // Measured from the ray's own origin, since that is on the near plane and not at the
        // camera. The near plane must be closer than the smallest test depth, 0.5, or this vector
        // would point backwards.
        Vector3 toPoint = world - ray.origin;
        EXPECT_TRUE(Vector3::Approximately(toPoint.Normalized(), ray.direction, 1e-4f));
    }
}

TEST_P(CameraProjection, ViewportCentreIsStraightAhead) {
    Vector3 ahead = camera->transform().Position() + camera->transform().Forward() * 10;
    Vector3 vp = camera->WorldToViewportPoint(ahead);
    EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
    EXPECT_NEAR(vp.y, 0.5f, 1e-5f);
    Rect px = camera->PixelRect();
    Vector3 s = camera->WorldToScreenPoint(ahead);
    // The centre is offset by the viewport's corner: in the SplitScreen case it is 270 + 270 / 2 =
    // 405 across and 240 + 480 / 2 = 480 up.
    EXPECT_NEAR(s.x, px.x + px.width / 2, 1e-3f);
    EXPECT_NEAR(s.y, px.y + px.height / 2, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(camera->ViewportPointToRay({0.5f, 0.5f, 0}).direction,
                                       camera->transform().Forward(), 1e-5f));
}

// The last argument builds the test suffix from the case name. GoogleTest needs these to be unique
// and made of letters, digits or underscores, so a new case must follow that.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraProjection,
    ::testing::Values(CameraCase{"Identity", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
                      CameraCase{"Tilted", {1, 8, -10}, {35, -20, 5}, false, {0, 0, 1, 1}},
                      CameraCase{"SplitScreen", {0, 2, -4}, {10, 90, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
                      CameraCase{"Ortho", {3, 4, -5}, {20, 30, 0}, true, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, KnownProjectionOfAFrustumEdge) {
    Engine engine;
    Screen::SetSize(540, 960);
    auto& cam = GameObject::Create("Camera").AddComponent<Camera>();
    cam.SetFieldOfView(90); // half height at distance d is d
    // With a 90 degree view the tangent of the half angle is 1, so y = 4 at depth 4 is exactly the
    // top edge. Screen y grows upwards, hence 960, and x = 0 is the middle, 270.
    Vector3 topEdge = cam.WorldToScreenPoint({0, 4, 4});
    EXPECT_NEAR(topEdge.x, 270, 1e-3f);
    EXPECT_NEAR(topEdge.y, 960, 1e-2f);
    float aspect = 540.0f / 960.0f;
    // The field of view is vertical and the width follows from the aspect: 540 / 960 = 0.5625, so
    // at depth 4 the right edge is at x = 2.25.
    Vector3 rightEdge = cam.WorldToViewportPoint({4 * aspect, 0, 4});
    EXPECT_NEAR(rightEdge.x, 1, 1e-5f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam.WorldToViewportPoint({0, 0, -3}).z, 0);
}

TEST(Camera, MainIsTheLiveCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    // A live camera without the tag is not picked as a fallback.
    auto& other = GameObject::Create("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& go = GameObject::Create("Main");
    go.SetTag("MainCamera");
    auto& main = go.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again first, so that the inactive object alone explains the next null.
    main.SetEnabled(true);
    go.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    go.SetActive(true);
    EXPECT_EQ(Camera::Main(), &main);
    // Drawing order follows depth.
    other.SetDepth(5);
    ASSERT_EQ(Camera::AllCameras().size(), 2u);
    EXPECT_EQ(Camera::AllCameras().back(), &other);
    // Takes effect without a frame running. Both `go` and `main` are dangling references from here
    // on.
    Object::DestroyImmediate(&go);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

} // namespace
