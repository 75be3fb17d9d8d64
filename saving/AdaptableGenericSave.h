// The adaptable save of data objects: each entry binds one data object (coins, keys, the next level
// GUID) to one key of the file, with the value it takes when the file lacks that key.
#pragma once

#include "foundation/data/DataObject.h"
#include "saving/AdaptableSave.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::Runtime::Saving {

template <typename T> struct GenericEntry {
    SaveID key;
    T defaultValue{};
    engine::Ref<DataObject<T>> objectReference;
};

class AdaptableGenericSave : public AdaptableSave {
public:
    void LoadDefault() override;
    std::vector<Entry> Serialize() override;
    void Deserialize(const std::vector<Entry>& entries) override;

    std::vector<GenericEntry<float>>& Floats() { return _floats; }
    std::vector<GenericEntry<int32_t>>& Ints() { return _ints; }
    std::vector<GenericEntry<std::string>>& Strings() { return _strings; }
    std::vector<GenericEntry<bool>>& Bools() { return _bools; }

private:
    QUORVEL_REFLECTED
    template <typename F> void ForEachEntry(F&& visit);

    std::vector<GenericEntry<float>> _floats;
    std::vector<GenericEntry<int32_t>> _ints;
    std::vector<GenericEntry<std::string>> _strings;
    std::vector<GenericEntry<bool>> _bools;
};

} // namespace quorvel::Runtime::Saving
