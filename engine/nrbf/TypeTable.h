// A map keyed by C++ type for lookups on every value: hashing a type_index hashes the type's
// whole mangled name, so each entry is also found by its type_info's name pointer, which is one
// pointer hash. A type whose type_info another library duplicated still finds its entry by name.
#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>

namespace engine::nrbf {

template <class V> class TypeTable {
public:
    bool Emplace(std::type_index type, V value) {
        if (!_byName.emplace(type, value).second) return false;
        _byAddress.emplace(type.name(), value);
        return true;
    }
    bool Contains(std::type_index type) const { return Find(type) != nullptr; }
    const V* Find(std::type_index type) const {
        if (const auto fast = _byAddress.find(type.name()); fast != _byAddress.end()) return &fast->second;
        const auto found = _byName.find(type);
        return found == _byName.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<std::type_index, V> _byName;
    std::unordered_map<const char*, V, std::hash<const void*>> _byAddress;
};

} // namespace engine::nrbf
