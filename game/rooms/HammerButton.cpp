/*
 * A button floats over an openable piece and spends currency to advance that piece's opening.
 * SetOwner ties the two together, LateUpdate keeps the button in place, and UpdateState redraws it
 * from the currency and the owner's lock. OnClick pays first, then adds the progress, and
 * refreshes the bar only if the piece did not open. The pool at the end puts its buttons under one
 * shared canvas, whose plane the placement relies on.
 */
#include "game/rooms/HammerButton.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/rooms/OpenableContent.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/UITweener.h"

#include <cmath>

namespace Game::Scripts::Runtime::Rooms {

// The owner is stored as a component and cast back to the interface on each call. An empty
// reference gives null, so callers have to check the result.
IOpenableContent* HammerButton::Owner() const {
    return dynamic_cast<IOpenableContent*>(_owner.Get());
}

void HammerButton::Start() {
    _camera = engine::Camera::Main();
}

// The direct call catches up with currency changes made while the button was disabled and unbound.
void HammerButton::OnEnable() {
    if (auto* hammers = _currency.Get()) hammers->BindEvent(this, &HammerButton::UpdateState);
    UpdateState();
}

void HammerButton::OnDisable() {
    if (auto* hammers = _currency.Get()) hammers->UnbindEvent(this, &HammerButton::UpdateState);
}

void HammerButton::LateUpdate() {
    PlaceOverOwner();
    // Faces the camera wherever the room is.
    if (engine::Camera* camera = _camera.Get()) {
        // A button right at the camera has no direction to face, so below a distance of 0.0001 the
        // old rotation is kept.
        const engine::Vector3 to = camera->transform().Position() - transform().Position();
        if (to.SqrMagnitude() > 1e-8f) transform().SetRotation(engine::Quaternion::LookRotation(-to));
    }
}

// Buttons live on a world-space canvas whose layout owns their x and y. A tap meets that canvas in
// its plane, so a button sits in the plane, where the camera's line of sight to its piece crosses
// it: it shows over the piece, and a finger on it lands on it.
bool HammerButton::PlaceOverOwner() {
    IOpenableContent* owner = Owner();
    auto* rect = GetComponent<engine::ui::RectTransform>();
    engine::Transform* canvas = transform().Parent();
    if (!owner || !rect || !canvas) return false;
    // Everything here is in the canvas' local space, where its plane is z = 0.
    engine::Vector3 local = canvas->InverseTransformPoint(owner->Position());
    engine::Camera* camera = _camera ? _camera.Get() : engine::Camera::Main();
    if (camera) {
        const engine::Vector3 eye = canvas->InverseTransformPoint(camera->transform().Position());
        const float along = local.z - eye.z;
        // A sight line parallel to the plane never crosses it, and dividing by a tiny depth would
        // throw the button far away. In that case the piece's own x and y are used.
        if (std::fabs(along) > 1e-6f && std::isfinite(along)) {
            // This solves for z = 0 on the line from eye to piece. With the eye at (0, 0, -10) and
            // the piece at (6, 3, 5), along is 15, t is 2/3 and the button lands at (4, 2, 0). A t
            // of zero or less means the line does not meet the plane ahead of the eye, so the
            // point is left as it was.
            const float t = -eye.z / along;
            if (t > 0) local = eye + (local - eye) * t;
        }
    }
    // This flattens the cases that found no crossing and clears rounding left over from the
    // others.
    local.z = 0;
    rect->SetAnchoredPosition({local.x, local.y});
    // The anchored position is measured from the anchors and carries no depth, so the local
    // position is corrected where it still differs by more than 0.00001.
    if ((transform().LocalPosition() - local).SqrMagnitude() > 1e-10f) transform().SetLocalPosition(local);
    return true;
}

// _owner is set first because the placement, the progress text and the state all read it through
// Owner(). Progress is shown without interpolation, so a reused button does not animate from its
// previous owner's value. A null owner detaches the button and leaves it not interactable.
void HammerButton::SetOwner(IOpenableContent* owner) {
    _owner = owner ? &owner->AsComponent() : nullptr;
    if (owner) {
        // Without a rect or a parent canvas there is no plane to project onto, so the button goes
        // to the owner's world position.
        if (!PlaceOverOwner()) transform().SetPosition(owner->Position());
        UpdateProgres(owner->ProgressNormalized(), true);
    }
    UpdateState();
}

// The bar follows norm, but the text is read from the owner, for example "3/10", so the owner's
// progress must be up to date before this is called.
void HammerButton::UpdateProgres(float norm, bool immediate) {
    if (quorvel::Runtime::UI::ProgressBar* bar = _progressBar.Get()) {
        if (immediate)
            bar->UpdateValueNonInterpolate(norm);
        else
            bar->UpdateValue(norm);
    }
    if (IOpenableContent* owner = Owner())
        if (engine::ui::Text* text = _progressText.Get())
            text->SetText(std::to_string(owner->CurrentProgress()) + "/" +
                          std::to_string(owner->ProgressGoal()));
}

// Having exactly _addAmount is enough. A button without an owner never counts as affordable.
bool HammerButton::Affordable() const {
    const auto* hammers = _currency.Get();
    return Owner() && hammers && hammers->Value() >= _addAmount;
}

bool HammerButton::ShowsLock() const {
    const engine::ui::Image* lock = _lockImage.Get();
    return lock && lock->gameObject().ActiveSelf();
}

// The argument is ignored and the currency is read again, so the same method serves as event
// handler and as plain refresh. Affordability sets the interaction, alpha and sprites, while the
// lock decides which objects show. The two are independent, which is why OnClick tests the lock as
// well.
void HammerButton::UpdateState(int32_t) {
    const bool affordable = Affordable();
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->SetInteractable(affordable);
    if (engine::ui::CanvasGroup* group = _buttonCanvasGroup.Get())
        group->SetAlpha(affordable ? 1.0f : _disabledAlpha);
    for (const ImageState& state : _imageStates)
        if (engine::ui::Image* image = state.renderer.Get())
            image->SetSprite(affordable ? state.enabled.Get() : state.disabled.Get());
    bool locked = false;
    if (IOpenableContent* owner = Owner()) locked = owner->IsLocked();
    if (engine::GameObject* b = _button.Get()) b->SetActive(!locked);
    if (engine::GameObject* l = _label.Get()) l->SetActive(!locked);
    if (engine::ui::Image* lock = _lockImage.Get()) lock->gameObject().SetActive(locked);
}

void HammerButton::OnClick() {
    IOpenableContent* owner = Owner();
    auto* hammers = _currency.Get();
    // Only an affordable press of an unlocked node pays.
    if (!owner || !hammers || hammers->Value() < _addAmount || owner->IsLocked()) return;
    hammers->SetValue(hammers->Value() - _addAmount);
    if (auto* tweener = _tweener.Get()) tweener->Punch();
    if (engine::ParticleSystem* particles = _particles.Get()) particles->Play();
    engine::Haptics::LightImpact();
    // The reference is taken before the call because AddToOpenProgress may lead to this button
    // being released or destroyed.
    engine::Ref<HammerButton> self(this);
    const bool opened = owner->AddToOpenProgress(_addAmount);
    // An opening refreshes the room's buttons and may have taken this one back.
    if (!opened)
        if (HammerButton* b = self.Get()) b->UpdateProgres(owner->ProgressNormalized(), false);
}

// The first call instantiates the canvas and later calls return it from _spawned, so the buttons
// share one plane. If that canvas is gone, the next call creates and registers another. With no
// template set, the base class chooses the parent.
engine::Transform& HammerButtonsPool::SpawnParent() {
    if (engine::GameObject* spawned = _spawned.Get()) return spawned->transform();
    const engine::Prefab* canvasTemplate = _parent.Get();
    if (!canvasTemplate) return PoolObject<HammerButton>::SpawnParent();
    engine::GameObject& canvas = canvasTemplate->Instantiate();
    canvas.SetActive(true);
    _spawned = &canvas;
    RegisterParent(canvas.transform());
    return canvas.transform();
}

} // namespace Game::Scripts::Runtime::Rooms

namespace R = Game::Scripts::Runtime::Rooms;

QUORVEL_TYPE_NAMED(R::ImageState, "ImageState") {
    type.Field<&R::ImageState::renderer>("renderer")
        .Field<&R::ImageState::enabled>("enabled")
        .Field<&R::ImageState::disabled>("disabled");
}
// _owner and _camera are not registered here, as SetOwner and Start fill them at run time.
QUORVEL_TYPE_NAMED(R::HammerButton, "HammerButton") {
    type.Base<engine::Behaviour>()
        .Field<&R::HammerButton::_canvasGroup>("_canvasGroup")
        .Field<&R::HammerButton::_progressBar>("_progressBar")
        .Field<&R::HammerButton::_progressText>("_progressText")
        .Field<&R::HammerButton::_currency>("_currency")
        .Field<&R::HammerButton::_tweener>("_tweener")
        .Field<&R::HammerButton::_particles>("_particles")
        .Field<&R::HammerButton::_addAmount>("_addAmount")
        .Field<&R::HammerButton::_buttonCanvasGroup>("_buttonCanvasGroup")
        .Field<&R::HammerButton::_imageStates>("_imageStates")
        .Field<&R::HammerButton::_disabledAlpha>("_disabledAlpha")
        .Field<&R::HammerButton::_label>("_label")
        .Field<&R::HammerButton::_button>("_button")
        .Field<&R::HammerButton::_lockImage>("_lockImage")
        .Method<&R::HammerButton::OnClick>("OnClick");
}
// The template instance needs an entry of its own because HammerButtonsPool names it as its base.
QUORVEL_TYPE_NAMED(quorvel::Runtime::PoolObject<R::HammerButton>, "PoolObject<HammerButton>") {
    type.Base<quorvel::Runtime::PoolObject<>>();
    quorvel::Runtime::PoolObject<R::HammerButton>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::HammerButtonsPool, "HammerButtonsPool") {
    type.Base<quorvel::Runtime::PoolObject<R::HammerButton>>().Field<&R::HammerButtonsPool::_parent>(
        "_parent");
}
