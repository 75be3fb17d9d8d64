/*
 * Exercises a state machine keyed by an enum: switching, transitions, the update and fixed update
 * passes, overriding, merging and destruction. A machine is built on a GameObject and registers
 * its states and transitions with a StateMachineEngine component there, which runs them as the
 * test advances frames. The states made by the fixture note each callback in one shared list, so a
 * test can compare the exact order of calls. Building a machine already starts its first state,
 * which is why the list is often cleared before the part under test.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/statemachine/TypedStateMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace quorvel::Runtime;

namespace {
enum class Move { Idle = 0, Run = 1, Jump = 2, Fall = 3 };
}
// These names show up in the noted calls and in the expected error texts, so changing one means
// changing those too.
QUORVEL_ENUM(Move, {{"Idle", 0}, {"Run", 1}, {"Jump", 2}, {"Fall", 3}});

namespace {

using MoveState = State<Move>;
using Machine = EnumStateMachine<Move>;
constexpr float FRAME = 0.001f; // shorter than a fixed step: frames without physics
// Long enough for a fixed step to run within the frame, which the tests of the fixed pass need.
constexpr float PHYSICS_FRAME = 0.01f;

class StateMachineTest : public ::testing::Test {
public:
    // Builds a state whose four callbacks note a phase and the state's name, for example "start
    // Run". The name is copied into each callback, but the fixture is captured by pointer, so it
    // must outlive the states.
    std::shared_ptr<MoveState> Make(Move type, std::vector<std::shared_ptr<Transition>> transitions = {}) {
        std::string name = EnumValue(type).ToString();
        return std::make_shared<MoveState>(
            type, [this, name] { return Note("start " + name); },
            [this, name] { return Note("update " + name); }, [this, name] { return Note("fixed " + name); },
            [this, name] { return Note("end " + name); }, std::move(transitions));
    }
    bool Note(std::string call) {
        calls.push_back(std::move(call));
        return true;
    }
    // The flag is read through the pointer at each poll, so a test can flip its local variable
    // between frames. That variable must live as long as the transition can be polled.
    static std::shared_ptr<Transition> When(UpdateType mode, Move to, const bool* flag) {
        return std::make_shared<Transition>(mode, to, [flag] { return *flag; });
    }
    // Idle, Run, Jump, in that order; Idle is current.
    Machine& Standard() {
        idle = Make(Move::Idle);
        run = Make(Move::Run);
        jump = Make(Move::Jump);
        machine = std::make_unique<Machine>(owner, std::vector<std::shared_ptr<MoveState>>{idle, run, jump});
        // Comes last to drop the "start Idle" that building the machine has just noted.
        calls.clear();
        return *machine;
    }

    // The order matters: engine and log exist before the owner is created, and machine, declared
    // last, is destroyed first, while the engine and the call list are still there.
    engine::Engine engine;
    engine::LogCapture log;
    engine::GameObject& owner = engine::GameObject::Create("Hero");
    std::vector<std::string> calls;
    std::shared_ptr<MoveState> idle, run, jump;
    std::unique_ptr<Machine> machine;
};

TEST_F(StateMachineTest, FirstAddedStateBecomesCurrentWithItsStart) {
    auto idleState = Make(Move::Idle);
    Machine m(owner, {idleState, Make(Move::Run)});
    EXPECT_EQ(m.CurrentState(), idleState);
    EXPECT_EQ(calls, std::vector<std::string>{"start Idle"});
}

TEST_F(StateMachineTest, SwitchState) {
    // One row per way of switching: what is done, whether it counts as switched, and the current
    // state, calls and log lines expected afterwards.
    struct Case {
        const char* name;
        std::function<bool(StateMachineTest&)> act;
        bool switched;
        Move current;
        std::vector<std::string> calls;
        std::vector<std::string> errors;
    } cases[] = {
        {"to the current state",
         [](StateMachineTest& t) { return t.machine->SwitchState(t.idle, false); },
         false,
         Move::Idle,
         {},
         {}},
        {"to the current state, forced",
         [](StateMachineTest& t) { return t.machine->SwitchState(t.idle, true); },
         true,
         Move::Idle,
         {"end Idle", "start Idle"},
         {}},
        {"to another state",
         [](StateMachineTest& t) { return t.machine->SwitchState(t.run, false); },
         true,
         Move::Run,
         {"end Idle", "start Run"},
         {}},
        {"to a state never added",
         [](StateMachineTest& t) { return t.machine->SwitchState(t.Make(Move::Fall), false); },
         false,
         Move::Idle,
         {},
         {"StateFall doesn't exist, and cannot be switched to"}},
        {"to a type never added",
         [](StateMachineTest& t) {
             // The row is judged by its state and errors, so the lambda returns the expected false
             // itself. Two errors follow: the lookup by type fails for Fall, then the switch is
             // attempted with no state and its message has no name in it.
             t.machine->SwitchState(EnumValue(Move::Fall));
             return false;
         },
         false,
         Move::Idle,
         {},
         {"Requested state Fall doesn't exist", "State doesn't exist, and cannot be switched to"}},
        {"to the next state",
         [](StateMachineTest& t) {
             t.machine->SwitchToNextState();
             return true;
         },
         true,
         Move::Run,
         {"end Idle", "start Run"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine for each row, so every case starts from Idle with an empty call list.
        Standard();
        log.Clear();
        EXPECT_EQ(c.act(*this), c.switched);
        EXPECT_EQ(machine->CurrentState()->ExplicitType(), c.current);
        EXPECT_EQ(calls, c.calls);
        // Collects messages without looking at their level, so an empty expectation means that
        // nothing was captured at all.
        std::vector<std::string> errors;
        for (auto& line : log.Lines())
            errors.push_back(line.message);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(StateMachineTest, GetNextStateWrapsInAddingOrder) {
    struct Case {
        Move current;
        Move next;
    } cases[] = {{Move::Idle, Move::Run}, {Move::Run, Move::Jump}, {Move::Jump, Move::Idle}};
    Standard();
    for (const Case& c : cases) {
        // For the first row this asks for the state that is already current, which changes
        // nothing; the later rows really switch.
        machine->SwitchState(EnumValue(c.current));
        EXPECT_EQ(machine->GetNextState()->ExplicitType(), c.next);
    }
    machine->EndCurrentState();
    EXPECT_EQ(machine->CurrentState(), nullptr);
    // With no current state the search begins at the first state added.
    EXPECT_EQ(machine->GetNextState(), idle);
}

// The main state's transition fires first in the pass; the new current state's transitions are
// appended and polled later in the same pass, so two switches happen in one frame.
TEST_F(StateMachineTest, TransitionFiringMidPassLetsTheNewStatesTransitionsRunInThatPass) {
    bool go = false, always = true;
    idle = Make(Move::Idle);
    run = Make(Move::Run, {When(UpdateType::Update, Move::Jump, &always)});
    jump = Make(Move::Jump);
    Machine m(owner, {idle, run, jump});
    // The main state has no callbacks, only a transition that is polled whatever the current state
    // is. Its type, Fall, is not among the machine's added states.
    m.OverrideMainState(std::make_shared<State<Move>>(
        Move::Fall, nullptr, nullptr, nullptr, nullptr,
        std::vector<std::shared_ptr<Transition>>{When(UpdateType::Update, Move::Run, &go)}));
    // A frame with go still false: Idle stays, and Run's transition does not fire although its
    // flag is true, because Run is not current.
    engine.Frame(FRAME);
    EXPECT_EQ(m.CurrentState(), idle);
    calls.clear();
    go = true;
    engine.Frame(FRAME);
    go = false;
    EXPECT_EQ(m.CurrentState(), jump);
    // Transitions come before updates, so only Jump, the state current at the end of the polling,
    // gets its update.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"end Idle", "start Run", "end Run", "start Jump", "update Jump"}));
}

TEST_F(StateMachineTest, TransitionsArePolledInTheirOwnPassOnly) {
    bool yes = true;
    // Both flags hold from the start, so which transition fires depends only on the pass being
    // run.
    idle = Make(Move::Idle,
                {When(UpdateType::FixedUpdate, Move::Run, &yes), When(UpdateType::Both, Move::Jump, &yes)});
    run = Make(Move::Run);
    jump = Make(Move::Jump);
    Machine m(owner, {idle, run, jump});
    engine.Frame(FRAME);
    // The frame had no physics, and neither transition fired in it, the one marked Both included.
    EXPECT_EQ(m.CurrentState(), idle);
    engine.Frame(PHYSICS_FRAME);
    // In the fixed pass the FixedUpdate transition, listed first, takes the machine to Run.
    EXPECT_EQ(m.CurrentState(), run);
}

TEST_F(StateMachineTest, DisabledMachineRunsNoPassAndSwitchesWithoutCallbacks) {
    Standard();
    machine->SetEnabled(false);
    engine.Frame(PHYSICS_FRAME);
    // The switch succeeds and changes the current state, but neither "end Idle" nor "start Run" is
    // noted.
    EXPECT_TRUE(machine->SwitchState(run, false));
    EXPECT_EQ(machine->CurrentState(), run);
    EXPECT_TRUE(calls.empty());
    machine->SetEnabled(true);
    engine.Frame(FRAME);
    // Enabling again does not make up for the skipped start; Run simply begins to receive updates.
    EXPECT_EQ(calls, std::vector<std::string>{"update Run"});
}

TEST_F(StateMachineTest, TurningAPassOffAndOnAgainRestoresWhatWasRegistered) {
    bool never = false;
    idle = Make(Move::Idle, {When(UpdateType::Update, Move::Run, &never),
                             When(UpdateType::FixedUpdate, Move::Run, &never)});
    Machine m(owner, {idle, Make(Move::Run)});
    // Gives the machine a second source of updates and transitions next to Idle, so restoring has
    // to bring back both the main and the current state's entries.
    m.SetMainState(Make(Move::Fall, {When(UpdateType::Update, Move::Jump, &never)}));
    auto snapshot = [&] {
        auto* e = m.Engine();
        // Registering again may change the order, so the lists are compared sorted. Taking the
        // list by value leaves the engine's own list untouched.
        auto sorted = [](auto list) {
            std::sort(list.begin(), list.end());
            return list;
        };
        return std::make_tuple(sorted(e->UpdateList()), sorted(e->FixedUpdateList()),
                               sorted(e->UpdateTransitions()), sorted(e->FixedUpdateTransitions()));
    };
    auto before = snapshot();
    // One entry from Idle and one from the main state Fall, in the update list as well as among
    // the update transitions.
    EXPECT_EQ(std::get<0>(before).size(), 2u);
    EXPECT_EQ(std::get<2>(before).size(), 2u);
    m.SetUpdateEnabled(false);
    EXPECT_TRUE(m.Engine()->UpdateList().empty());
    m.SetUpdateEnabled(true);
    EXPECT_EQ(snapshot(), before);
    m.SetFixedUpdateEnabled(false);
    m.SetFixedUpdateEnabled(true);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StateMachineTest, MisuseIsLoggedAndChangesNothing) {
    Standard();
    log.Clear();
    // A different object of the same type is still refused: the type is the key, not the instance.
    machine->AddState(Make(Move::Idle));
    machine->OverrideState(idle, run);
    // Both types are Fall, so the type comparison passes and the missing entry is what gets
    // reported.
    machine->OverrideState(Make(Move::Fall), Make(Move::Fall));
    EXPECT_EQ(machine->StateCount(), 3u);
    EXPECT_EQ(machine->CurrentState(), idle);
    std::vector<std::string> errors;
    for (auto& line : log.Lines())
        errors.push_back(line.message);
    EXPECT_EQ(errors, (std::vector<std::string>{"You're trying to add state Idle, but it already exists",
                                                "Idle and Run has different types",
                                                "Fall doesn't exist, and cannot be overwritten"}));
}

TEST_F(StateMachineTest, OverridingTheCurrentStateSkipsItsCallbacksAndKeepsTheRegistryEntry) {
    Standard();
    auto replacement = Make(Move::Idle);
    machine->OverrideState(EnumValue(Move::Idle), replacement);
    // For the current state the override replaces only what is running; the lookup by type still
    // returns the old idle object.
    EXPECT_EQ(machine->CurrentState(), replacement);
    EXPECT_EQ(machine->GetState(Move::Idle), idle);
    auto newRun = Make(Move::Run);
    machine->OverrideState(run, newRun);
    // Run is not current, so here the registry entry itself is replaced.
    EXPECT_EQ(machine->GetState(Move::Run), newRun);
    EXPECT_TRUE(calls.empty());
    engine.Frame(FRAME);
    // The old and the new Idle would note the same text, so the identity check above is what tells
    // them apart.
    EXPECT_EQ(calls, std::vector<std::string>{"update Idle"});
}

TEST_F(StateMachineTest, MergedMachinesShareOneEngine) {
    Standard();
    auto other = std::make_unique<Machine>(owner, std::vector<std::shared_ptr<MoveState>>{Make(Move::Fall)});
    StateMachineBase::Merge(*machine, *other);
    EXPECT_EQ(other->Engine(), machine->Engine());
    // Drops the "start Fall" noted while the second machine was built.
    calls.clear();
    engine.Frame(FRAME);
    EXPECT_EQ(calls.size(), 2u); // Idle's and Fall's updates, from one component
    EXPECT_EQ(owner.GetComponents<StateMachineEngine>().size(), 1u);
}

// A machine's states call back into its owner; the engine component may outlive both.
TEST_F(StateMachineTest, AMachineThatDiesTakesItsStatesOutOfTheEngine) {
    bool fall = false;
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "alone");
        Standard();
        // Fall carries a transition to Run, so the dead machine could leave behind a state
        // callback as well as a transition.
        auto other =
            std::make_unique<Machine>(owner, std::vector<std::shared_ptr<MoveState>>{Make(
                                                 Move::Fall, {When(UpdateType::Update, Move::Run, &fall)})});
        if (merged) StateMachineBase::Merge(*machine, *other);
        // Fetched before the reset, since the machine cannot be asked for its engine afterwards.
        StateMachineEngine* shared = other->Engine();
        other.reset();
        calls.clear();
        // Raised only once the machine is gone, so a transition left in the engine would fire in
        // the next frame.
        fall = true;
        engine.Frame(FRAME);
        for (const std::string& call : calls)
            EXPECT_EQ(call.find("Fall"), std::string::npos) << call;
        // The standard states have no transitions, so one that leads to Run could only come from
        // the dead machine.
        for (const auto& t : shared->UpdateTransitions())
            EXPECT_NE(t->transitionTo, EnumValue(Move::Run)) << "the dead machine's transition is gone";
        // Restores the flag before the second round, which repeats the check with both machines on
        // one engine.
        fall = false;
        machine.reset();
    }
}

} // namespace
