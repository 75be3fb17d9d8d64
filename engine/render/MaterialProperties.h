// Named shader values (colours, floats, textures) kept in small lists: what a material carries
// beyond its main colour and texture, and what a property block overrides.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D;

struct MaterialProperties {
    template <typename T> struct Entry {
        std::string name;
        T value;
    };
    std::vector<Entry<Color>> colors;
    std::vector<Entry<float>> floats;
    std::vector<Entry<Ref<Texture2D>>> textures;

    template <typename T> static const T* Find(const std::vector<Entry<T>>& list, std::string_view name) {
        for (const auto& e : list)
            if (e.name == name) return &e.value;
        return nullptr;
    }
    template <typename T>
    static void Set(std::vector<Entry<T>>& list, std::string_view name, const T& value) {
        for (auto& e : list)
            if (e.name == name) {
                e.value = value;
                return;
            }
        list.push_back({std::string(name), value});
    }
    bool Empty() const { return colors.empty() && floats.empty() && textures.empty(); }
    void Clear() { colors.clear(), floats.clear(), textures.clear(); }
};

} // namespace engine
