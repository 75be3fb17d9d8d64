// A piece of a room (furniture, a lamp, a door): shown growing in when it opens, or opened by a
// custom opener (a door swinging); hidden again when loaded as closed.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "game/rooms/OpenableContent.h"

namespace engine {
class ParticleSystem;
}

namespace Game::Scripts::Runtime::Rooms {

class Room;
class CustomContentOpener;

class RoomContent : public OpenableContent {
public:
    enum class Appear { SetActive = 0, Custom = 1 };

    engine::Event<bool> onCustomAppear;

    void Init(Room& owner);
    void Show();
    void Hide();
    void InvokeCustomAppear(bool immediate);
    bool IsLocked() const override { return false; }
    void OnLoad() override;
    Room* Owner() const { return _owner.Get(); }

protected:
    void OnOpen() override;

private:
    QUORVEL_REFLECTED
    Appear _appearType = Appear::SetActive;
    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::GameObject> _model;
    float _appearDuration = 0.4f;
    engine::AnimationCurve _appearCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<CustomContentOpener> _customOpener;
    engine::Ref<Room> _owner;
};

// What opens a piece in its own way (a door). Closing it again is for loading a closed piece
// (after a reset), so nothing keeps looking open.
class CustomContentOpener : public engine::Behaviour {
public:
    virtual void Open(bool immediate) = 0;
    virtual void Close() = 0;
};

class ContentDoorOpener : public CustomContentOpener {
public:
    void Open(bool immediate) override;
    void Close() override;
    void UpdateProgress(float progress);

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Transform> _openTarget;
    float _duration = 0.6f;
    engine::AnimationCurve _curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 _closedRotation;
    engine::Vector3 _openedRotation{0, 90, 0};
    quorvel::Extensions::Optional<engine::Ref<engine::GameObject>> _disableOnOpen;
    quorvel::Extensions::Optional<engine::Ref<ContentDoorOpener>> _child;
    float _debugProgress = 0;
};

} // namespace Game::Scripts::Runtime::Rooms
