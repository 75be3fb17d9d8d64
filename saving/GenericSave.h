// A save whose file is one positional array: [custom object count, mono-save count, floats, ints,
// strings, bools, custom objects, mono-save entries]. The numbers of floats, ints, strings and bools
// are not stored; they come from the asset, so its arrays fix the file's layout.
#pragma once

#include "foundation/data/VariableRef.h"
#include "saving/Saveable.h"

#include <any>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::Runtime::Saving {

class MonoSave;

template <typename T> struct GenericSaveEntry {
    VariableRef<T> defaultValue;
    VariableRef<T> value;
};

struct MonoSaveEntry {
    std::string key;
    std::any value;
};

class GenericSave : public Saveable<std::vector<std::any>> {
public:
    int Length() const;
    std::vector<std::any> Serialize() override;
    void Deserialize(const std::vector<std::any>& values) override;
    void LoadDefault() override;

    bool SetFloat(float f, int id);
    bool SetInt(int32_t i, int id);
    bool SetString(const std::string& s, int id);
    bool SetBool(bool b, int id);
    // Throw std::out_of_range for an index outside the array.
    float GetFloat(int id) const;
    int32_t GetInt(int id) const;
    std::string GetString(int id) const;
    bool GetBool(int id) const;

    void SetMonoSave(MonoSave& monoSave);
    bool TryGetMonoSave(const std::string& key, std::any& data) const;

    std::vector<GenericSaveEntry<float>>& Floats() { return _floats; }
    std::vector<GenericSaveEntry<int32_t>>& Ints() { return _ints; }
    std::vector<GenericSaveEntry<std::string>>& Strings() { return _strings; }
    std::vector<GenericSaveEntry<bool>>& Bools() { return _bools; }
    std::vector<std::any>& Objects() { return _objects; }

private:
    QUORVEL_REFLECTED
    template <typename T>
    bool Set(std::vector<GenericSaveEntry<T>>& entries, const T& v, int id, const char* arrayName);

    std::vector<GenericSaveEntry<float>> _floats;
    std::vector<GenericSaveEntry<int32_t>> _ints;
    std::vector<GenericSaveEntry<std::string>> _strings;
    std::vector<GenericSaveEntry<bool>> _bools;
    std::vector<std::any> _objects;
    // Insertion-ordered, as the file lists them.
    std::vector<std::pair<std::string, std::any>> _monoSavesDictionary;
};

} // namespace quorvel::Runtime::Saving
