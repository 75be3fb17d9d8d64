/*
 * Checks that a component in one scene can be reached from another through a shared
 * ComponentReference asset. A ComponentReferenceLink in the level scene writes its target into the
 * asset, and a CompRef field in the rooms scene reads it back, or holds a direct reference that
 * bypasses the asset. The tests follow that path through publishing, destruction, a delayed
 * explicit call, typed lookups and a link without a source. Each of them calls Load first, as the
 * lookups by name depend on both scenes.
 */
#include "tests/support/ContentFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/references/CompRef.h"
#include "foundation/references/ComponentReference.h"
#include "foundation/references/ComponentReferenceLink.h"

#include <string>

using namespace quorvel::Runtime;

namespace {

class LevelCamera : public engine::Behaviour {};
class Scroller : public engine::Behaviour {};
// Reads the camera of another scene through a CompRef field.
class RoomsScreen : public engine::Behaviour {
public:
    CompRef<LevelCamera> _camera;
};

} // namespace

// The scene JSON names components by these registered strings, and the mismatch error prints them
// too, so a rename here must be carried into both.
QUORVEL_TYPE_NAMED(LevelCamera, "RefTestLevelCamera") {
    type.Base<engine::Behaviour>();
}
QUORVEL_TYPE_NAMED(Scroller, "RefTestScroller") {
    type.Base<engine::Behaviour>();
}
// Each CompRef instantiation is a type of its own and needs its own registration before
// RoomsScreen can expose a field of it.
QUORVEL_TYPE_NAMED(CompRef<LevelCamera>, "CompRef<RefTestLevelCamera>") {
    CompRef<LevelCamera>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(RoomsScreen, "RefTestRoomsScreen") {
    type.Base<engine::Behaviour>().Field<&RoomsScreen::_camera>("_camera");
}

namespace {

class ComponentReferenceTest : public ContentFixture {
protected:
    // The level scene publishes its camera (its link optionally waiting for an explicit call);
    // the rooms scene reads it, linked or wired directly.
    void Load(bool autoReference = true) {
        // Spliced into the JSON as a bare word, so that it is read as a boolean and not as a
        // string.
        const std::string autoRef = autoReference ? "true" : "false";
        UseContent({
            {"refs/LevelCamera.asset.json", R"({"type": "ComponentReference"})"},
            {"scenes/Level.scene.json", R"({"objects": [{"name": "Camera", "components": [
                {"type": "RefTestLevelCamera", "id": 1}, {"type": "RefTestScroller"},
                {"type": "ComponentReferenceLink", "fields": {"_target": {"$id": 1},
                 "_source": {"$asset": "refs/LevelCamera"}, "_autoReference": )" +
                                            autoRef + "}}]}]}"},
            {"scenes/Rooms.scene.json", R"({"objects": [
                {"name": "Linked", "components": [{"type": "RefTestRoomsScreen", "fields": {"_camera":
                    {"_refrenceType": "LinkReference", "_linkedReference": {"$asset": "refs/LevelCamera"}}}}]},
                {"name": "Direct", "components": [{"type": "RefTestRoomsScreen", "id": 2, "fields": {"_camera":
                    {"_directReference": {"$object": "Own", "component": "RefTestLevelCamera"}}}}]},
                {"name": "Own", "components": [{"type": "RefTestLevelCamera"}]}]})"},
        });
        engine::SceneManager::LoadScene("scenes/Level.scene.json");
        // Additive loading keeps the level scene, and with it the published camera, alive beside
        // the rooms scene.
        engine::SceneManager::LoadScene("scenes/Rooms.scene.json", engine::LoadSceneMode::Additive);
    }
    ComponentReference& Asset() { return Find<ComponentReference>("refs/LevelCamera"); }
    // The object must exist and carry the component, because neither lookup is checked before it
    // is dereferenced. Camera below has the same precondition.
    static RoomsScreen& Screen(const char* name) {
        return *engine::GameObject::Find(name)->GetComponent<RoomsScreen>();
    }
    static LevelCamera& Camera(const char* name) {
        return *engine::GameObject::Find(name)->GetComponent<LevelCamera>();
    }
};

TEST_F(ComponentReferenceTest, ALinkPublishesItsTargetToOtherScenesWhileItLives) {
    Load();
    EXPECT_TRUE(Asset().HasReference());
    EXPECT_EQ(Screen("Linked")._camera.Reference(), &Camera("Camera"));
    // Direct never touches the asset: it resolves to Own in its own scene, while Linked gets the
    // level's camera.
    EXPECT_EQ(static_cast<LevelCamera*>(Screen("Direct")._camera), &Camera("Own"));

    engine::Object::Destroy(engine::GameObject::Find("Camera"));
    // The frame gives a deferred destruction time to finish before the asset is asked again.
    engine.Frame(0.02f);
    EXPECT_FALSE(Asset().HasReference()) << "a destroyed component counts as unset";
    EXPECT_EQ(Screen("Linked")._camera.Reference(), nullptr);
}

TEST_F(ComponentReferenceTest, WithoutAutoReferenceTheLinkWaitsForItsCall) {
    Load(false);
    EXPECT_FALSE(Asset().HasReference());
    EXPECT_EQ(Screen("Linked")._camera.Reference(), nullptr);
    // Until this call the asset stays unset, although the link and its target are already loaded.
    engine::GameObject::Find("Camera")->GetComponent<ComponentReferenceLink>()->SetReference();
    EXPECT_EQ(Screen("Linked")._camera.Reference(), &Camera("Camera"));
}

TEST_F(ComponentReferenceTest, TypedLookupsReportNothingMatchOrMismatch) {
    Load();
    ComponentReference& ref = Asset();
    LevelCamera* camera = nullptr;
    Scroller* scroller = nullptr;
    EXPECT_TRUE(ref.TryGetReference(camera));
    EXPECT_EQ(camera, &Camera("Camera"));
    // A camera is set, so asking for a Scroller is a mismatch. GetReference answers that with
    // null, whereas TryGetReference throws.
    EXPECT_EQ(ref.GetReference<Scroller>(), nullptr) << "the plain form never throws";
    try {
        ref.TryGetReference(scroller);
        // Reached only if nothing was thrown, so a silent mismatch fails the test.
        FAIL() << "expected TypeMismatchError";
    } catch (const TypeMismatchError& e) {
        EXPECT_STREQ(e.what(), "Type mismatch. Current component type: RefTestLevelCamera. "
                               "Requested component type: RefTestScroller");
    }

    ref.SetReference(nullptr);
    // Starting from a valid pointer proves that a failed lookup resets its output to null instead
    // of leaving the old value.
    camera = &Camera("Own");
    EXPECT_FALSE(ref.TryGetReference(camera));
    EXPECT_EQ(camera, nullptr);
}

TEST_F(ComponentReferenceTest, ALinkWithoutSourceIsLoggedAndChangesNothing) {
    Load();
    auto& go = engine::GameObject::Create("Orphan");
    // The component is added with no chance to set _source first, and the error is expected at
    // once, without running a frame.
    go.AddComponent<ComponentReferenceLink>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ComponentReferenceLink on Orphan has no _source"));
    EXPECT_EQ(Asset().Reference(), &Camera("Camera"));
}

} // namespace
