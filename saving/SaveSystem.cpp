#include "saving/SaveSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/FileStore.h"
#include "foundation/events/EventObject.h"
#include "saving/AutoSaver.h"
#include "saving/SaveableBase.h"
#include "saving/SerializationBinderObject.h"

#include <filesystem>
#include <stdexcept>

namespace quorvel::Runtime::Saving {

namespace {
engine::FileStore& Files() {
    return engine::FileStore::Current();
}
} // namespace

SaveSystem::SaveSystem() {
    _subFolders.emplace_back(DEFAULT_SUB_FOLDER_NAME);
}

engine::Event<>& SaveSystem::onBeforeSave() {
    static engine::Event<> event;
    return event;
}

bool SaveSystem::Initialize() {
    if (!SOSingleton<SaveSystem>::Initialize()) return false;
    _allSaves.clear();
    if (SerializationBinderObject* binder = _serializationBinder.Get())
        SaveCore::SetSerializationBinder(binder->Binder());
    for (auto& save : _saves) {
        if (!save) throw SaveError("A saveable of the save system '" + Name() + "' is missing");
        save->Register(*this);
    }
    if (engine::Engine::Exists() && engine::Application::IsPlaying()) {
        // Writes cut short by a crash leave their temporary files; nothing will ever finish them.
        if (Files().FolderExists(RootSavePath())) Files().RemoveStaleTemporaries(RootSavePath());
        LoadAll();
        engine::GameObject& go = engine::GameObject::Create("autosaver");
        AutoSaver& saver = go.AddComponent<AutoSaver>();
        saver.Initialize(_autosavingSettings);
        // The saver outlives scenes; it must not call into a system that is gone.
        saver.onBeforeAutoSave.Add([self = engine::Ref<SaveSystem>(this)] {
            if (self) self->TrySaveAll();
        });
        _autoSaver = &saver;
    }
    for (auto& trigger : _saveTriggers)
        if (trigger) trigger->BindEvent(this, &SaveSystem::SaveFromTrigger);
    for (auto& trigger : _loadTriggers)
        if (trigger) trigger->BindEvent(this, &SaveSystem::LoadAll);
    return true;
}

bool SaveSystem::Destruct() {
    if (!SOSingleton<SaveSystem>::Destruct()) return false;
    for (auto& trigger : _saveTriggers)
        if (trigger) trigger->UnbindEvent(this, &SaveSystem::SaveFromTrigger);
    for (auto& trigger : _loadTriggers)
        if (trigger) trigger->UnbindEvent(this, &SaveSystem::LoadAll);
    return true;
}

bool SaveSystem::IsPlainName(const std::string& name) const {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool SaveSystem::AddSavedItem(SaveableBase& entry) {
    const std::string& id = entry.Id();
    // Identifiers become file names: nothing may lead outside the save folder.
    if (!IsPlainName(id)) {
        engine::Log::Error(
            "The saveID '" + id + "' of " + entry.Name() +
                " is not a plain file name (empty, \"..\" or with a path separator); it is not registered",
            &entry);
        return false;
    }
    if (_allSaves.count(id)) {
        engine::Log::Error(
            "The saveID " + id + " of " + entry.Name() + " are already exists, it must be unique!", &entry);
        return false;
    }
    _allSaves[id] = engine::Ref<SaveableBase>(&entry);
    return true;
}

void SaveSystem::LoadAll() {
    if (!_enabled) return;
    std::string text = "Next Saves is loaded: ";
    for (auto& ref : _saves) {
        SaveableBase* save = ref.Get();
        if (!save) continue;
        bool found = false;
        try {
            found = save->Load();
        } catch (const SaveFileError& e) {
            // One unreadable file must not cost the others their values, nor itself its file. Any
            // other failure (a misconfigured saveable, a file that cannot be opened) ends the pass
            // and leaves every file where it is.
            std::string kept = KeepAside(save->Id());
            engine::Log::Error("Save file " + GetFilePath(save->Id()) + " cannot be read (" + e.what() +
                                   "); kept as " + kept + ", " + save->Id() + " starts from its defaults",
                               save);
            save->LoadDefault();
            save->SetLoadState(false);
            found = false;
        }
        text += "\n" + save->Id() + (found ? "" : " WITH DEFAULT VALUE");
    }
    if (_logEvents) engine::Log::Info(text);
}

void SaveSystem::SaveAll() {
    if (!_enabled) return;
    std::vector<std::string> failed;
    // A hook that throws must not cost the other files their write: what it would have stored
    // keeps its last value, and the caller still hears of it.
    try {
        onBeforeSave().Invoke();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("A before-save hook failed: ") + e.what());
        failed.push_back("a before-save hook");
    }
    std::string text = "Next Saves is saved: ";
    for (auto& ref : _saves) {
        SaveableBase* save = ref.Get();
        if (!save) continue;
        try {
            save->Save();
            text += "\n" + save->Id();
        } catch (const std::exception& e) {
            engine::Log::Error("Save " + save->Id() + " could not be written: " + e.what(), save);
            failed.push_back(save->Id());
        }
    }
    if (_logEvents) engine::Log::Info(text);
    if (!failed.empty()) {
        std::string ids;
        for (auto& id : failed)
            ids += (ids.empty() ? "" : ", ") + id;
        throw SaveError("Saving failed for " + ids);
    }
}

bool SaveSystem::TrySaveAll() {
    try {
        SaveAll();
        return true;
    } catch (const SaveError&) {
        return false; // SaveAll has logged each save that failed
    }
}

void SaveSystem::SaveFile(const std::any& data, const std::string& key) {
    if (!_enabled) return;
    if (!_allSaves.count(key))
        engine::Log::Warning("Save with key " + key +
                             " is saved explicitly, and not contained in SaveSystem Saves list");
    if (!IsPlainName(key)) throw SaveError("Save key '" + key + "' is not a plain file name");
    std::vector<std::uint8_t> bytes = SaveCore::Serialize(_directorySettings.serializationType, data);
    SaveCore::CreateFolder(CurrentSavePath());
    Files().WriteAtomically(GetFilePath(key), bytes);
}

std::any SaveSystem::LoadFile(const std::string& key) {
    if (!_enabled) return {};
    if (!IsPlainName(key)) throw SaveError("Save key '" + key + "' is not a plain file name");
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Files().ReadAll(GetFilePath(key), MAX_FILE_BYTES);
    } catch (const engine::FileTooLarge& e) {
        throw SaveFileError(e.what()); // not one of ours: set aside like any unreadable file
    }
    return SaveCore::Deserialize(_directorySettings.serializationType, bytes);
}

bool SaveSystem::SaveExists(const std::string& key) const {
    return IsPlainName(key) && Files().FileExists(GetFilePath(key));
}

std::string SaveSystem::KeepAside(const std::string& key) {
    std::string path = GetFilePath(key);
    std::string aside = path + SaveCore::UNREADABLE_SUFFIX;
    for (int n = 2; Files().FileExists(aside); ++n)
        aside = path + SaveCore::UNREADABLE_SUFFIX + "-" + std::to_string(n);
    try {
        Files().Move(path, aside);
    } catch (const std::exception&) {
        return path; // could not move it: it stays where it is, still untouched
    }
    return aside;
}

std::string SaveSystem::RootSavePath() const {
    if (_directorySettings.path._type != PathType::PersistentDataPath) throw SaveError("Save path not found");
    std::string root = engine::Application::PersistentDataPath();
    if (root.empty()) {
        // Without a data folder the saves stay beside the program, never at the filesystem's root.
        if (!_warnedNoDataFolder)
            engine::Log::Warning("No persistent data folder is set; saves go to the current folder.");
        _warnedNoDataFolder = true;
        root = ".";
    }
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root == "/") root.clear();
    return root + Path::SAVE_FOLDER;
}

std::string SaveSystem::GetSubFolderPath(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= _subFolders.size())
        throw std::out_of_range("Save slot " + std::to_string(id) + " is out of range");
    const std::string& name = _subFolders[static_cast<size_t>(id)]._name;
    return RootSavePath() + name + (!name.empty() && name.back() == '/' ? "" : "/");
}

std::string SaveSystem::GetSubFolderPath(const std::string& name) const {
    return RootSavePath() + name + (!name.empty() && name.back() == '/' ? "" : "/");
}

std::string SaveSystem::GetFilePath(const std::string& fileName) const {
    return CurrentSavePath() + fileName + _directorySettings.extension;
}

void SaveSystem::DeleteSavesAt(const std::string& path) {
    if (!Files().FolderExists(path)) return;
    if (_logEvents) {
        std::string text = "Next save files was deleted:";
        for (const std::string& file : Files().ListFiles(path, true))
            text += "\n" + file;
        engine::Log::Info(text);
    }
    Files().DeleteFolder(path);
}

void SaveSystem::DeleteCurrentSave() {
    DeleteSavesAt(CurrentSavePath());
}
void SaveSystem::DeleteAllSaves() {
    DeleteSavesAt(RootSavePath());
}

bool SaveSystem::AddSubFolder(const std::string& name) {
    std::string bare = name;
    if (!bare.empty() && bare.back() == '/') bare.pop_back();
    if (!IsPlainName(bare)) {
        engine::Log::Error("Save slot name '" + name + "' is not a plain folder name; no slot was added",
                           this);
        return false;
    }
    _subFolders.emplace_back(name);
    return true;
}

void SaveSystem::ChangeSubFolder(int id) {
    int last = static_cast<int>(_subFolders.size()) - 1;
    _currentSubFolderId = id < 0 ? 0 : (id > last ? std::max(last, 0) : id);
    if (engine::Engine::Exists() && engine::Application::IsPlaying()) LoadAll();
}

void SaveSystem::DeleteSubFolder(int id) {
    DeleteSavesAt(GetSubFolderPath(id));
    _subFolders.erase(_subFolders.begin() + id);
    ChangeSubFolder(_currentSubFolderId);
}

bool SaveSystem::CopySubFolder(int id) {
    std::string from = GetSubFolderPath(id);
    AddSubFolder();
    if (!Files().FolderExists(from)) return false;
    SaveCore::CopyFolderWithFiles(from, GetSubFolderPath(static_cast<int>(_subFolders.size()) - 1));
    return true;
}

} // namespace quorvel::Runtime::Saving
