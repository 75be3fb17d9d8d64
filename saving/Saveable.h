// A saveable whose file holds one value of SaveType; `File` is the value last written or read.
#pragma once

#include "saving/SaveSystem.h"
#include "saving/SaveableBase.h"

#include <any>
#include <typeinfo>

namespace quorvel::Runtime::Saving {

template <typename SaveType> class Saveable : public SaveableBase {
public:
    const SaveType& File() const { return _file; }

    virtual SaveType Serialize() { return _file; }
    virtual void Deserialize(const SaveType& value) { _file = value; }

    void DeserializeWithoutType(const std::any& value) override {
        const SaveType* typed = std::any_cast<SaveType>(&value);
        if (!typed)
            throw SaveFileError("Save file of " + Id() + " holds " + std::string(value.type().name()) +
                                ", not the value this saveable reads");
        Deserialize(*typed);
    }
    std::any SerializeWithoutType() override { return std::any(Serialize()); }

    bool Load() override {
        SaveSystem& system = *GetSaveSystem();
        ForgetFile();
        if (!system.SaveExists(Id())) {
            LoadDefault();
            SetLoadState(false);
            return SuccessfulyLoaded();
        }
        try {
            DeserializeWithoutType(system.LoadFile(Id()));
        } catch (...) {
            ForgetFile();
            throw;
        }
        SetLoadState(true);
        return SuccessfulyLoaded();
    }
    void ForgetFile() override { _file = SaveType{}; }
    void Save() override { GetSaveSystem()->SaveFile(SerializeWithoutType(), Id()); }

protected:
    Saveable() = default;
    SaveType _file{};
};

} // namespace quorvel::Runtime::Saving
