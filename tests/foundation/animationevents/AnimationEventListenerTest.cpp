/*
 * Checks that an animation event, given as an identifier or by its name, runs the callback which
 * content maps to it. Load writes an identifiers container and a scene whose one object, Hero,
 * carries a Sounds recorder and the listener under test, with its event list built from Entry
 * strings. Events are then raised by direct calls or through reflection, and the recorder shows
 * what ran and in which order. An unmapped identifier throws to the caller, while a duplicate
 * mapping fails during Awake and is therefore looked for in the log.
 */
#include "tests/support/ContentFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/animationevents/AnimationEventError.h"
#include "foundation/animationevents/AnimationEventListener.h"

#include <string>
#include <vector>

using namespace quorvel::Runtime;

namespace {

// Stands in for a component with sound methods; the order of the entries is the order of the
// calls.
class Sounds : public engine::Behaviour {
public:
    std::vector<std::string> played;
    void Step() { played.push_back("step"); }
    void Swing() { played.push_back("swing"); }
};

} // namespace

// The scene names this type and its methods as strings, so both must be registered under exactly
// these names.
QUORVEL_TYPE_NAMED(Sounds, "AnimEventTestSounds") {
    type.Base<engine::Behaviour>().Method<&Sounds::Step>("Step").Method<&Sounds::Swing>("Swing");
}

namespace {

class AnimationEventListenerTest : public ContentFixture {
protected:
    // Takes the inside of the JSON array for _events: one or more Entry strings joined by commas.
    // "Unused" exists as an identifier so that a test can raise one that has no mapping.
    void Load(const std::string& events) {
        UseContent({
            {"ids/Events.asset.json", R"({"type": "IdentifiersContainer", "children": [
                {"name": "Footstep", "type": "Identifier"}, {"name": "Hit", "type": "Identifier"},
                {"name": "Unused", "type": "Identifier"}]})"},
            {"scenes/Hero.scene.json", R"({"objects": [{"name": "Hero", "components": [
                {"type": "AnimEventTestSounds", "id": 1},
                {"type": "AnimationEventListener", "fields": {"_events": [)" +
                                           events + "]}}]}]}"},
        });
        engine::SceneManager::LoadScene("scenes/Hero.scene.json");
    }
    // Entry("Hit", "Swing") maps ids/Events#Hit to Swing on the component with id 1, which is the
    // scene's Sounds.
    static std::string Entry(const char* id, const char* method) {
        return std::string(R"({"identifer": {"$asset": "ids/Events#)") + id +
               R"("}, "callback": [{"target": {"$id": 1}, "method": ")" + method + "\"}]}";
    }
    Identifier& Id(const char* name) { return Find<Identifier>(std::string("ids/Events#") + name); }
    engine::GameObject& Hero() { return *engine::GameObject::Find("Hero"); }
    // What the animator does for a clip event: the method by name, the string parameter passed.
    void FireClipEvent(const std::string& parameter) {
        auto& listener = *Hero().GetComponent<AnimationEventListener>();
        const engine::TypeInfo* declaring = nullptr;
        // The lookup also reports which type declares the method, and Self turns the listener into
        // the pointer that this type's invoke expects. The argument is passed by address.
        const engine::MethodInfo* method =
            engine::TypeRegistry::Of(listener)->FindMethod("AnimationEventInvoke", &declaring);
        ASSERT_NE(method, nullptr);
        method->invoke(declaring->Self(listener), &parameter);
    }
};

TEST_F(AnimationEventListenerTest, EventsReachTheCallsMappedToTheirIdentifier) {
    Load(Entry("Footstep", "Step") + ", " + Entry("Hit", "Swing"));
    auto& listener = *Hero().GetComponent<AnimationEventListener>();
    // Raised in the reverse of the mapped order, so the result shows the order of the events and
    // not of the entries.
    listener.AnimationEventInvoke(Id("Hit"));
    FireClipEvent("Footstep");
    EXPECT_EQ(Hero().GetComponent<Sounds>()->played, (std::vector<std::string>{"swing", "step"}));
}

TEST_F(AnimationEventListenerTest, AnUnmappedIdentifierFails) {
    Load(Entry("Footstep", "Step"));
    auto& listener = *Hero().GetComponent<AnimationEventListener>();
    // The same failure is expected from both overloads, by identifier and by name. The unary plus
    // turns the lambdas into plain function pointers, which gives them one common type for the
    // list.
    for (auto invoke : {+[](AnimationEventListener&l, Identifier&id) { l.AnimationEventInvoke(id); },
                        +[](AnimationEventListener&l, Identifier&id) {
                            l.AnimationEventInvoke(AnimationEventListener::NameOf(id));
                        }}) {
        try {
            invoke(listener, Id("Unused"));
            // Records the failure without leaving the test, so the other overload is still tried.
            ADD_FAILURE() << "expected AnimationEventError";
        } catch (const AnimationEventError& e) {
            EXPECT_STREQ(e.what(), "Identifier with name Unused not found");
        }
    }
}

TEST_F(AnimationEventListenerTest, ASecondEntryForOneIdentifierFailsWhenCreated) {
    // The methods differ, but the identifier alone makes it a duplicate.
    Load(Entry("Footstep", "Step") + ", " + Entry("Footstep", "Swing"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Exception in AnimationEventListener.Awake on 'Hero': AnimationEventListener on "
                             "gameobject Hero already contains AnimationEvent with identifier Footstep"))
        << "the failure ends the listener's set-up; the engine logs it";
}

} // namespace
