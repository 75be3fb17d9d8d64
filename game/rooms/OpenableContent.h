// A node of a room's content tree (the room itself, a piece of furniture, a lamp on it): it opens
// when the hammers paid into it reach its cost, and its children become payable once it is open.
// The node's save path joins the identifiers from its room down to it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "foundation/extensions/Optional.h"
#include "foundation/identity/SaveID.h"
#include "game/saving/RoomsSave.h"

#include <vector>

namespace Game::Scripts::Runtime::Rooms {

class RoomContent;

class IOpenableContent : public Saving::ISavedContent {
public:
    engine::Event<IOpenableContent*> onOpen;

    virtual float ProgressNormalized() const = 0;
    virtual int ProgressGoal() const = 0;
    // Opened after the addition.
    virtual bool AddToOpenProgress(int amount) = 0;
    virtual bool IsLocked() const = 0;
    virtual engine::Vector3 Position() const = 0;
    virtual std::vector<IOpenableContent*> GetAllContent() = 0;
    virtual IOpenableContent* GetRoot() = 0;
    virtual bool IsAllContentOpened() = 0;
    virtual engine::Component& AsComponent() = 0;
};

class OpenableContent : public engine::Behaviour, public IOpenableContent {
public:
    static constexpr int MAX_COST = 2147483647;

    float ProgressNormalized() const override {
        return static_cast<float>(_currentProgress) / static_cast<float>(_cost);
    }
    int ProgressGoal() const override { return _cost; }
    int CurrentProgress() const override { return _currentProgress; }
    void SetCurrentProgress(int progress) override { _currentProgress = progress; }
    bool AddToOpenProgress(int amount) override;
    engine::Vector3 Position() const override;
    IOpenableContent* GetRoot() override;
    bool IsAllContentOpened() override;
    std::string GetGUID() const override;
    std::vector<IOpenableContent*> GetAllContent() override;
    engine::Component& AsComponent() override { return *this; }

    void AssignParent(OpenableContent* parent);
    bool opened() const { return _currentProgress >= _cost; }
    void OnOpenInternal();
    std::vector<IOpenableContent*> GetReadyToOpenContent();
    const std::vector<engine::Ref<RoomContent>>& Children() const { return _content; }

    void OnAfterDeserialize() override;

protected:
    virtual void OnOpen() = 0;

    quorvel::Runtime::SaveID _saveId;
    int _cost = 1;
    engine::Ref<engine::Transform> _buttonPosition;
    int _currentProgress = 0;
    std::vector<engine::Ref<RoomContent>> _content;
    engine::Ref<OpenableContent> _parent;

    friend void RegisterOpenableContent(engine::TypeInfo& type);
};

void RegisterOpenableContent(engine::TypeInfo& type);

} // namespace Game::Scripts::Runtime::Rooms
