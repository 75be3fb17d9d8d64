// Capes and flags simulated through the engine's physics steps, frame by frame.
#include "engine/cloth/Cloth.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/cloth/ClothCollider.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/RenderFixture.h"
#include "tests/support/TempContent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::cloth;

namespace {

constexpr float FRAME = 0.02f; // two physics steps a frame

// Clamping t gives the distance to a capsule's core line, end caps included. With a (0,0,0), b
// (0,1,0) and p (0.3,2,0), the dot product 2 clamps to 1, the nearest point is b and the result is
// about 1.04. If a equals b, t stays 0 and nothing is divided by zero.
float DistanceToSegment(const Vector3& p, const ClothShape& s) {
    Vector3 ab = s.b - s.a;
    float t = ab.SqrMagnitude() > 0 ? Mathf::Clamp01(Vector3::Dot(p - s.a, ab) / ab.SqrMagnitude()) : 0;
    return (p - (s.a + ab * t)).Magnitude();
}

// A body running back and forth and turning, as a flung hero does, moved before each physics step.
class Runner : public Behaviour {
public:
    // Moving in the fixed step changes the pose before onPhysicsStep handlers look at it. The
    // swing peaks at 6 * 1.2 = 7.2 m/s, about 7 cm a step, while the yaw reaches 80 degrees either
    // way.
    void FixedUpdate() override {
        t += Time::FixedDeltaTime();
        transform().SetPositionAndRotation(Vector3(0, 1, std::sin(t * 6.0f) * 1.2f),
                                           Quaternion::Euler(0, std::sin(t * 3.0f) * 80.0f, 0));
    }
    float t = 0;
};

// Particles are stored row by row, so row r, column c is r * 20 + c: 0 to 19 are the pinned top
// row, 380 to 399 the free hem. The checks run in onPhysicsStep because a frame holds two steps,
// and a check after Frame would miss the first.
TEST(ClothTest, PinnedCapeOnAMovingCapsuleStaysAttachedAndNeverPassesThroughIt) {
    Engine engine;
    auto& body = GameObject::Create("Body");
    body.transform().SetPosition({0, 1, 0});
    auto& capsule = body.AddComponent<ClothCapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(1.6f);
    body.AddComponent<Runner>();
    auto& capeObject = GameObject::Create("Cape");
    capeObject.transform().SetParent(&body.transform(), false);
    capeObject.transform().SetLocalPosition({0, 0.6f, -0.3f}); // the shoulders, just behind the back
    auto& cape = capeObject.AddComponent<Cloth>();
    cape.SetGrid(20, 20);
    cape.SetSize({0.6f, 1.0f});
    cape.AddCollider(capsule);

    // The cloth must stay its own thickness clear of the surface, less 1 mm of tolerance. Radius()
    // compares directly with world distances because the body is not scaled.
    const float outside = capsule.Radius() + cape.Thickness() - 1e-3f;
    float nearest = 1e9f, longest = 0;
    int steps = 0;
    // nearest and longest are captured by reference and keep the worst value of the whole run, so
    // the second phase below still feeds them.
    engine.onPhysicsStep.Add([&](float) {
        ++steps;
        ClothShape shape = capsule.WorldShape();
        auto particles = cape.Particles();
        for (int i = 0; i < 400; ++i) {
            if (i < 20) {
                // The pins span 0.6 m in 19 gaps: i = 0 gives x = -0.3 and i = 19 gives 0.3. Using
                // the current transform demands that they have followed this step's move, not the
                // previous one.
                Vector3 pin = capeObject.transform().TransformPoint({-0.3f + i * 0.6f / 19, 0, 0});
                // A failed ASSERT returns from this lambda only; the frame loop outside carries
                // on.
                ASSERT_LT((particles[size_t(i)] - pin).Magnitude(), 1e-4f)
                    << "pin " << i << " at step " << steps;
            } else {
                nearest = std::min(nearest, DistanceToSegment(particles[size_t(i)], shape));
            }
        }
        // Straight distance from each pin to the hem particle of its column, 1 m at rest. Folds
        // shorten it, so a value above 1 m means real stretch.
        for (int c = 0; c < 20; ++c)
            longest = std::max(longest, (particles[size_t(380 + c)] - particles[size_t(c)]).Magnitude());
    });
    for (int i = 0; i < 150; ++i) // 3 s
        engine.Frame(FRAME);
    EXPECT_EQ(steps, 300);
    EXPECT_GE(nearest, outside) << "a particle went inside the capsule";
    EXPECT_LT(longest, 1.15f) << "the cape stretches only a little";

    // Once the body stands still, the cape settles hanging down its back.
    body.GetComponent<Runner>()->SetEnabled(false);
    // The body stops near t = 3, turned by sin(9) * 80, roughly 33 degrees, so "behind" has to be
    // tested in its local space below.
    for (int i = 0; i < 150; ++i)
        engine.Frame(FRAME);
    EXPECT_GE(nearest, outside);
    auto particles = cape.Particles();
    EXPECT_LT(particles[390].y, particles[10].y - 0.8f) << "gravity pulls the free edge down";
    EXPECT_LT(body.transform().InverseTransformPoint(particles[390]).z, -capsule.Radius())
        << "behind the body";
}

// The flag hangs in the plane z = 0 and particle 55 is row 5, column 5, within the ball's radius.
// The ball's centre lies 0.05 to the +z side, so the shortest way out for the cloth is towards -z.
TEST(ClothTest, CollidersAddedRemovedOrDestroyedAtRunTimeTakeEffectAtTheNextStep) {
    Engine engine;
    auto& flag = GameObject::Create("Flag").AddComponent<Cloth>();
    flag.SetGrid(10, 10);
    auto& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({0, -0.5f, 0.05f});
    auto& sphere = ball.AddComponent<ClothSphereCollider>();
    sphere.SetRadius(0.3f);
    auto middle = [&] { return flag.Particles()[55]; };

    for (int i = 0; i < 50; ++i)
        engine.Frame(FRAME);
    EXPECT_NEAR(middle().z, 0, 0.02f) << "without colliders the cloth hangs straight through the ball";
    flag.AddCollider(sphere);
    engine.Frame(FRAME);
    EXPECT_GE((middle() - ball.transform().Position()).Magnitude(), 0.3f - 1e-3f);
    EXPECT_LT(middle().z, -0.1f) << "pushed out on the side it came from";

    ASSERT_TRUE(flag.RemoveCollider(sphere));
    for (int i = 0; i < 100; ++i)
        engine.Frame(FRAME);
    EXPECT_NEAR(middle().z, 0, 0.05f) << "free of the ball, it falls back";

    flag.AddCollider(sphere);
    // This ends the ball at once, so ball and sphere are dangling references from here on and must
    // not be used again.
    Object::DestroyImmediate(&ball);
    engine.Frame(FRAME);
    EXPECT_TRUE(flag.Colliders().empty()) << "a destroyed collider drops out of the list";
}

// The grid has 12 columns and 8 rows, so r * 12 is the left column and 12 * 3 + 11 the free end of
// row 3.
TEST(ClothTest, WindFliesAFlagPinnedAlongItsPoleAndTheMeshFollows) {
    Engine engine;
    auto& go = GameObject::Create("Flag");
    auto& flag = go.AddComponent<Cloth>();
    flag.SetGrid(12, 8);
    flag.SetPinTopRow(false);
    for (int r = 0; r < 8; ++r)
        flag.SetPinned(r * 12, true); // the left column along the pole
    flag.SetGravity({0, -2, 0});
    // Mostly along +x, away from the pole. The flag starts flat at z = 0, so the smaller z part is
    // what the sums below pick up.
    flag.SetWind({20, 0, 6});
    float sumZ = 0, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 150; ++i) {
        engine.Frame(FRAME);
        float z = flag.Particles()[12 * 3 + 11].z;
        // The first 50 frames, one second, are left out while the flag swings up; the other 100
        // are the divisor of the mean.
        if (i >= 50) sumZ += z, minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    }
    auto particles = flag.Particles();
    // Eight rows make seven gaps, so row 3 of the 1 m high flag rests at y = -3/7.
    EXPECT_TRUE(Vector3::Approximately(particles[12 * 3], Vector3(-0.5f, -3.0f / 7.0f, 0)))
        << "the pole stays";
    EXPECT_GT(sumZ / 100, 0.1f) << "the free edge streams downwind";
    EXPECT_GT(maxZ - minZ, 0.1f) << "and flutters";

    Mesh* mesh = go.GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_EQ(mesh, flag.GetMesh());
    // The 12 * 8 = 96 particles have one vertex per side. Vertex 96 + i is the back of vertex i,
    // hence the opposite normals checked below.
    ASSERT_EQ(mesh->Vertices().size(), 2u * 96u) << "two sides";
    EXPECT_TRUE(Vector3::Approximately(mesh->Vertices()[12 * 3 + 11], particles[12 * 3 + 11], 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(mesh->Normals()[5], -mesh->Normals()[96 + 5], 1e-5f));
    EXPECT_TRUE(mesh->GetBounds().Contains(particles[12 * 3 + 11]));
}

TEST(ClothTest, ContentCapeWithItsCollidersAndBadValuesRefused) {
    // An 8 by 6 grid has indices 0 to 47, so of the four pins listed only 47 fits; the other three
    // are reported together in one message.
    TempContent content({
        {"build.json", R"({"scenes": ["Main.scene.json"]})"},
        {"Main.scene.json", R"({"objects": [
            {"name": "Hero", "components": [{"type": "ClothCapsuleCollider", "fields": {"_radius": 0.2, "_height": 1.5}}],
             "children": [{"name": "Cape", "position": [0, 0.5, -0.25], "components": [
                {"type": "Cloth", "fields": {"_columns": 8, "_rows": 6, "_size": [0.5, 0.8], "_wind": [1, 0, 0], "_pinned": [-1, 5000, 47, 7000],
                  "_colliders": [{"$object": "Hero", "component": "ClothCapsuleCollider"}]}}]}]}]})"},
    });
    Engine engine;
    LogCapture log;
    AssetDatabase db(content.Dir());
    db.InstallSceneLoading();
    SceneManager::LoadScene("Main.scene.json");
    engine.Frame(FRAME);
    Cloth* cape = GameObject::Find("Hero/Cape")->GetComponent<Cloth>();
    ASSERT_NE(cape, nullptr);
    EXPECT_EQ(cape->Particles().size(), 48u);
    ASSERT_EQ(cape->Colliders().size(), 1u);
    EXPECT_TRUE(cape->IsPinned(47)) << "the bottom right corner, from the list";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cloth: 3 pinned particles are outside the grid"));

    cape->SetWind({NAN, 0, 0});
    // Both sides are out of range and get clamped as well as reported: 1 becomes 2 and 500 becomes
    // 64. The wind, in contrast, keeps its old value when refused.
    cape->SetGrid(1, 500);
    EXPECT_EQ(cape->Wind(), Vector3(1, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cloth: the wind must be finite"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cloth: a side has 2 to 64 particles"));
    EXPECT_EQ(cape->Particles().size(), size_t(2 * 64));
    cape->SetPinned(9999, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cloth: particle 9999 is outside the grid"));
}

} // namespace

// A red cape on a grey body, seen from behind and a little to the side, after it settles in a
// breeze: the cloth's mesh draws through an ordinary MeshRenderer.
TEST(ClothPicture, CapeDrawsAsAMesh) {
    QUORVEL_REQUIRE_GL(window, 360, 480);
    Engine engine;
    Material red{Color(0.8f, 0.1f, 0.1f, 1)};
    Material grey{Color(0.6f, 0.6f, 0.65f, 1)};
    auto& camera = rendertest::MakeCamera({1.6f, 1.6f, -3.2f}, {12, -28, 0});
    GameObject::Create("Sun").AddComponent<Light>().transform().SetEulerAngles({40, -30, 0});
    MeshRenderer& bodyShape = rendertest::MakeShape(PrimitiveType::Capsule, {0, 1, 0}, &grey, "Body");
    bodyShape.transform().SetLocalScale({0.5f, 0.8f, 0.5f}); // radius 0.25, 1.6 high
    auto& capsule = bodyShape.gameObject().AddComponent<ClothCapsuleCollider>();
    capsule.SetHeight(2.0f); // in the object's own units: 1.6 m once scaled
    auto& capeObject = GameObject::Create("Cape");
    capeObject.transform().SetPosition({0, 1.6f, -0.3f});
    auto& cape = capeObject.AddComponent<Cloth>();
    // The cape is not a child of the body, so the body's uneven scale does not reach it.
    cape.SetAnchor(&bodyShape.transform());
    cape.SetSize({0.6f, 1.0f});
    cape.SetWind({3, 0, -2});
    cape.AddCollider(capsule);
    capeObject.AddComponent<MeshRenderer>(&red);
    for (int i = 0; i < 100; ++i)
        engine.Frame(FRAME);

    SceneRenderer renderer(engine, *window, false);
    engine::Image picture = renderer.Capture();
    picture.WritePng(rendertest::OutputPath("quorvel-cloth-cape.png"));
    RecordProperty("screenshot", rendertest::OutputPath("quorvel-cloth-cape.png"));
    // Row 18, column 10. SetGrid is not called here, so this index depends on the default grid
    // being 20 columns wide.
    Vector3 hem = camera.WorldToScreenPoint(cape.Particles()[20 * 18 + 10]);
    Color32 atHem = rendertest::At(picture, hem);
    EXPECT_GT(atHem.r, 2 * atHem.g) << "the cape's red where its lower middle projects";
    // The offset is 0.22 from the axis, just inside the 0.25 radius, so the point projects onto
    // the body.
    Vector3 shoulder =
        camera.WorldToScreenPoint(bodyShape.transform().Position() + Vector3(0.2f, 0.3f, 0.1f));
    Color32 atBody = rendertest::At(picture, shoulder);
    EXPECT_NEAR(atBody.r, atBody.g, 40) << "the grey body beside it";
}
