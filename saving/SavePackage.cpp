#include "saving/SavePackage.h"

namespace quorvel::Runtime::Saving {

bool SavePackage::Register(SaveSystem& system) {
    bool all = SaveableBase::Register(system);
    for (auto& sub : _subSaves)
        if (sub) all = sub->Register(system) && all;
    return all;
}

void SavePackage::ForgetFile() {
    AdaptableSave::ForgetFile();
    for (auto& sub : _subSaves)
        if (sub) sub->ForgetFile();
}

void SavePackage::LoadDefault() {
    for (auto& sub : _subSaves)
        if (sub) sub->LoadDefault();
}

// After a package file is read every sub-save reports success, also one that fell back to defaults.
void SavePackage::SetLoadState(bool loaded) {
    SaveableBase::SetLoadState(loaded);
    for (auto& sub : _subSaves)
        if (sub) sub->SetLoadState(loaded);
}

std::vector<Entry> SavePackage::Serialize() {
    _runtimeData.Clear();
    for (auto& sub : _subSaves)
        if (sub) _runtimeData.Add(sub->Id(), sub->SerializeWithoutType());
    return _runtimeData.ToSave();
}

void SavePackage::Deserialize(const std::vector<Entry>& entries) {
    _file = entries;
    _runtimeData.FromSave(entries);
    for (auto& sub : _subSaves) {
        if (!sub) continue;
        if (const std::any* value = _runtimeData.Find(sub->Id()))
            sub->DeserializeWithoutType(*value);
        else
            sub->LoadDefault();
    }
}

} // namespace quorvel::Runtime::Saving
