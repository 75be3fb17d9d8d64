#include "saving/AdaptableSave.h"

namespace quorvel::Runtime::Saving {

void RuntimeData::Add(const std::string& key, std::any value) {
    if (Find(key)) throw SaveError("An entry with the key " + key + " has already been added.");
    _entries.emplace_back(key, std::move(value));
}

const std::any* RuntimeData::Find(const std::string& key) const {
    for (auto& [k, v] : _entries)
        if (k == key) return &v;
    return nullptr;
}

std::vector<Entry> RuntimeData::ToSave() const {
    std::vector<Entry> out;
    out.reserve(_entries.size());
    for (auto& [k, v] : _entries)
        out.push_back(Entry{k, v});
    return out;
}

void RuntimeData::FromSave(const std::vector<Entry>& entries) {
    _entries.clear();
    for (const Entry& e : entries)
        Add(e.key, e.value);
}

} // namespace quorvel::Runtime::Saving
