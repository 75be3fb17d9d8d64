// Fades and switches a whole UI subtree: its alpha multiplies into every graphic below, and it
// can make the subtree non-interactable or let the pointer through it. Nested groups multiply
// their alphas and combine their switches unless a group ignores its parents.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class CanvasGroup final : public Behaviour {
    QUORVEL_REFLECTED
public:
    CanvasGroup() = default;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha); // clamped to 0..1
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine::ui
