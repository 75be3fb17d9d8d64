/*
 * Turns typed slots into one flat array and back by position alone. Serialize and Deserialize must
 * walk the groups in the same order, behind two counts for the groups whose size the asset does
 * not fix. The typed setters write into existing slots and never add one, while mono saves are
 * added or replaced by key.
 */
#include "saving/GenericSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "saving/MonoSave.h"
#include "saving/StoredValue.h"

#include <stdexcept>
#include <unordered_set>

namespace quorvel::Runtime::Saving {

// The 2 stands for the leading counts. With 3 floats, 1 int, no strings, 2 bools, 1 custom object
// and 2 mono saves the result is 2 + 3 + 1 + 0 + 2 + 1 + 2 = 11.
int GenericSave::Length() const {
    return static_cast<int>(2 + _floats.size() + _ints.size() + _strings.size() + _bools.size() +
                            _objects.size() + _monoSavesDictionary.size());
}

std::vector<std::any> GenericSave::Serialize() {
    std::vector<std::any> out;
    out.reserve(static_cast<size_t>(Length()));
    out.emplace_back(static_cast<int32_t>(_objects.size()));
    out.emplace_back(static_cast<int32_t>(_monoSavesDictionary.size()));
    for (auto& e : _floats)
        out.emplace_back(e.value.Value());
    for (auto& e : _ints)
        out.emplace_back(e.value.Value());
    for (auto& e : _strings)
        out.emplace_back(e.value.Value());
    for (auto& e : _bools)
        out.emplace_back(e.value.Value());
    for (auto& o : _objects)
        out.push_back(o);
    for (auto& [key, value] : _monoSavesDictionary)
        out.emplace_back(MonoSaveEntry{key, value});
    return out;
}

void GenericSave::Deserialize(const std::vector<std::any>& values) {
    _file = values;
    auto at = [&](size_t i) -> const std::any& {
        if (i >= values.size())
            throw SaveFileError("The save file of " + Id() + " is shorter than its layout");
        return values[i];
    };
    const int32_t objects = StoredValueAs<int32_t>(at(0), Id());
    const int32_t monos = StoredValueAs<int32_t>(at(1), Id());
    // A negative count would become a huge number in the casts to size_t below.
    if (objects < 0 || monos < 0) throw SaveFileError("The save file of " + Id() + " has negative counts");
    // The counts come from the file: check them against what it holds before making room.
    const size_t needed = 2 + _floats.size() + _ints.size() + _strings.size() + _bools.size() +
                          static_cast<size_t>(objects) + static_cast<size_t>(monos);
    // With 2 floats, 1 int and stored counts of 1 and 0, the layout needs 2 + 2 + 1 + 1 + 0 = 6
    // values. A file of 5 fails here before any slot changes; a longer one passes and its tail is
    // not read into slots.
    if (needed > values.size())
        throw SaveFileError("The save file of " + Id() + " is shorter than its layout");
    _objects.assign(static_cast<size_t>(objects), std::any());
    _monoSavesDictionary.clear();
    size_t i = 2;
    // The index runs on across the groups: with 2 floats and 1 int, the floats sit at 2 and 3 and
    // the int at 4.
    for (auto& e : _floats)
        e.value.SetValue(StoredValueAs<float>(at(i++), Id()));
    for (auto& e : _ints)
        e.value.SetValue(StoredValueAs<int32_t>(at(i++), Id()));
    for (auto& e : _strings)
        e.value.SetValue(StoredValueAs<std::string>(at(i++), Id()));
    for (auto& e : _bools)
        e.value.SetValue(StoredValueAs<bool>(at(i++), Id()));
    for (auto& o : _objects)
        o = at(i++);
    // A repeated key is refused because lookups stop at the first match, which would leave the
    // second value out of reach.
    std::unordered_set<std::string> keys;
    for (int32_t m = 0; m < monos; ++m) {
        // The pointer form of any_cast gives null for another type instead of throwing, so the
        // mismatch can be reported as a SaveFileError.
        const auto* entry = std::any_cast<MonoSaveEntry>(&at(i++));
        if (!entry)
            throw SaveFileError("The save file of " + Id() +
                                " holds something else where a mono save belongs");
        if (!keys.insert(entry->key).second)
            throw SaveFileError("An item with the same key has already been added: " + entry->key);
        _monoSavesDictionary.emplace_back(entry->key, entry->value);
    }
}

// Custom objects and mono saves have no declared defaults, so they are emptied; the typed slots
// stay and only take their default values.
void GenericSave::LoadDefault() {
    _objects.clear();
    _monoSavesDictionary.clear();
    auto reset = [](auto& entries) {
        // The test comes before the decrement, so 3 entries are visited as 2, 1, 0 and an empty
        // array is skipped without the unsigned index wrapping.
        for (size_t i = entries.size(); i-- > 0;)
            entries[i].value.SetValue(entries[i].defaultValue.Value());
    };
    reset(_floats);
    reset(_ints);
    reset(_strings);
    reset(_bools);
}

template <typename T>
bool GenericSave::Set(std::vector<GenericSaveEntry<T>>& entries, const T& v, int id, const char* arrayName) {
    if (id < 0 || static_cast<size_t>(id) >= entries.size()) {
        engine::Log::Error(std::string("Setter index for ") + arrayName + " array in " + Name() +
                               " object is out of range. Assign array capacity in the inspector",
                           this);
        return false;
    }
    entries[static_cast<size_t>(id)].value.SetValue(v);
    return true;
}

bool GenericSave::SetFloat(float f, int id) {
    return Set(_floats, f, id, "_floats");
}
bool GenericSave::SetInt(int32_t i, int id) {
    return Set(_ints, i, id, "_ints");
}
bool GenericSave::SetString(const std::string& s, int id) {
    return Set(_strings, s, id, "_strings");
}
bool GenericSave::SetBool(bool b, int id) {
    return Set(_bools, b, id, "_bools");
}

// A negative id becomes a huge size_t, so at() throws for it just as for an index past the end.
float GenericSave::GetFloat(int id) const {
    return _floats.at(static_cast<size_t>(id)).value.Value();
}
int32_t GenericSave::GetInt(int id) const {
    return _ints.at(static_cast<size_t>(id)).value.Value();
}
std::string GenericSave::GetString(int id) const {
    return _strings.at(static_cast<size_t>(id)).value.Value();
}
bool GenericSave::GetBool(int id) const {
    return _bools.at(static_cast<size_t>(id)).value.Value();
}

void GenericSave::SetMonoSave(MonoSave& monoSave) {
    const std::any& data = monoSave.Data();
    bool serializable = data.has_value();
    if (serializable) {
        try {
            // The graph is thrown away: building it only shows whether the value can be
            // serialized, so a bad one is turned away before it joins the array. An older value
            // under the same key then stays.
            SaveCore::Registry().ToGraph(data);
        } catch (const std::exception&) {
            serializable = false;
        }
    }
    if (!serializable) {
        engine::Log::Error("Data of " + monoSave.gameObject().Name() + " is not serializable", &monoSave);
        return;
    }
    const std::string& key = monoSave.GetSaveID().ToString();
    for (auto& [k, v] : _monoSavesDictionary)
        if (k == key) {
            // Replacing in place keeps the entry's position in the file.
            v = data;
            return;
        }
    _monoSavesDictionary.emplace_back(key, data);
}

bool GenericSave::TryGetMonoSave(const std::string& key, std::any& data) const {
    for (auto& [k, v] : _monoSavesDictionary)
        if (k == key) {
            data = v;
            return true;
        }
    // A miss empties the caller's value, so nothing from an earlier load is left in it.
    data.reset();
    return false;
}

} // namespace quorvel::Runtime::Saving
