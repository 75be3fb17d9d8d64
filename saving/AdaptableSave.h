// A saveable whose file is an array of key/value entries. Readers look keys up by name, so entries
// can come and go between versions of the game without breaking older files.
#pragma once

#include "saving/Saveable.h"

#include <any>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel::Runtime::Saving {

// The key/value view of a file while it is read or built; keeps insertion order.
class RuntimeData {
public:
    void Clear() {
        _entries.clear();
        _index.clear();
    }
    // Throws SaveError on a key already present.
    void Add(const std::string& key, std::any value);
    const std::any* Find(const std::string& key) const;
    size_t Count() const { return _entries.size(); }
    std::vector<Entry> ToSave() const;
    // Empties the map, then adds every entry; a repeated key fails.
    void FromSave(const std::vector<Entry>& entries);

private:
    std::vector<std::pair<std::string, std::any>> _entries;
    // Key → position in _entries: files come with thousands of entries.
    std::unordered_map<std::string, size_t> _index;
};

class AdaptableSave : public Saveable<std::vector<Entry>> {
public:
    static constexpr int BINDING_FLAGS = 52;

    template <typename T> static bool IsValueDefault(const T& value) { return value == T{}; }
    void ForgetFile() override {
        Saveable::ForgetFile();
        _runtimeData.Clear();
    }

protected:
    AdaptableSave() = default;
    RuntimeData _runtimeData;
};

// Base of the records that adaptable saves store as values; AdaptableRecord declares their fields
// and the defaults that members a file lacks keep.
struct AdaptableClass {};

} // namespace quorvel::Runtime::Saving
