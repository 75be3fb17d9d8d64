/*
 * Shows a piece when it is opened or loaded, in one of two ways. A SetActive piece has its object
 * switched on and its model grown from nothing, while a Custom piece leaves its look to an opener
 * and the onCustomAppear event. OnOpen plays the change, and OnLoad puts the same end state in
 * place at once. ContentDoorOpener is such an opener: it turns a target between two rotations and
 * passes each call on to an optional child door.
 */
#include "game/rooms/RoomContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/rooms/Room.h"

namespace Game::Scripts::Runtime::Rooms {

// Covers the whole subtree, so a nested piece can refresh the room's buttons without going through
// its parents.
void RoomContent::Init(Room& owner) {
    for (IOpenableContent* node : GetAllContent())
        if (auto* piece = dynamic_cast<RoomContent*>(node)) piece->_owner = &owner;
}

// Custom pieces stay untouched here and in Hide; their object is not switched on or off.
void RoomContent::Show() {
    if (_appearType == Appear::SetActive) gameObject().SetActive(true);
}

void RoomContent::Hide() {
    if (_appearType == Appear::SetActive) gameObject().SetActive(false);
}

void RoomContent::OnOpen() {
    // The object is switched on first, so that the particles and the growth start on a visible
    // piece.
    Show();
    // This piece's children have just become payable, so the room has to choose its buttons again.
    if (Room* owner = _owner.Get()) owner->UpdateButtons();
    if (_appearType == Appear::SetActive) {
        if (engine::ParticleSystem* particle = _particle.Get()) particle->Play();
        if (engine::GameObject* model = _model.Get()) {
            // The growth ends at scale 1 on each axis whatever the model had before, so a model
            // needing another scale must carry it on a child or parent object.
            model->transform().SetLocalScale({0, 0, 0});
            engine::Tweens::Scale(*model, {1, 1, 1}, _appearDuration).SetEase(_appearCurve);
        }
    }
    InvokeCustomAppear(false);
}

void RoomContent::OnLoad() {
    if (!opened()) {
        Hide();
        // A custom piece (a door) loaded as closed looks closed, also after a reset.
        if (_appearType == Appear::Custom)
            if (CustomContentOpener* opener = _customOpener.Get()) opener->Close();
        return;
    }
    Show();
    InvokeCustomAppear(true);
}

// The opener is optional: the event is raised for a Custom piece even when none is set.
void RoomContent::InvokeCustomAppear(bool immediate) {
    if (_appearType != Appear::Custom) return;
    if (CustomContentOpener* opener = _customOpener.Get()) opener->Open(immediate);
    onCustomAppear.Invoke(immediate);
}

void ContentDoorOpener::Open(bool immediate) {
    if (_disableOnOpen.enabled)
        if (engine::GameObject* go = _disableOnOpen.value.Get()) go->SetActive(false);
    engine::Transform* target = _openTarget.Get();
    // The tween runs on the target's object, so without a target there is nothing to animate and
    // UpdateProgress returns at once.
    if (immediate || !target) {
        UpdateProgress(1);
    } else {
        engine::Ref<ContentDoorOpener> self(this);
        engine::Tweens::Value(target->gameObject(), 0, 1, _duration, [self](float p) {
            if (ContentDoorOpener* door = self.Get()) door->UpdateProgress(p);
        }).SetEase(_curve);
    }
    // A door that names itself as its child is skipped, as it would otherwise call itself without
    // end.
    if (_child.enabled)
        if (ContentDoorOpener* child = _child.value.Get(); child && child != this) child->Open(immediate);
}

void ContentDoorOpener::Close() {
    // A swing still running would overwrite the closed rotation on its next step, so it is
    // cancelled first.
    if (engine::Transform* target = _openTarget.Get()) engine::Tweens::Cancel(target->gameObject());
    if (_disableOnOpen.enabled)
        if (engine::GameObject* go = _disableOnOpen.value.Get()) go->SetActive(true);
    UpdateProgress(0);
    if (_child.enabled)
        if (ContentDoorOpener* child = _child.value.Get(); child && child != this) child->Close();
}

void ContentDoorOpener::UpdateProgress(float p) {
    engine::Transform* target = _openTarget.Get();
    if (!target) return;
    // Each axis is blended on its own: from 0 to 90 degrees, p = 0.5 gives 45. The angles are not
    // shortened, so 0 to 270 sweeps the long way round. p is not clamped here.
    const engine::Vector3 euler = _closedRotation + (_openedRotation - _closedRotation) * p;
    target->SetLocalRotation(engine::Quaternion::Euler(euler));
}

} // namespace Game::Scripts::Runtime::Rooms

namespace R = Game::Scripts::Runtime::Rooms;

// These numbers repeat the enum's values in the header and have to change together with them.
QUORVEL_ENUM(R::RoomContent::Appear, {{"SetActive", 0}, {"Custom", 1}});
QUORVEL_TYPE_NAMED(R::RoomContent, "RoomContent") {
    type.Base<R::OpenableContent>()
        .Field<&R::RoomContent::_appearType>("_appearType")
        .Field<&R::RoomContent::_particle>("_particle")
        .Field<&R::RoomContent::_model>("_model")
        .Field<&R::RoomContent::_appearDuration>("_appearDuration")
        .Field<&R::RoomContent::_appearCurve>("_appearCurve")
        .Field<&R::RoomContent::_customOpener>("_customOpener");
}
QUORVEL_TYPE_NAMED(R::CustomContentOpener, "CustomContentOpener") {
    type.Base<engine::Behaviour>();
}
QUORVEL_TYPE_NAMED(R::ContentDoorOpener, "ContentDoorOpener") {
    type.Base<R::CustomContentOpener>()
        .Field<&R::ContentDoorOpener::_openTarget>("_openTarget")
        .Field<&R::ContentDoorOpener::_duration>("_duration")
        .Field<&R::ContentDoorOpener::_curve>("_curve")
        .Field<&R::ContentDoorOpener::_closedRotation>("_closedRotation")
        .Field<&R::ContentDoorOpener::_openedRotation>("_openedRotation")
        .Field<&R::ContentDoorOpener::_disableOnOpen>("_disableOnOpen")
        .Field<&R::ContentDoorOpener::_child>("_child")
        .Field<&R::ContentDoorOpener::_debugProgress>("_debugProgress");
}
