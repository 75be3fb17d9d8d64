/*
 * Ties a state machine to the engine component it adds to its owner. States go in and out through
 * Register, the pass switches and Merge, and a fired transition comes back through the
 * subscription as a SwitchState call. The Ref to the engine can read null, so the methods test it
 * before use.
 */
#include "foundation/statemachine/StateMachineBase.h"

#include <algorithm>

namespace quorvel::Runtime {

StateMachineBase::StateMachineBase(engine::GameObject& owner) {
    StateMachineEngine& engine = owner.AddComponent<StateMachineEngine>();
    _engine = engine::Ref<StateMachineEngine>(&engine);
    Subscribe(engine);
}

StateMachineBase::~StateMachineBase() {
    Unsubscribe();
    if (StateMachineEngine* engine = _engine.Get()) {
        // The derived part is already destroyed here, so the virtual state getters cannot be used;
        // _registered supplies the states instead.
        for (const std::shared_ptr<StateBase>& state : _registered) {
            engine->RemoveTransitions(state->Transitions());
            engine->RemoveData(state, state);
        }
    }
}

void StateMachineBase::Subscribe(StateMachineEngine& engine) {
    // The handler calls a pure virtual method, so no transition may fire before the derived
    // constructor has finished.
    _transition = engine.onStateTransition.Subscribe([this](EnumValue type) { SwitchState(type); });
}

void StateMachineBase::Unsubscribe() {
    _transition.Reset();
}

void StateMachineBase::SetEnabled(bool enabled) {
    if (StateMachineEngine* engine = _engine.Get()) engine->SetEnabled(enabled);
    _enabled = enabled;
}

void StateMachineBase::SetUpdateEnabled(bool enabled) {
    TogglePass(_updateEnabled, enabled, false);
}

void StateMachineBase::SetFixedUpdateEnabled(bool enabled) {
    TogglePass(_fixedUpdateEnabled, enabled, true);
}

void StateMachineBase::TogglePass(bool& flag, bool enabled, bool fixedPass) {
    if (flag == enabled) return;
    flag = enabled;
    StateMachineEngine* engine = _engine.Get();
    if (!engine) return;
    for (const std::shared_ptr<StateBase>& state : {MainStateBase(), CurrentStateBase()}) {
        if (!state) continue;
        if (enabled) {
            engine->AddTransitions(state->Transitions());
            // AddData takes the fixed-step state first: fixedPass true gives (state, null), false
            // gives (null, state).
            engine->AddData(fixedPass ? state : nullptr, fixedPass ? nullptr : state);
        } else {
            engine->RemoveTransitions(state->Transitions());
            engine->RemoveData(fixedPass ? state : nullptr, fixedPass ? nullptr : state);
        }
    }
}

void StateMachineBase::Register(const std::shared_ptr<StateBase>& state, DataMode mode) {
    StateMachineEngine* engine = _engine.Get();
    if (!state || !engine) return;
    if (mode == DataMode::Add) {
        engine->AddTransitions(state->Transitions());
        engine->AddData(_fixedUpdateEnabled ? state : nullptr, _updateEnabled ? state : nullptr);
        if (std::find(_registered.begin(), _registered.end(), state) == _registered.end())
            _registered.push_back(state);
    } else {
        engine->RemoveTransitions(state->Transitions());
        // Both passes are cleared whatever the switches say now; an absent entry is ignored.
        engine->RemoveData(state, state);
        std::erase(_registered, state);
    }
}

void StateMachineBase::Merge(StateMachineBase& a, StateMachineBase& b) {
    StateMachineEngine* shared = a._engine.Get();
    if (!shared) return;
    if (StateMachineEngine* old = b._engine.Get(); old && old != shared) {
        // Destruction waits for the frame's end: empty it now so it drives nothing meanwhile.
        b.Unsubscribe();
        old->ClearData();
        engine::Object::Destroy(old);
    } else {
        b.Unsubscribe();
    }
    b._engine = a._engine;
    // Clearing before registering rebuilds the lists in a fixed order: a's main, b's main, a's
    // current, b's current. With four distinct states and the update pass on in both machines,
    // callbacks run backwards, so b's current state goes first and a's main state last.
    shared->ClearData();
    a._registered.clear();
    b._registered.clear();
    b.Subscribe(*shared);
    a.Register(a.MainStateBase(), DataMode::Add);
    b.Register(b.MainStateBase(), DataMode::Add);
    a.Register(a.CurrentStateBase(), DataMode::Add);
    b.Register(b.CurrentStateBase(), DataMode::Add);
}

} // namespace quorvel::Runtime
