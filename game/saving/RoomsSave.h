// The progress of every room's content, by content GUID. It holds no live state: the rooms save
// controller fills the view from the contents before a save and pours it back after a load.
#pragma once

#include "foundation/identity/IGUID.h"
#include "saving/AdaptableSave.h"

#include <cstdint>
#include <vector>

namespace Game::Scripts::Runtime::Saving {

// What the rooms save needs of a piece of room content.
class ISavedContent : public virtual quorvel::Runtime::IGUID {
public:
    virtual int CurrentProgress() const = 0;
    virtual void SetCurrentProgress(int progress) = 0;
    virtual void OnLoad() = 0;
};

class RoomsSave : public quorvel::Runtime::Saving::AdaptableSave {
public:
    struct OpenableContentSave : quorvel::Runtime::Saving::AdaptableClass {
        std::int32_t progress = 0;
    };

    RoomsSave() = default;

    void SaveDataFromContent(const std::vector<ISavedContent*>& contents);
    void LoadDataToContent(const std::vector<ISavedContent*>& contents) const;

    void LoadDefault() override { Deserialize({}); }
    std::vector<quorvel::Runtime::Saving::Entry> Serialize() override { return _runtimeData.ToSave(); }
    void Deserialize(const std::vector<quorvel::Runtime::Saving::Entry>& entries) override;
};

} // namespace Game::Scripts::Runtime::Saving
