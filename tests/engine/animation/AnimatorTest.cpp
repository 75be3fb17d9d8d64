// The animator on a small skeleton: Play and cross-fades, looping and held ends, triggers taken
// once, transitions at a clip's end, speed parameters, animation events once per loop, update
// modes, misuse, and controllers read from content.
#include "tests/support/TempContent.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BoneMap.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

namespace {

// Records when the animator on its object calls it.
class EventRecorder : public Behaviour {
public:
    // State time is not wrapped at the end of a loop: an event at 0.3 s in a 1 s clip records 0.3,
    // then 1.3, which lets a test tell the loops apart.
    void OnStep() { steps.push_back(GetComponent<Animator>()->StateTime()); }
    void OnValue(float v) { values.push_back(v); }
    // Leaves the state in the middle of the walk over its events, so events still due in the old
    // clip must not be called.
    void OnJump() { GetComponent<Animator>()->Play("Still"); }
    // Replaces the controller while the animator is still calling events from one of its clips.
    void OnSwap() { GetComponent<Animator>()->SetController(swapTo); }
    // Set by the test before the event is due; null clears the controller.
    AnimatorController* swapTo = nullptr;
    std::vector<double> steps;
    std::vector<float> values;
};

// Destroys its object at once from an animation event.
class Vanisher : public Behaviour {
public:
    void OnVanish() {
        ++calls;
        // Must stay the last statement: the object and this component with it are gone afterwards,
        // so no member may be touched.
        Object::DestroyImmediate(&gameObject());
    }
    // Static, so the count outlives the destroyed instance and covers both components on the
    // object. The test sets it back to 0 first.
    static inline int calls = 0;
};

} // namespace

// An animation event names its function as text, and this registration ties the text to the
// method.
QUORVEL_TYPE_NAMED(Vanisher, "AnimatorTestVanisher") {
    type.Base<engine::Behaviour>().Method<&Vanisher::OnVanish>("OnVanish");
}

// OnValue takes the event's float parameter; the other three take nothing, and the event's value
// is simply not passed on.
QUORVEL_TYPE_NAMED(EventRecorder, "AnimatorTestEventRecorder") {
    type.Base<engine::Behaviour>()
        .Method<&EventRecorder::OnStep>("OnStep")
        .Method<&EventRecorder::OnValue>("OnValue")
        .Method<&EventRecorder::OnJump>("OnJump")
        .Method<&EventRecorder::OnSwap>("OnSwap");
}

namespace {

// The tests turn the arm about this one axis, so a pose is a single number of degrees and halfway
// between 0 and 90 is 45.
Quaternion AboutX(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::Right());
}

// Without a speed parameter a state runs at the animator's speed alone. Loop is on by default, so
// a state that should end has to say so.
AnimatorState State(const char* name, AnimationClip* clip, bool loop = true,
                    const char* speedParameter = "") {
    AnimatorState s;
    s.name = name;
    s.clip = clip;
    s.loop = loop;
    s.speedParameter = speedParameter;
    return s;
}
// Leaves the default values as the type has them; the caller sets the one it needs before adding
// the parameter, as the fixture does for Rate, Count and Armed.
AnimatorParameter Parameter(const char* name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    return p;
}
// An empty trigger with atEnd waits only for the clip's end. The zero duration makes the change
// immediate, so no test has to allow for a blend after a transition.
AnimatorTransition Transition(const char* from, const char* to, const char* trigger, bool atEnd) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.trigger = trigger;
    t.atEnd = atEnd;
    t.duration = 0.0f;
    return t;
}
AnimationEvent Event(float time, const char* function, float value = 0.0f) {
    AnimationEvent e;
    e.time = time;
    e.functionName = function;
    e.floatParameter = value;
    return e;
}

// Sets up a body with hips and an arm, where the arm's rotation shows which pose was written. Most
// tests move time with Run, which calls Evaluate directly; the update-mode test goes through
// engine frames instead.
struct AnimatorTest : ::testing::Test {
    AnimatorTest() {
        // The update-mode test counts physics steps and relies on this length.
        Time::SetFixedDeltaTime(0.01f);
        auto& root = GameObject::Create("Body");
        map = &root.AddComponent<BoneMap>();
        auto& hips = GameObject::Create("Hips");
        hips.transform().SetParent(&root.transform());
        hips.transform().SetLocalPosition({0, 1, 0});
        auto& arm = GameObject::Create("Arm");
        arm.transform().SetParent(&hips.transform());
        // Differs from the 0 and 90 degrees of the held clips, so a return to the rest pose can be
        // told from either. It is set before the animator is added.
        arm.transform().SetLocalRotation(AboutX(10)); // rest pose
        map->SetBone(HumanBodyBones::Hips, &hips.transform());
        map->SetBone(HumanBodyBones::LeftUpperArm, &arm.transform());
        // The local reference arm hides the member of the same name, hence this->.
        this->arm = &arm.transform();

        // Held poses for the fades; a 1 s swing 0 -> 90 for loops and ends.
        still.SetCurve(HumanBodyBones::LeftUpperArm, {{0, AboutX(0)}});
        still.SetLength(1.0f);
        raised.SetCurve(HumanBodyBones::LeftUpperArm, {{0, AboutX(90)}});
        raised.SetLength(1.0f);
        swing.SetCurve(HumanBodyBones::LeftUpperArm, {{0, AboutX(0)}, {1, AboutX(90)}});
        // Added first, and with no default named it is the state the animator starts in.
        controller.AddState(State("Still", &still));
        controller.AddState(State("Raised", &raised));
        controller.AddState(State("Swing", &swing));
        // Swing, Once and Fast share one clip, so an event added to it belongs to all three
        // states.
        controller.AddState(State("Once", &swing, false));
        // Follows Rate, whose default of 1 set below gives normal speed until a test changes it.
        controller.AddState(State("Fast", &swing, true, "Rate"));
        controller.AddState(State("Rest", nullptr));
        controller.AddParameter(Parameter("Go", AnimatorParameterType::Trigger));
        AnimatorParameter rate = Parameter("Rate", AnimatorParameterType::Float),
                          count = Parameter("Count", AnimatorParameterType::Int),
                          armed = Parameter("Armed", AnimatorParameterType::Bool);
        rate.defaultFloat = 1;
        count.defaultInt = 3;
        armed.defaultBool = true;
        controller.AddParameter(rate);
        controller.AddParameter(count);
        controller.AddParameter(armed);
        // Go leads both ways between Still and Raised. A trigger that was not used up by the first
        // transition would send the animator straight back.
        controller.AddTransition(Transition("Still", "Raised", "Go", false));
        controller.AddTransition(Transition("Raised", "Still", "Go", false));
        controller.AddTransition(Transition("Once", "Still", "", true));
        // Finds the BoneMap on its own object; an animator elsewhere has to be given one with
        // SetBones.
        animator = &root.AddComponent<Animator>();
        animator->SetController(&controller);
        recorder = &root.AddComponent<EventRecorder>();
    }

    // The angle between two rotations has no sign: near 0 means the arm is in that pose, whichever
    // side it is off by.
    float ArmDegreesFrom(float degrees) const {
        return Quaternion::Angle(arm->LocalRotation(), AboutX(degrees));
    }
    // Adding 0.5 rounds to the nearest whole number of steps, as a float division can land just
    // under one and lose a step when cut to int. For 0.25 s at 0.01 s that gives 25 evaluations.
    void Run(float seconds, float step = 0.01f) {
        for (int i = 0, n = int(seconds / step + 0.5f); i < n; ++i)
            animator->Evaluate(step);
    }

    // Built before the constructor body runs, which needs it to create objects. The animator works
    // from pointers to the clips and controller below, so those must stay in place during a test.
    Engine engine;
    AnimationClip still, raised, swing;
    AnimatorController controller;
    BoneMap* map;
    Transform* arm;
    Animator* animator;
    EventRecorder* recorder;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlaySwitchesAtOnce) {
    EXPECT_EQ(animator->CurrentStateName(), "Still");
    // A step of zero writes the pose without moving the state's time, so the arm can be read at an
    // exact moment.
    animator->Evaluate(0.0f);
    EXPECT_LT(ArmDegreesFrom(0), 0.05f);
    animator->Play("Raised");
    EXPECT_TRUE(animator->IsInState("Raised"));
    EXPECT_FALSE(animator->IsInTransition());
    animator->Evaluate(0.01f);
    EXPECT_LT(ArmDegreesFrom(90), 0.05f);
    // Starts halfway into the clip, which at 1 s long is 0.5 s, and half of the swing from 0 to 90
    // is 45 degrees.
    animator->Play("Swing", 0.5f);
    EXPECT_DOUBLE_EQ(animator->StateTime(), 0.5);
    animator->Evaluate(0.0f);
    EXPECT_LT(ArmDegreesFrom(45), 0.05f);
    // A state without a clip holds the skeleton's rest pose.
    animator->Play("Rest");
    animator->Evaluate(0.01f);
    EXPECT_LT(ArmDegreesFrom(10), 0.05f);
}

TEST_F(AnimatorTest, CrossFadeBlendsOverItsDurationThenEnds) {
    animator->CrossFade("Raised", 0.5f);
    EXPECT_TRUE(animator->IsInState("Raised")) << "the destination is current at once";
    EXPECT_TRUE(animator->IsInTransition());
    // Half of the 0.5 s fade, so both poses weigh the same and the arm stands at 45 between 0 and
    // 90.
    Run(0.25f);
    EXPECT_LT(ArmDegreesFrom(45), 0.1f);
    EXPECT_TRUE(animator->IsInTransition());
    Run(0.25f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_LT(ArmDegreesFrom(90), 0.05f);
    // A fade started from the middle of another blends from what was showing.
    animator->CrossFade("Still", 1.0f);
    Run(0.5f);
    // A fade of no duration is a plain switch: no transition is left to run, and the next
    // evaluation shows the destination's pose in full.
    animator->CrossFade("Raised", 0.0f);
    EXPECT_FALSE(animator->IsInTransition());
    animator->Evaluate(0.0f);
    EXPECT_LT(ArmDegreesFrom(90), 0.05f);
}

TEST_F(AnimatorTest, LoopingStatesWrapAndSingleOnesHoldTheirLastPose) {
    animator->Play("Swing");
    Run(1.25f);
    // Normalised time goes on past 1 while the pose wraps: 1.25 is a quarter of the way through
    // the second loop, and 0.25 x 90 = 22.5 degrees.
    EXPECT_NEAR(animator->NormalizedTime(), 1.25f, 1e-3f);
    EXPECT_LT(ArmDegreesFrom(22.5f), 0.1f) << "a quarter into the second loop";
    animator->Play("Once");
    Run(0.5f);
    EXPECT_LT(ArmDegreesFrom(45), 0.1f);
}

TEST_F(AnimatorTest, ATriggerTakesOneTransitionAndIsUsedUp) {
    animator->SetTrigger("Go");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    animator->Evaluate(0.01f);
    EXPECT_TRUE(animator->IsInState("Raised")) << "Still -> Raised";
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    Run(0.5f);
    EXPECT_TRUE(animator->IsInState("Raised")) << "Raised -> Still waits for a new trigger";

    // A trigger no transition of the current state takes waits for one.
    animator->Play("Swing");
    animator->SetTrigger("Go");
    Run(0.1f);
    EXPECT_TRUE(animator->IsInState("Swing"));
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    // Play leaves the waiting trigger set. Raised has a transition for it, which the next
    // evaluation takes to Still.
    animator->Play("Raised");
    animator->Evaluate(0.01f);
    EXPECT_TRUE(animator->IsInState("Still"));
    animator->SetTrigger("Go");
    // Still also has a transition on Go, so without the reset the evaluation would move on to
    // Raised.
    animator->ResetTrigger("Go");
    animator->Evaluate(0.01f);
    EXPECT_TRUE(animator->IsInState("Still"));
}

TEST_F(AnimatorTest, IdsReachTheSameParametersAsNames) {
    LogCapture log;
    const int go = Animator::StringToHash("Go");
    // The second name is put together at run time and lies elsewhere in memory, so equal ids show
    // that the characters count and not the pointer.
    EXPECT_EQ(go, Animator::StringToHash(std::string("G") + "o")) << "an id depends on the name only";
    EXPECT_NE(go, Animator::StringToHash("Rate"));
    animator->SetTrigger(go);
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    animator->Evaluate(0.01f);
    EXPECT_TRUE(animator->IsInState("Raised")) << "a trigger set by id takes its transition";
    EXPECT_FALSE(animator->IsTriggerSet(go));

    animator->SetFloat(Animator::StringToHash("Rate"), 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Rate"), 2.5f);
    animator->SetInteger(Animator::StringToHash("Count"), 9);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Count")), 9);

    // An unknown id is reported by its number, where the calls by name report the name.
    animator->SetTrigger(Animator::StringToHash("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter with id " +
                                                  std::to_string(Animator::StringToHash("Missing")) +
                                                  " does not exist."));
    // Rate exists but is a float, so this gets a different message from a missing parameter, and
    // its value of 2.5 must survive.
    animator->SetTrigger(Animator::StringToHash("Rate"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter with id " +
                                                  std::to_string(Animator::StringToHash("Rate")) +
                                                  " is not a trigger."));
    EXPECT_FLOAT_EQ(animator->GetFloat("Rate"), 2.5f);
}

TEST_F(AnimatorTest, AnEndTransitionWaitsForTheClipToPlayOut) {
    animator->Play("Once");
    // The clip lasts 1 s, so 0.9 s falls short of its end and the further 0.1 s brings it there.
    // No trigger is involved.
    Run(0.9f);
    EXPECT_TRUE(animator->IsInState("Once"));
    Run(0.1f);
    EXPECT_TRUE(animator->IsInState("Still"));
}

TEST_F(AnimatorTest, SpeedsAndTheSpeedParameterScaleStateTime) {
    struct Case {
        const char* state;
        float rate, animatorSpeed;
        double expected;
    } cases[] = {{"Swing", 1, 1, 0.5}, {"Fast", 2, 1, 1.0}, {"Fast", 0, 1, 0.0}, {"Swing", 3, 0.5f, 0.25}};
    // State time is run time x animator speed x Rate, the last only for a state that names it.
    // Fast at Rate 2 gets 0.5 x 2 = 1.0, while Swing ignores Rate 3 and at half speed gets 0.5 x
    // 0.5 = 0.25.
    for (const Case& c : cases) {
        animator->SetFloat("Rate", c.rate);
        animator->SetSpeed(c.animatorSpeed);
        animator->Play(c.state);
        Run(0.5f);
        EXPECT_NEAR(animator->StateTime(), c.expected, 1e-6) << c.state << " rate " << c.rate;
    }
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirTime) {
    // The handler sees the state time at the end of the step that passed the event. With steps of
    // 0.25 s an event at 0.3 falls between 0.25 and 0.5 and records 0.5, hence the tolerance of
    // one step. In the last case the event at the clip's end comes before the transition to Still,
    // as it must still record 1.0.
    struct Case {
        const char* state;
        float eventTime, run, step;
        std::vector<double> expectedAt; // state times of the calls, to within one step
    } cases[] = {
        {"Swing", 0.3f, 3.5f, 0.01f, {0.3, 1.3, 2.3, 3.3}},
        {"Swing", 0.0f, 2.5f, 0.01f, {0.01, 1.0, 2.0}},     // at the start of every loop
        {"Swing", 0.3f, 3.5f, 0.25f, {0.5, 1.5, 2.5, 3.5}}, // large steps neither skip nor repeat one
        {"Once", 0.3f, 3.5f, 0.01f, {0.3}},
        {"Once", 1.0f, 2.0f, 0.01f, {1.0}}, // at the very end of a clip that does not loop
    };
    for (const Case& c : cases) {
        // The cases share one clip, so the event of the case before has to go or both would be
        // called.
        swing.ClearEvents();
        swing.AddEvent(Event(c.eventTime, "OnStep"));
        recorder->steps.clear();
        animator->Rebind();
        animator->Play(c.state);
        Run(c.run, c.step);
        // Fatal, because the loop below indexes the recorded steps by the expected count.
        ASSERT_EQ(recorder->steps.size(), c.expectedAt.size()) << c.state << " event at " << c.eventTime;
        for (size_t i = 0; i < c.expectedAt.size(); ++i)
            EXPECT_NEAR(recorder->steps[i], c.expectedAt[i], c.step + 1e-6) << c.state << " call " << i;
    }
}

TEST_F(AnimatorTest, EventsPassTheirParameterAndMayChangeTheState) {
    LogCapture log;
    swing.AddEvent(Event(0.2f, "OnValue", 2.5f));
    // No component on the object has such a method. The error is logged and the walk goes on,
    // since the jump at 0.6 must still happen.
    swing.AddEvent(Event(0.4f, "Nobody"));
    swing.AddEvent(Event(0.6f, "OnJump"));
    swing.AddEvent(Event(0.6f, "OnStep")); // after a jump out of the state: not reached
    animator->Play("Swing");
    Run(0.7f);
    EXPECT_EQ(recorder->values, std::vector<float>{2.5f});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation event 'Nobody' has no receiver."));
    EXPECT_TRUE(animator->IsInState("Still"));
    EXPECT_TRUE(recorder->steps.empty());
}

TEST_F(AnimatorTest, EvaluatesPerFrameOrPerPhysicsStepAndNotWhileDisabled) {
    struct Case {
        AnimatorUpdateMode mode;
        bool enabled;
        double expected; // after one 0.025 s frame with 0.01 s fixed steps
    } cases[] = {{AnimatorUpdateMode::Normal, true, 0.025},
                 {AnimatorUpdateMode::AnimatePhysics, true, 0.02},
                 {AnimatorUpdateMode::Normal, false, 0.0}};
    for (const Case& c : cases) {
        animator->SetUpdateMode(c.mode);
        animator->SetEnabled(c.enabled);
        // Also puts the state time back to 0 for an animator that is disabled, so the 0.0 expected
        // there means that the frame did not move it.
        animator->Play("Swing");
        // The frame holds two whole physics steps, 0.02 s, and leaves 0.005 s over. The short
        // frame after the check fills that up to a third step.
        engine.Frame(0.025f);
        EXPECT_NEAR(animator->StateTime(), c.expected, 1e-6) << int(c.mode) << " " << c.enabled;
        // Leftover fixed-step time carries into the next frame; start each case from none.
        engine.Frame(0.005f);
    }
}

TEST_F(AnimatorTest, MisuseIsLoggedAndChangesNothing) {
    LogCapture log;
    // Not the start state, so a failed Play that fell back on the default would be noticed.
    animator->Play("Swing");
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator has no state 'Nowhere'."));
    EXPECT_TRUE(animator->IsInState("Swing"));
    animator->SetFloat("Missing", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter 'Missing' does not exist."));
    animator->SetTrigger("Rate");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter 'Rate' is not a trigger."));
    // The refused trigger must not have changed the float, and the other two still have their
    // defaults because nothing has set them yet.
    EXPECT_FLOAT_EQ(animator->GetFloat("Rate"), 1.0f);
    EXPECT_EQ(animator->GetInteger("Count"), 3);
    EXPECT_TRUE(animator->GetBool("Armed"));
    animator->SetInteger("Count", 7);
    animator->SetBool("Armed", false);
    EXPECT_EQ(animator->GetInteger("Count"), 7);
    EXPECT_FALSE(animator->GetBool("Armed"));
    animator->Rebind();
    EXPECT_EQ(animator->GetInteger("Count"), 3) << "Rebind restores the defaults";
    EXPECT_TRUE(animator->IsInState("Still"));

    // Without a controller: nothing plays, bones still answer.
    animator->SetController(nullptr);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "");
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftUpperArm), arm);
    // The fixture maps only the hips and the left upper arm, so the head has no transform to give.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
}

TEST_F(AnimatorTest, SpeedsAndTimesThatAreNotNumbersAreRefused) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    // The lambdas capture nothing and so convert to plain function pointers, which lets one table
    // hold a misuse for each way a number gets in.
    struct Case {
        const char* name;
        void (*misuse)(Animator&, float);
    } cases[] = {
        {"speed", [](Animator& a, float v) { a.SetSpeed(v); }},
        {"speed parameter", [](Animator& a, float v) { a.SetFloat("Rate", v); }},
        {"play time", [](Animator& a, float v) { a.Play("Fast", v); }},
        {"fade time", [](Animator& a, float v) { a.CrossFade("Fast", v); }},
        {"frame time", [](Animator& a, float v) { a.Evaluate(v); }},
    };
    for (const Case& c : cases)
        for (float bad : {nan, inf, -inf}) {
            animator->Rebind();
            // Starts from a known point: after the refused call, 0.5 s at normal speed must lead
            // from 0.25 to 0.75, where the swing stands at 0.75 x 90 = 67.5 degrees. A NaN let
            // into the state time would stay there, since adding to it gives NaN again.
            animator->Play("Fast", 0.25f);
            c.misuse(*animator, bad);
            Run(0.5f);
            EXPECT_TRUE(animator->IsInState("Fast")) << c.name << " " << bad;
            EXPECT_NEAR(animator->StateTime(), 0.75, 1e-6) << c.name << " " << bad;
            EXPECT_LT(ArmDegreesFrom(67.5f), 0.1f) << c.name << " " << bad;
        }
    // Huge finite speeds neither overflow the state time nor call an event without end.
    swing.AddEvent(Event(0.5f, "OnStep"));
    // Each value is just below the largest float, about 3.4e38, and their product of 9e76 no
    // longer fits in one.
    animator->SetSpeed(3e38f);
    animator->SetFloat("Rate", 3e38f);
    animator->Play("Fast");
    Run(0.05f);
    EXPECT_TRUE(std::isfinite(animator->StateTime()));
    // Run makes five evaluations here, each passing a vast number of loops. Calling the event once
    // for each of those would hardly ever finish, so the number of calls has to be bounded.
    EXPECT_LE(recorder->steps.size(), 100u);
}

TEST_F(AnimatorTest, PicksUpWhatIsAddedToItsControllerWhilePlaying) {
    animator->SetInteger("Count", 7);
    // The parameter value, the state and its time are set before the controller grows, to show
    // that picking up the additions does not start the animator again.
    animator->Play("Swing", 0.5f);
    AnimatorParameter late = Parameter("Late", AnimatorParameterType::Float);
    late.defaultFloat = 2;
    controller.AddParameter(late);
    controller.AddParameter(Parameter("Leave", AnimatorParameterType::Trigger));
    // Shares its name with the parameter added above; states and parameters are looked up
    // separately.
    controller.AddState(State("Late", &raised));
    controller.AddTransition(Transition("Swing", "Late", "Leave", false));
    // Found without a new SetController or Rebind after the additions.
    EXPECT_FLOAT_EQ(animator->GetFloat("Late"), 2.0f) << "new parameters start at their defaults";
    animator->SetFloat("Late", 5);
    EXPECT_FLOAT_EQ(animator->GetFloat("Late"), 5.0f);
    EXPECT_EQ(animator->GetInteger("Count"), 7) << "values set before stay";
    EXPECT_TRUE(animator->IsInState("Swing"));
    EXPECT_DOUBLE_EQ(animator->StateTime(), 0.5);
    animator->SetTrigger("Leave");
    animator->Evaluate(0.01f);
    EXPECT_TRUE(animator->IsInState("Late"));
}

TEST_F(AnimatorTest, AnEventHandlerMaySwapOrClearTheController) {
    AnimatorController other;
    other.AddState(State("Only", &raised));
    // The cast gives both entries one type, which the braced list needs. The first pass leaves the
    // animator without a controller, so each pass sets the original again.
    for (AnimatorController* swapTo : {static_cast<AnimatorController*>(nullptr), &other}) {
        animator->SetController(&controller);
        swing.ClearEvents();
        swing.AddEvent(Event(0.2f, "OnSwap"));
        // Due 0.1 s after the swap, in a clip that no longer plays by then, so it must not be
        // called.
        swing.AddEvent(Event(0.3f, "OnStep"));
        recorder->swapTo = swapTo;
        animator->Play("Swing");
        Run(0.5f);
        EXPECT_EQ(animator->Controller(), swapTo);
        EXPECT_EQ(animator->CurrentStateName(), swapTo ? "Only" : "");
        EXPECT_TRUE(recorder->steps.empty()) << "the old controller's clip stops with it";
        // The new controller starts in its only state, which holds the arm at 90 degrees. With no
        // controller nothing sets a pose to compare.
        if (swapTo) {
            EXPECT_LT(ArmDegreesFrom(90), 0.05f);
        }
    }
}

// The sanitizer build catches the event walk or the pose write going on in a destroyed animator.
TEST_F(AnimatorTest, AnEventHandlerMayDestroyTheAnimatorsObjectAtOnce) {
    auto& other = GameObject::Create("Other");
    Animator& doomed = other.AddComponent<Animator>();
    // The BoneMap sits on the fixture's body and not on this object, so it is handed over.
    doomed.SetBones(map);
    doomed.SetController(&controller);
    other.AddComponent<Vanisher>();
    other.AddComponent<Vanisher>(); // never reached: the object is gone
    // Becomes empty when the object is destroyed. The loop tests it before each step, because
    // doomed is a dangling reference from then on.
    Ref<GameObject> ref(&other);
    swing.AddEvent(Event(0.2f, "OnVanish"));
    doomed.Play("Swing");
    Vanisher::calls = 0;
    for (int i = 0; i < 50 && ref; ++i)
        doomed.Evaluate(0.01f);
    EXPECT_TRUE(ref.Empty());
    EXPECT_EQ(Vanisher::calls, 1);
    // This animator is in Still, whose clip has no events, so the vanishing event on the swing
    // does not concern it.
    Run(0.5f); // the fixture's own animator plays on
    EXPECT_TRUE(animator->IsInState("Still"));
}

struct ContentCase {
    const char* name;
    // The inside of the controller's "fields" object; the test puts the surrounding JSON around
    // it.
    const char* fields;
    // Empty for content that must load; otherwise the whole error text, compared exactly.
    std::string message;
};

TEST(AnimatorControllerContent, ReadsStatesAndRefusesBrokenWiring) {
    // Valid in every case, so a refusal can only come from the controller's own fields.
    const char* clip =
        R"({"type": "AnimationClip", "fields": {"_curves": [{"bone": "Head", "keys": [{"time": 0, "rotation": [0, 0, 0]}]}]}})";
    // An error starts with the file and goes on with the path to the value at fault, where list
    // positions count from 0: "_transitions/0/to" is the destination of the first transition.
    const std::string at = "characters/Controller.asset.json: /fields/";
    const ContentCase cases[] = {
        {"good",
         R"("_defaultState": "Idle", "_states": [{"name": "Idle", "clip": {"$asset": "characters/Clip"}},
            {"name": "Win", "clip": {"$asset": "characters/Clip"}, "speedParameter": "Rate", "loop": false}],
            "_parameters": [{"name": "Rate", "type": "Float", "defaultFloat": 1}, {"name": "Go", "type": "Trigger"}],
            "_transitions": [{"from": "Idle", "to": "Win", "trigger": "Go"}, {"to": "Idle", "atEnd": true}])",
         ""},
        {"unknown destination",
         R"("_states": [{"name": "Idle"}], "_transitions": [{"to": "Nowhere", "atEnd": true}])",
         at + "_transitions/0/to: no state 'Nowhere'"},
        {"unknown source",
         R"("_states": [{"name": "Idle"}], "_transitions": [{"from": "Run", "to": "Idle", "atEnd": true}])",
         at + "_transitions/0/from: no state 'Run'"},
        {"trigger not a trigger",
         R"("_states": [{"name": "Idle"}], "_parameters": [{"name": "Go", "type": "Bool"}],
            "_transitions": [{"to": "Idle", "trigger": "Go"}])",
         at + "_transitions/0/trigger: 'Go' is not a trigger parameter"},
        {"no condition", R"("_states": [{"name": "Idle"}], "_transitions": [{"to": "Idle"}])",
         at + "_transitions/0: a transition needs a trigger, \"atEnd\" or both"},
        {"speed parameter", R"("_states": [{"name": "Idle", "speedParameter": "Fast"}])",
         at + "_states/0/speedParameter: 'Fast' is not a float parameter"},
        {"default state", R"("_defaultState": "Run", "_states": [{"name": "Idle"}])",
         at + "_defaultState: no state 'Run'"},
    };
    for (const ContentCase& c : cases) {
        // Each case gets an engine and a content folder of its own, so nothing loaded for one can
        // serve the next.
        Engine engine;
        TempContent content({
            {"characters/Clip.asset.json", clip},
            {"characters/Controller.asset.json",
             std::string(R"({"type": "AnimatorController", "fields": {)") + c.fields + "}}"},
            {"build.json", R"({"scenes": [], "preload": []})"},
        });
        if (c.message.empty()) {
            AssetDatabase db(content.Dir());
            auto* controller = db.Find<AnimatorController>("characters/Controller");
            ASSERT_NE(controller, nullptr);
            // An index into the states, not a name: Idle is listed first.
            EXPECT_EQ(controller->DefaultState(), 0);
            ASSERT_EQ(controller->States().size(), 2u);
            EXPECT_FALSE(controller->States()[1].loop);
            EXPECT_NE(controller->States()[1].clip.Get(), nullptr);
            // A "from" left out is read as an empty name and accepted, while one that names an
            // unknown state is refused.
            EXPECT_EQ(controller->Transitions()[1].from, "");
            continue;
        }
        // Loads the content expecting it to fail; comparing the full text also checks the path and
        // the list position in it.
        EXPECT_EQ(ContentLoadError(content), c.message) << c.name;
    }
}

} // namespace
