/*
 * Carries one value between a GenericSave and the components of an object. Loading fetches the
 * value, then calls the target, the neighbouring components and the listeners; saving calls them
 * in the same order and hands the value over last. A callback may destroy this object, so the code
 * rechecks a reference to itself between the steps.
 */
#include "saving/MonoSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "saving/GenericSave.h"
#include "saving/SaveSystem.h"

#include <algorithm>

namespace quorvel::Runtime::Saving {

std::vector<std::string>& MonoSave::allMonoSaveGUIDs() {
    static std::vector<std::string> ids;
    return ids;
}

void MonoSave::Setup(SaveID id, GenericSave* save, MonoSaveable* target) {
    _saveId = std::move(id);
    _save = save;
    _target = target;
}

void MonoSave::Awake() {
    SaveSystem::onBeforeSave().Add(this, &MonoSave::SaveValues);
}
void MonoSave::OnDestroy() {
    SaveSystem::onBeforeSave().Remove(this, &MonoSave::SaveValues);
}

void MonoSave::OnEnable() {
    // An empty or already claimed identifier leaves _loaded false, so the next enable tries again.
    if (!_loaded) LoadValues();
}

void MonoSave::LoadValues() {
    const std::string& id = _saveId.ToString();
    auto& ids = allMonoSaveGUIDs();
    if (id.empty()) {
        engine::Log::Error(gameObject().Name() + " doesn't have SaveID, generate it with context menu", this);
        return;
    }
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        engine::Log::Error(
            gameObject().Name() + " have same GUID as other item, regenerate it with context menu", this);
        return;
    }
    ids.push_back(id);
    GenericSave* save = _save.Get();
    // On a miss _data comes back empty and the target is still called, so its Load must accept an
    // empty value.
    _successfulyLoaded = save && save->TryGetMonoSave(id, _data);
    engine::Ref<MonoSave> self(this);
    if (MonoSaveable* target = _target.Get()) target->Load(_data);
    for (IMonoSaveable* saveable : gameObject().GetComponents<IMonoSaveable>()) {
        if (!self) return;
        saveable->Load(*this);
    }
    if (!self) return;
    afterLoad.Invoke(self);
    _loaded = true;
}

void MonoSave::SaveValues() {
    engine::Ref<MonoSave> self(this);
    if (MonoSaveable* target = _target.Get()) _data = target->Save();
    for (IMonoSaveable* saveable : gameObject().GetComponents<IMonoSaveable>()) {
        if (!self) return;
        saveable->Save(*this);
    }
    if (!self) return;
    beforeSave.Invoke(self);
    if (!self) return;
    // Listeners of beforeSave can still call SetData, so the handover has to follow them.
    if (GenericSave* save = _save.Get()) save->SetMonoSave(*this);
}

} // namespace quorvel::Runtime::Saving
