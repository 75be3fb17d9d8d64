// The camera rig, its targets and modifiers, and the virtual-camera layer, frame by frame.
#include "cameras/CameraRig.h"
#include "cameras/CameraTarget.h"
#include "cameras/CameraTargetModifier.h"
#include "cameras/VirtualCameraController.h"
#include "cameras/VirtualCameraTarget.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace engine;
using namespace quorvel::Runtime::Cameras;

namespace {

// Steps an engine through frames of a sixtieth of a second and checks where the rig's pivot, the
// camera and its field of view end up. A target announces itself through ChangeTarget; an enabled
// rig takes it and glides or snaps its pivot there, using the target's settings if it overrides
// and the rig's defaults if not. The camera usually hangs under the pivot, so its local position
// shows offset and shake apart from the glide. Further tests cover a rig that drives the main
// camera, the virtual-camera layer and the shipped rig prefab.
constexpr float FRAME = 1.0f / 60.0f;

// The engine is a member, so it exists before the constructor body creates objects. The rig and
// camera pointers refer to components that belong to their game objects.
struct RigTest : ::testing::Test {
    Engine engine;
    CameraRig* rig = nullptr;
    Camera* camera = nullptr;

    RigTest() {
        auto& rigObject = GameObject::Create("Rig");
        auto& cameraObject = GameObject::Create("Camera");
        cameraObject.transform().SetParent(&rigObject.transform(), false);
        camera = &cameraObject.AddComponent<Camera>();
        rig = &rigObject.AddComponent<CameraRig>();
        // The camera is given by hand here. A rig without this call drives the main camera
        // instead, as a later test shows.
        rig->SetGameCamera(camera);
        CameraRig::Settings defaults;
        // The offset becomes the camera's local x and y, and the rotation turns the pivot. With
        // {0, 8} and -60 degrees about x the camera sits 8 cos 60 = 4 above the pivot and 8 sin
        // 60, about 6.93, behind it along z.
        defaults.offset = {0, 8};
        defaults.rotation = {-60, 0, 0};
        rig->SetDefaultSettings(defaults);
    }
    // Leaves ChangeTarget to the test, since its argument chooses between a snap and a glide.
    CameraTarget& Target(const char* name, Vector3 at) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go.AddComponent<CameraTarget>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(FRAME);
    }
};

TEST_F(RigTest, FollowingAMovingTargetLagsBySmoothingAndConvergesWhenItStops) {
    CameraTarget& hero = Target("Hero", {});
    hero.ChangeTarget(false);
    EXPECT_EQ(CameraRig::current(), rig);
    EXPECT_EQ(CameraRig::camera(), camera);
    for (int i = 0; i < 60; ++i) { // 5 m/s along x for a second
        // Counting from i + 1 moves the target before the first frame and puts it at 5 x 60 / 60 =
        // 5 m after the last, the position the rig must converge on.
        hero.transform().SetPosition({5.0f * (i + 1) * FRAME, 0, 0});
        Frames(1);
    }
    // Behind a target of steady speed a critically damped follower settles at speed times
    // smoothing time. The six frames below stand for that time, 0.1 s, so the lag is near 5 x 0.1
    // = 0.5 m.
    const float lag = hero.transform().Position().x - rig->transform().Position().x;
    EXPECT_NEAR(lag, 5.0f * rig->PositionSmoothTime(), 0.1f) << "critically damped: speed x smoothing time";
    Frames(6); // the smoothing time after it stops
    const float left = hero.transform().Position().x - rig->transform().Position().x;
    // Ideal critical damping would leave about 2/e², or 0.27, of the lag after one smoothing time,
    // so the bound of 0.75 has plenty of room.
    EXPECT_LT(left, lag * 0.75f);
    Frames(30);
    EXPECT_NEAR(rig->transform().Position().x, 5.0f, 0.01f);
    EXPECT_TRUE(Vector3::Approximately(camera->transform().LocalPosition(), Vector3(0, 8, 0), 1e-3f));
    EXPECT_NEAR(Quaternion::Angle(rig->transform().Rotation(), Quaternion::Euler(-60, 0, 0)), 0, 0.1f);
}

TEST_F(RigTest, ImmediateTargetSnapsAndAPlainOneGlides) {
    CameraTarget& near = Target("Near", {3, 0, 0});
    near.SetOverrideCameraSettings(true);
    near.settings.offset = {1, 2};
    near.settings.fov = 35;
    // With true the pose and field of view are applied inside the call: they are checked before
    // any frame has run.
    near.ChangeTarget(true);
    EXPECT_EQ(rig->transform().Position(), Vector3(3, 0, 0));
    EXPECT_EQ(camera->transform().LocalPosition(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 35);

    CameraTarget& far = Target("Far", {13, 0, 0});
    far.ChangeTarget(false);
    Frames(1);
    EXPECT_GT(rig->transform().Position().x, 3.0f);
    // The glide runs from 3 to 13, so 8 is halfway; a single frame must cover less than that.
    EXPECT_LT(rig->transform().Position().x, 8.0f) << "glides rather than jumps";
    EXPECT_EQ(rig->Target(), &far);
}

TEST_F(RigTest, AnUnoverridingTargetLeavesTheDefaultSettingsInForce) {
    CameraTarget& plain = Target("Plain", {});
    plain.settings.fov = 0; // not meant to be read: the target does not override
    // Far from the default {0, 8}: a rig that read it would put the camera at local (50, 50, 0).
    plain.settings.offset = {50, 50};
    plain.ChangeTarget(false);
    Frames(10);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60) << "the default field of view, not the target's 0";
    EXPECT_TRUE(Vector3::Approximately(camera->transform().LocalPosition(), Vector3(0, 8, 0), 1e-3f));
}

TEST_F(RigTest, WithoutPositionUpdatesTheRigStaysAndTheCameraTurnsToTheTarget) {
    rig->SetUpdatePosition(false);
    CameraTarget& side = Target("Side", {10, 0, 5});
    side.ChangeTarget(false);
    Frames(5);
    EXPECT_EQ(rig->transform().Position(), Vector3());
    // Measured from the camera, not from the pivot at the origin, because the camera hangs at an
    // offset and it is the camera that has to face the target.
    Vector3 toTarget = (side.transform().Position() - camera->transform().Position()).Normalized();
    EXPECT_TRUE(Vector3::Approximately(camera->transform().Forward(), toTarget, 1e-4f));
}

TEST_F(RigTest, ShakeStaysInsideItsRadiusAndReturns) {
    CameraTarget& hero = Target("Hero", {});
    hero.ChangeTarget(true);
    // Lets the camera settle on its offset first, so that whatever differs from (0, 8, 0)
    // afterwards is the shake alone.
    Frames(30);
    rig->Shake(0.5f, 0.3f);
    EXPECT_TRUE(rig->shaking());
    float widest = 0;
    int frames = 0;
    // The cap of 100 frames ends the loop if the shake never does; the frame count checked below
    // then fails.
    while (rig->shaking() && frames < 100) {
        Frames(1);
        ++frames;
        Vector3 jolt = camera->transform().LocalPosition() - Vector3(0, 8, 0);
        ASSERT_LE(jolt.Magnitude(), 0.3f + 1e-4f);
        widest = std::max(widest, jolt.Magnitude());
    }
    EXPECT_NEAR(frames, 30, 1) << "half a second of frames";
    EXPECT_GT(widest, 0.1f) << "it does shake";
    Frames(2);
    EXPECT_TRUE(Vector3::Approximately(camera->transform().LocalPosition(), Vector3(0, 8, 0), 1e-3f));

    // A second blast halfway through a shake: the camera shakes on for the whole of the new one.
    rig->Shake(0.5f, 0.3f);
    // After 15 of its 30 frames the first shake has 15 left. The new one lasts 0.3 x 60 = 18, so a
    // count of 17 to 19 rules out both the remainder, 15, and the two added together, 33.
    Frames(15);
    rig->ShakeBy(0.3f); // the rig's own shake time, 0.3 s
    frames = 0;
    while (rig->shaking() && frames < 100) {
        Frames(1);
        ++frames;
        ASSERT_LE((camera->transform().LocalPosition() - Vector3(0, 8, 0)).Magnitude(), 0.3f + 1e-4f);
    }
    EXPECT_NEAR(frames, 18, 1) << "the newer shake's 0.3 s, not what was left of the first";

    // Switched off mid-shake and back: the camera settles instead of freezing in a jolt.
    rig->Shake(1.0f, 0.3f);
    Frames(3);
    rig->SetEnabled(false);
    rig->SetEnabled(true);
    EXPECT_FALSE(rig->shaking());
    // Time to return to the offset, since the rig was switched off with the camera possibly
    // displaced.
    Frames(30);
    EXPECT_TRUE(Vector3::Approximately(camera->transform().LocalPosition(), Vector3(0, 8, 0), 1e-3f));
}

TEST_F(RigTest, TargetSelectionByEventTakesOnlyTheEnabledRig) {
    auto& otherObject = GameObject::Create("Other Rig");
    auto& other = otherObject.AddComponent<CameraRig>();
    EXPECT_EQ(CameraRig::current(), &other) << "the rig created last";
    // Announcements reach rigs as an event, so each rig's own Target is checked to see which of
    // them took it.
    other.SetEnabled(false);
    CameraTarget& hero = Target("Hero", {});
    hero.ChangeTarget(false);
    EXPECT_EQ(rig->Target(), &hero);
    EXPECT_EQ(other.Target(), nullptr);
    other.SetEnabled(true);
    EXPECT_EQ(other.Target(), nullptr) << "a target announced while the rig was off is not taken later";
}

TEST_F(RigTest, ModifiersDynamicOffsetFovResetAndSpin) {
    CameraTarget& hero = Target("Hero", {});
    hero.settings.offset = {1, 2};
    auto& dynamic = hero.gameObject().AddComponent<CameraTargetDynamic>();
    struct Case {
        float value;
        Vector2 offset;
    };
    // The value is held between 1 and 100 and then multiplies the original offset {1, 2}: 0.5
    // counts as 1 and 500 as 100, giving {100, 200}. Scaling the previous result instead would
    // make the last case {10000, 20000}.
    for (Case c : {Case{0.5f, {1, 2}}, Case{1, {1, 2}}, Case{100, {100, 200}}, Case{500, {100, 200}}}) {
        dynamic.UpdateOffset(c.value);
        EXPECT_EQ(hero.settings.offset, c.offset) << "value " << c.value;
    }
    hero.ChangeFov(40);
    hero.ResetFov();
    EXPECT_FLOAT_EQ(hero.settings.fov, 60) << "the field of view it had when it was created";

    auto& spin = hero.gameObject().AddComponent<CameraTargetRotating>();
    // An axis and a speed in degrees per second: 60 frames make one second, so 90 degrees. If
    // SetRotating(false) failed to stop it, the ten frames after would add 15 more.
    spin.SetRotation({0, 1, 0}, 90);
    Frames(60);
    EXPECT_NEAR(Quaternion::Angle(hero.transform().Rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.5f);
    spin.SetRotating(false);
    Frames(10);
    EXPECT_NEAR(Quaternion::Angle(hero.transform().Rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.5f);

    auto& follower = GameObject::Create("Follower").AddComponent<CameraTarget>();
    auto& blend = follower.gameObject().AddComponent<CameraTargetBlend>();
    hero.transform().SetPosition({10, 10, 10});
    blend.SetTarget(&hero.transform());
    // One factor for each axis: the followed position (10, 10, 10) gives 10 x 1, 10 x 0 and 10 x
    // 0.5, which is (10, 0, 5) for a follower that starts at the origin.
    blend.SetFactors(1, 0, 0.5f);
    Frames(1);
    EXPECT_TRUE(Vector3::Approximately(follower.transform().Position(), Vector3(10, 0, 5)));
}

// A rig with no camera of its own carries the main camera exactly as it would carry a child one:
// through a glide, a snap to an overriding target and a shake.
TEST_F(RigTest, WithoutACameraItDrivesTheMainCameraAsIfItHungUnderThePivot) {
    auto& mainObject = GameObject::Create("Main Camera");
    mainObject.SetTag("MainCamera");
    mainObject.transform().SetPosition({40, -3, 7}); // wherever the init scene left it
    Camera& main = mainObject.AddComponent<Camera>();
    // Gets no SetGameCamera call and so falls back on the main camera. As the rig created last it
    // is also the current one, which is why CameraRig::camera() gives that camera.
    auto& borrower = GameObject::Create("Level Rig").AddComponent<CameraRig>();
    borrower.SetDefaultSettings(rig->DefaultSettings());
    EXPECT_EQ(borrower.GameCamera(), &main);
    EXPECT_EQ(CameraRig::camera(), &main) << "the current rig's camera is the one it drives";

    // Compares world poses, because the main camera has no parent and its local pose would not
    // match that of a camera under a pivot.
    auto same = [&](const char* when) {
        EXPECT_TRUE(
            Vector3::Approximately(main.transform().Position(), camera->transform().Position(), 1e-3f))
            << when << ": x " << main.transform().Position().x << " vs " << camera->transform().Position().x;
        EXPECT_LT(Quaternion::Angle(main.transform().Rotation(), camera->transform().Rotation()), 0.05f)
            << when;
        EXPECT_NEAR(main.FieldOfView(), camera->FieldOfView(), 1e-3f) << when;
    };
    CameraTarget& hero = Target("Hero", {2, 1, 0});
    hero.SetOverrideCameraSettings(true);
    hero.settings.offset = {0.5f, 10};
    hero.settings.rotation = {-70, 10, 0};
    hero.settings.fov = 38;
    // Both rigs are enabled and both hear this one call, so the two cameras can be compared from
    // here on.
    hero.ChangeTarget(true);
    same("snapped");
    for (int i = 0; i < 45; ++i) {
        hero.transform().SetPosition({2 + 0.1f * i, 1 + 0.05f * i, 0});
        Frames(1);
        same("gliding");
    }
    // Both shakes start together with the same time and radius, and the poses must agree within
    // 1e-3 in each frame, so the jolts have to be equal and not drawn separately for each rig. A
    // shake of 0.2 s takes 12 frames; the other 8 of the 20 cover the return.
    rig->Shake(0.2f, 0.5f);
    borrower.Shake(0.2f, 0.5f);
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        same("shaking");
    }
    EXPECT_EQ(main.transform().Parent(), nullptr) << "the main camera stays where it lives";
}

TEST(VirtualCameraLayer, AnnouncedTargetBecomesFollowAndLookAtWithItsOffset) {
    Engine engine;
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    auto& vcObject = GameObject::Create("Virtual");
    auto& vc = vcObject.AddComponent<VirtualCamera>();
    // The controller sits on the virtual camera's own object and does the listening. Change takes
    // effect within the call: no frame is run in this test.
    vcObject.AddComponent<VirtualCameraController>();
    auto& room = GameObject::Create("Room").AddComponent<VirtualCameraTarget>();
    // The leading true puts this target's own offset in force. The plain target below sets nothing
    // here, so only what is followed and looked at changes.
    room.transposerSettings = {true, TransposerSettings{{0, 3, -6}}};
    room.Change();
    EXPECT_EQ(vc.Follow(), &room.transform());
    EXPECT_EQ(vc.LookAt(), &room.transform());
    EXPECT_EQ(vc.FollowOffset(), Vector3(0, 3, -6));
    auto& plain = GameObject::Create("Plain").AddComponent<VirtualCameraTarget>();
    plain.Change();
    EXPECT_EQ(vc.Follow(), &plain.transform());
    EXPECT_EQ(vc.FollowOffset(), Vector3(0, 3, -6)) << "no offset of its own keeps the last";
}

// The shipped rig a level drops in: it drives the main camera, which settles behind and above
// whatever target it takes, looking at it.
TEST(ShippedRig, SettlesBehindAndAboveItsTarget) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart, and clearing comes first in case an earlier
    // process with the same id left files behind.
    fs::path dir = fs::temp_directory_path() / ("quorvel-camera-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(QUORVEL_CONTENT_DIR) / "cameras", dir / "cameras", fs::copy_options::recursive);
    {
        // The block ends the database and the engine before the copied folder is deleted.
        Engine engine;
        AssetDatabase db(dir.string());
        auto& mainObject = GameObject::Create("Main Camera");
        mainObject.SetTag("MainCamera");
        mainObject.AddComponent<Camera>();
        // The tagged main camera exists by now, and the rig from the prefab is expected to drive
        // it.
        GameObject& rigObject = db.FindPrefab("cameras/CameraRig")->Instantiate();
        CameraRig* rig = rigObject.GetComponent<CameraRig>();
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(rig->GameCamera(), nullptr);
        EXPECT_EQ(Camera::Main(), rig->GameCamera());
        auto& hero = GameObject::Create("Hero");
        hero.transform().SetPosition({4, 1, 0});
        hero.AddComponent<CameraTarget>().ChangeTarget(false);
        // Three seconds of frames, because the target was taken without a snap and the rig needs
        // time to glide there.
        for (int i = 0; i < 180; ++i)
            engine.Frame(FRAME);
        const Vector3 eye = rig->GameCamera()->transform().Position();
        // The hero stands at y 1 and z 0, so the camera must end more than 8 behind it along z and
        // above y 3.
        EXPECT_LT(eye.z, -8.0f);
        EXPECT_GT(eye.y, hero.transform().Position().y + 2.0f);
        Vector3 toHero = (hero.transform().Position() - eye).Normalized();
        // The dot product of two unit vectors is the cosine of their angle: 0.999 allows about 2.6
        // degrees.
        EXPECT_GT(Vector3::Dot(rig->GameCamera()->transform().Forward(), toHero), 0.999f);
        EXPECT_NEAR(rig->GameCamera()->FieldOfView(), 40, 0.01f);
    }
    fs::remove_all(dir);
}

} // namespace
