/*
 * Keeps key/value entries in insertion order beside an index from key to position. The two must
 * grow and clear together: the index takes the current size as the position, then the entry is
 * appended there, so the third entry gets 2.
 */
#include "saving/AdaptableSave.h"

namespace quorvel::Runtime::Saving {

void RuntimeData::Add(const std::string& key, std::any value) {
    if (!_index.emplace(key, _entries.size()).second)
        throw SaveError("An entry with the key " + key + " has already been added.");
    _entries.emplace_back(key, std::move(value));
}

const std::any* RuntimeData::Find(const std::string& key) const {
    const auto found = _index.find(key);
    return found == _index.end() ? nullptr : &_entries[found->second].second;
}

std::vector<Entry> RuntimeData::ToSave() const {
    std::vector<Entry> out;
    out.reserve(_entries.size());
    for (auto& [k, v] : _entries)
        out.push_back(Entry{k, v});
    return out;
}

void RuntimeData::FromSave(const std::vector<Entry>& entries) {
    Clear();
    _entries.reserve(entries.size());
    for (const Entry& e : entries) {
        if (!_index.emplace(e.key, _entries.size()).second) {
            // Clearing before the throw leaves an empty map, not the entries read ahead of the
            // repeated key.
            Clear();
            throw SaveFileError("An entry with the key " + e.key + " has already been added.");
        }
        _entries.emplace_back(e.key, e.value);
    }
}

} // namespace quorvel::Runtime::Saving
