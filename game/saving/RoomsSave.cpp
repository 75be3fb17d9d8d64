/*
 * Copies progress between room contents and records keyed by GUID, with _runtimeData as the stop
 * in between. Contents are filled only when LoadDataToContent is called, after Deserialize.
 */
#include "game/saving/RoomsSave.h"

#include "saving/StoredValue.h"

namespace Game::Scripts::Runtime::Saving {

using quorvel::Runtime::Saving::Entry;

void RoomsSave::SaveDataFromContent(const std::vector<ISavedContent*>& contents) {
    _runtimeData.Clear();
    for (ISavedContent* content : contents)
        _runtimeData.Add(content->GetGUID(), OpenableContentSave{{}, content->CurrentProgress()});
}

void RoomsSave::LoadDataToContent(const std::vector<ISavedContent*>& contents) const {
    for (ISavedContent* content : contents) {
        const std::any* stored = _runtimeData.Find(content->GetGUID());
        const OpenableContentSave record =
            stored ? std::any_cast<const OpenableContentSave&>(*stored) : OpenableContentSave{};
        // Content without a record is set back to 0 instead of keeping its old progress. OnLoad
        // follows, so it already sees the restored value.
        content->SetCurrentProgress(record.progress);
        content->OnLoad();
    }
}

void RoomsSave::Deserialize(const std::vector<Entry>& entries) {
    // A value of another kind fails the load here, not later in the rooms screen.
    for (const Entry& e : entries)
        quorvel::Runtime::Saving::StoredValueAs<OpenableContentSave>(e.value, e.key);
    _runtimeData.FromSave(entries);
    _file = entries;
}

} // namespace Game::Scripts::Runtime::Saving
