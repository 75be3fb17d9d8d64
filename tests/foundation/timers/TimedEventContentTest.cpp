/*
 * Loads a scene whose timer, owner and action are all written in JSON, then checks that they point
 * at the loaded component and, after an Instantiate, at the copy. The fixture's constructor
 * supplies the content and loads the scene, so each test starts with one idle hostage and steps
 * the frames itself.
 */
#include "tests/support/ContentFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/timers/TimedEvent.h"

using quorvel::Runtime::TimedEvent;

namespace {

// A hostage whose rescue timer is authored in content, calling back into the hostage.
class Hostage : public engine::Behaviour {
public:
    TimedEvent _rescueTimer;
    int rescued = 0;
    void Rescued() { ++rescued; }
};

} // namespace

QUORVEL_TYPE_NAMED(Hostage, "TimerTestHostage") {
    type.Base<engine::Behaviour>()
        .Field<&Hostage::_rescueTimer>("_rescueTimer")
        .Method<&Hostage::Rescued>("Rescued");
}

namespace {

class TimedEventContentTest : public ContentFixture {
protected:
    TimedEventContentTest() {
        // Both references use id 1, the component's own id, so the timer's owner and its action's
        // target are the hostage that holds it.
        UseContent({{"scenes/Level.scene.json", R"({"objects": [{"name": "Hostage", "components": [
            {"type": "TimerTestHostage", "id": 1, "fields": {"_rescueTimer": {"_time": 0.5, "_owner": {"$id": 1},
             "_action": [{"target": {"$id": 1}, "method": "Rescued"}]}}}]}]})"}});
        engine::SceneManager::LoadScene("scenes/Level.scene.json");
    }
    static Hostage& Find(const char* name) {
        return *engine::GameObject::Find(name)->GetComponent<Hostage>();
    }
    // `rescued` must be zero on entry, or the first frame already counts as the rescue.
    int FramesToRescue(Hostage& h) {
        for (int f = 1; f <= 10; ++f) {
            engine.Frame(0.25f);
            if (h.rescued) return f;
        }
        return -1;
    }
};

TEST_F(TimedEventContentTest, AnAuthoredTimerRunsOnItsOwnerAndCallsItsConfiguredAction) {
    Hostage& hostage = Find("Hostage");
    EXPECT_EQ(hostage._rescueTimer.Time(), 0.5f);
    EXPECT_EQ(hostage._rescueTimer.Owner(), &hostage);
    engine.Frame(0.25f);
    hostage._rescueTimer.Start();
    EXPECT_EQ(FramesToRescue(hostage), 3) << "ticks 0.5, 1, 1.5, then completes";

    int fromCode = 0;
    // Cleared because the first rescue left it at 1, which would make the next FramesToRescue
    // return 1.
    hostage.rescued = 0;
    hostage._rescueTimer.Start(-1, [&] { ++fromCode; });
    // Ten frames pass here, time enough for the callback from code to fire.
    EXPECT_EQ(FramesToRescue(hostage), -1) << "a callback given to Start replaces the authored one";
    EXPECT_EQ(fromCode, 1);
}

TEST_F(TimedEventContentTest, ACopiedObjectsTimerRunsOnTheCopy) {
    Hostage& copy = *engine::GameObject::Instantiate(Find("Hostage").gameObject()).GetComponent<Hostage>();
    EXPECT_EQ(copy._rescueTimer.Owner(), &copy);
    engine.Frame(0.25f);
    copy._rescueTimer.Start();
    EXPECT_EQ(FramesToRescue(copy), 3) << "its action calls the copy, not the original";
    EXPECT_EQ(Find("Hostage").rescued, 0);
}

} // namespace
