// The one place where the game's durable state meets the file system: a data-asset singleton that
// owns an ordered list of saveables, loads them all when it starts, writes them all on demand, on a
// timer and when the application is left, and maps each to one file:
//     <persistent data folder>/saves/<slot>/<identifier>.save
//
// Unlike a plain create-or-truncate writer, every file is replaced atomically (a crash leaves the old
// file or the new one), an unreadable file is set aside and its saveable starts from defaults while
// the others load, and one failing write does not stop the others (the failure is reported to the
// caller when the pass is done).
#pragma once

#include "foundation/extensions/Optional.h"
#include "foundation/singletons/SOSingleton.h"
#include "saving/SaveCore.h"
#include "saving/SaveError.h"

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

#include <any>
#include <map>
#include <string>
#include <vector>

namespace quorvel::Runtime {
template <typename... T> class EventObject;
}

namespace quorvel::Runtime::Saving {

class SaveableBase;
class SerializationBinderObject;
class AutoSaver;

enum class PathType : int { PersistentDataPath = 0 };

struct Path {
    static constexpr const char* SAVE_FOLDER = "/saves/";
    PathType _type = PathType::PersistentDataPath;
};

struct DirectorySettings {
    Path path;
    std::string extension = ".save";
    SerializationType serializationType = SerializationType::Binary;
};

struct SubFolder {
    std::string _name;
    std::string _oldName;
    SubFolder() = default;
    explicit SubFolder(std::string name) : _name(name), _oldName(std::move(name)) {}
    operator const std::string&() const { return _name; }
};

struct AutosavingSettings {
    Extensions::Optional<float> autosaveInterval{true, 120.0f};
    bool onApplicationQuit = true;
    bool onApplicationLooseFocus = false;
    bool onApplicationPause = false;
};

class SaveSystem : public SOSingleton<SaveSystem> {
public:
    static constexpr const char* DEFAULT_SUB_FOLDER_NAME = "save";
    // The game's saves take kilobytes (a thousand items, 66 KB): a file far past that is not one
    // of them, and reading it whole could take the memory the game runs in.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t(16) << 20;

    SaveSystem();

    bool Initialize() override;
    bool Destruct() override;

    void LoadAll();
    // Throws SaveError naming the saveables that could not be written, after trying every one.
    void SaveAll();
    // SaveAll for callers that carry on either way: false when a save failed (each one is logged).
    bool TrySaveAll();
    // Writes `data` as the file of `key` in the active slot (file errors propagate).
    void SaveFile(const std::any& data, const std::string& key);
    // Reads the file of `key`; an empty value when the system is disabled.
    std::any LoadFile(const std::string& key);
    bool AddSavedItem(SaveableBase& entry);
    bool ContainsSave(const std::string& key) const { return _allSaves.count(key) != 0; }
    bool SaveExists(const std::string& key) const;
    template <typename T> bool GetSavedItem(const std::string& key, T*& save) const {
        auto it = _allSaves.find(key);
        save = it == _allSaves.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
        return it != _allSaves.end();
    }

    std::string RootSavePath() const;
    std::string CurrentSavePath() const { return GetSubFolderPath(_currentSubFolderId); }
    int CurrentSubFolderId() const { return _currentSubFolderId; }
    // Throws std::out_of_range for an index outside the slots.
    std::string GetSubFolderPath(int id) const;
    std::string GetSubFolderPath(const std::string& name) const;
    std::string GetFilePath(const std::string& fileName) const;

    void DeleteCurrentSave();
    void DeleteAllSaves();
    void DeleteSavesAt(const std::string& path);
    // A slot name must be a plain folder name; others are refused with an error line.
    bool AddSubFolder(const std::string& name);
    bool AddSubFolder() { return AddSubFolder(SaveCore::GenerateUniqueName()); }
    void DeleteSubFolder(int id);
    void ChangeSubFolder(int id);
    bool CopySubFolder(int id);
    const std::vector<SubFolder>& SubFolders() const { return _subFolders; }

    static engine::Event<>& onBeforeSave();

    // Settings, for code that builds a system without content.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    void SetLogEvents(bool log) { _logEvents = log; }
    void SetSaves(std::vector<engine::Ref<SaveableBase>> saves) { _saves = std::move(saves); }
    void SetTriggers(std::vector<engine::Ref<EventObject<>>> save,
                     std::vector<engine::Ref<EventObject<>>> load) {
        _saveTriggers = std::move(save);
        _loadTriggers = std::move(load);
    }
    AutosavingSettings& Autosaving() { return _autosavingSettings; }
    DirectorySettings& Directory() { return _directorySettings; }
    AutoSaver* GetAutoSaver() const { return _autoSaver.Get(); }

private:
    mutable bool _warnedNoDataFolder = false;
    QUORVEL_REFLECTED
    // Moves an unreadable file aside under a name that says so; never deletes it.
    std::string KeepAside(const std::string& key);
    bool IsPlainName(const std::string& name) const;
    // Raising a save trigger must not stop the event's other listeners.
    void SaveFromTrigger() { TrySaveAll(); }

    bool _enabled = true;
    bool _logEvents = true;
    DirectorySettings _directorySettings;
    std::vector<SubFolder> _subFolders;
    int _currentSubFolderId = 0;
    AutosavingSettings _autosavingSettings;
    std::vector<engine::Ref<EventObject<>>> _saveTriggers;
    std::vector<engine::Ref<EventObject<>>> _loadTriggers;
    std::vector<engine::Ref<SaveableBase>> _saves;
    engine::Ref<SerializationBinderObject> _serializationBinder;
    std::map<std::string, engine::Ref<SaveableBase>> _allSaves;
    engine::Ref<AutoSaver> _autoSaver;
};

} // namespace quorvel::Runtime::Saving
