// Virtual cameras placing the engine camera, headless, frame by frame.
#include "engine/render/VirtualCamera.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/support/TempContent.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs whole engine frames and checks where virtual cameras leave the real camera. The fixture
// supplies a tagged main camera and a target; Make adds a virtual camera that follows and looks at
// that target, and Frames advances time by this fixed step, so damping gives the same result in
// each run. Settings and target moves take effect on the camera when the next frame runs, so a
// test must call Frames before it reads the result. The last test builds the same arrangement from
// scene data instead.
constexpr float FRAME = 1.0f / 60.0f;

// Moves its object in LateUpdate, as a late-ticking target would.
class LateMover : public Behaviour {
public:
    // Added once per frame, not scaled by time, so the target's position after n frames is exact.
    Vector3 step;
    void LateUpdate() override { transform().SetPosition(transform().Position() + step); }
};

// Member order matters: the engine must exist before the initialisers below create objects in it.
struct VirtualCameraTest : ::testing::Test {
    Engine engine;
    Camera& camera = []() -> Camera& {
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        return go.AddComponent<Camera>();
    }();
    GameObject& target = GameObject::Create("Hero");
    // With the default damping of 0 the camera reaches its place within one frame. Look-at damping
    // is always 0 here, so the aim never lags.
    VirtualCamera& Make(const char* name, float damping = 0) {
        auto& vc = GameObject::Create(name).AddComponent<VirtualCamera>();
        vc.SetFollow(&target.transform());
        vc.SetLookAt(&target.transform());
        vc.SetDamping(damping);
        vc.SetLookAtDamping(0);
        return vc;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(FRAME);
    }
};

TEST_F(VirtualCameraTest, CameraSitsAtTheOffsetAimsAtTheTargetAndTakesTheFieldOfView) {
    target.transform().SetPosition({5, 0, 0});
    auto& mover = target.AddComponent<LateMover>();
    mover.step = {0, 0, 1};
    VirtualCamera& vc = Make("Follow");
    vc.SetFollowOffset({0, 2, -10});
    vc.SetFieldOfView(40);
    Frames(3);
    // Three frames move the target to (5, 0, 3), and the offset (0, 2, -10) gives (5, 2, -7). A
    // camera placed before the target's LateUpdate would be one frame behind, at z = -8.
    EXPECT_TRUE(Vector3::Approximately(camera.transform().Position(), Vector3(5, 2, -7), 1e-4f))
        << "a target moved in LateUpdate is followed in the same frame";
    Vector3 toTarget = (target.transform().Position() - camera.transform().Position()).Normalized();
    EXPECT_TRUE(Vector3::Approximately(camera.transform().Forward(), toTarget, 1e-4f));
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 40);

    // The target reference is dead from here on, so the checks below use the camera alone. The
    // mover goes with its object.
    Object::DestroyImmediate(&target);
    Frames(2);
    EXPECT_TRUE(Vector3::Approximately(camera.transform().Position(), Vector3(5, 2, -7), 1e-4f))
        << "a destroyed target leaves the camera where it was";
}

TEST_F(VirtualCameraTest, DampedFollowGlidesToTheTargetWithoutOvershoot) {
    VirtualCamera& vc = Make("Follow", 0.3f);
    // With no offset the camera's x can be compared directly with the target's.
    vc.SetFollowOffset({});
    Frames(1);
    EXPECT_EQ(camera.transform().Position(), Vector3()) << "the first frame jumps into place";
    target.transform().SetPosition({10, 0, 0});
    float last = 0;
    for (int i = 0; i < 90; ++i) { // 1.5 s
        Frames(1);
        float x = camera.transform().Position().x;
        // Never moving back and never passing 10 together mean a glide without overshoot or
        // swinging.
        ASSERT_GE(x, last);
        ASSERT_LE(x, 10.0f);
        last = x;
        // Index 17 is the 18th frame, 18 / 60 = 0.3 s, equal to the damping time. The wide range
        // leaves the exact curve open.
        if (i == 17) {
            EXPECT_GT(x, 4.0f) << "after the smoothing time the camera is well on its way";
            EXPECT_LT(x, 8.0f);
        }
    }
    EXPECT_NEAR(last, 10.0f, 0.1f);
}

TEST_F(VirtualCameraTest, HighestPriorityDrivesAndHandsBackWhenDisabled) {
    target.transform().SetPosition({0, 0, 10});
    VirtualCamera& level = Make("Level");
    level.SetFollowOffset({0, 0, -5});
    VirtualCamera& room = Make("Room");
    room.SetFollowOffset({0, 5, 0});
    room.SetFieldOfView(30);
    // Higher than the default priority that Level keeps, so Room wins while both are enabled.
    room.SetPriority(20);
    Frames(1);
    EXPECT_EQ(VirtualCamera::Active(), &room);
    // The target at (0, 0, 10) plus Room's offset (0, 5, 0). There is no damping, so one frame is
    // enough.
    EXPECT_TRUE(Vector3::Approximately(camera.transform().Position(), Vector3(0, 5, 10)));
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 30);
    room.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(VirtualCamera::Active(), &level);
    EXPECT_TRUE(Vector3::Approximately(camera.transform().Position(), Vector3(0, 0, 5)));
    // Level never sets a field of view, so its default of 60 must replace the 30 left by Room.
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 60);
}

TEST(VirtualCameraContent, AuthoredInASceneItFollowsItsTarget) {
    // Declared before the database, so the temporary files outlast it.
    TempContent content({
        {"build.json", R"({"scenes": ["Main.scene.json"]})"},
        {"Main.scene.json", R"({"objects": [
            {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"name": "Hero", "position": [1, 2, 3]},
            {"name": "Virtual", "components": [{"type": "VirtualCamera", "fields": {
                "_follow": {"$object": "Hero", "component": "Transform"},
                "_lookAt": {"$object": "Hero", "component": "Transform"},
                "_followOffset": [0, 0, -4], "_damping": 0, "_fieldOfView": 50}}]}]})"},
    });
    Engine engine;
    AssetDatabase db(content.Dir());
    // Has to come before LoadScene, which relies on it to read scenes from this content.
    db.InstallSceneLoading();
    SceneManager::LoadScene("Main.scene.json");
    engine.Frame(FRAME);
    // Stops the test here if the tag did not produce a main camera, since the next lines
    // dereference it.
    ASSERT_NE(Camera::Main(), nullptr);
    // Hero at (1, 2, 3) plus the offset (0, 0, -4), reached in a single frame because the authored
    // damping is 0.
    EXPECT_TRUE(Vector3::Approximately(Camera::Main()->transform().Position(), Vector3(1, 2, -1)));
    EXPECT_FLOAT_EQ(Camera::Main()->FieldOfView(), 50);
}

} // namespace
