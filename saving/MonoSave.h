// Stores one value of a scene object in a GenericSave: read when the component is first enabled,
// handed to the save before every save pass. The value comes from a MonoSaveable target or is set
// with SetData.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "foundation/identity/SaveID.h"

#include <any>
#include <string>
#include <vector>

namespace quorvel::Runtime::Saving {

class GenericSave;

class MonoSave;

class MonoSaveable : public engine::Behaviour {
public:
    virtual std::any Save() = 0;
    virtual void Load(const std::any& data) = 0;
};

// A component beside a MonoSave that reads its value after it is loaded and writes it before each
// save pass, through the MonoSave itself (Data, SetData).
class IMonoSaveable {
public:
    virtual ~IMonoSaveable() = default;
    virtual void Load(MonoSave& from) = 0;
    virtual void Save(MonoSave& to) = 0;
};

// Marks an object whose MonoSave identifiers the editor tooling generates; nothing at run time.
class MonoGUIDGenerator : public engine::Behaviour {};

class MonoSave : public engine::Behaviour {
public:
    // Every identifier a MonoSave has loaded under, for the whole run.
    static std::vector<std::string>& allMonoSaveGUIDs();

    const std::any& Data() const { return _data; }
    void SetData(std::any data) { _data = std::move(data); }
    const SaveID& GetSaveID() const { return _saveId; }
    bool SuccessfulyLoaded() const { return _successfulyLoaded; }
    void SaveValues();

    // For code that builds one without content.
    void Setup(SaveID id, GenericSave* save, MonoSaveable* target = nullptr);

    engine::PersistentEvent<engine::Ref<MonoSave>> afterLoad;
    engine::PersistentEvent<engine::Ref<MonoSave>> beforeSave;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void LoadValues();

    SaveID _saveId;
    engine::Ref<GenericSave> _save;
    engine::Ref<MonoSaveable> _target;
    std::any _data;
    bool _loaded = false;
    bool _successfulyLoaded = false;
};

} // namespace quorvel::Runtime::Saving
