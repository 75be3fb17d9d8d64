// A data asset that owns one save file: it knows its identifier, hands the save system one value
// to write and takes one value back. The save system registers, loads and saves saveables without
// knowing what they hold.
#pragma once

#include "foundation/assets/NestedAsset.h"
#include "foundation/identity/SaveID.h"

#include <any>
#include <string>

namespace quorvel::Runtime::Saving {

class SaveSystem;

class SaveableBase : public NestedAsset {
public:
    const SaveID& GetSaveID() const { return _saveID; }
    const std::string& Id() const { return _saveID.ToString(); }
    bool SuccessfulyLoaded() const { return _successfulyLoaded; }
    SaveSystem* GetSaveSystem() const { return _saveSystem.Get(); }

    // Records the system and registers this saveable with it.
    virtual bool Register(SaveSystem& system);
    // Whether a file was read (false: defaults were applied).
    virtual bool Load() = 0;
    virtual void Save() = 0;
    virtual void LoadDefault() = 0;
    virtual void SetLoadState(bool loaded) { _successfulyLoaded = loaded; }
    virtual void DeserializeWithoutType(const std::any& value) = 0;
    virtual std::any SerializeWithoutType() = 0;
    // Drops what the last read left behind (the file value, the key/value view), so nothing later
    // reads from a file that was not loaded.
    virtual void ForgetFile() {}

    // For code and tests that make saveables without content.
    void SetSaveID(SaveID id) { _saveID = std::move(id); }

protected:
    SaveableBase() = default;

private:
    QUORVEL_REFLECTED
    SaveID _saveID;
    bool _successfulyLoaded = false;
    engine::Ref<SaveSystem> _saveSystem;
};

} // namespace quorvel::Runtime::Saving
