// Collection helpers over std::vector and std::array (nested vectors for the 2D and 3D forms):
// range tests, a random element, default filling, shifting, walking, Fisher–Yates shuffling and
// the enabled-values view of a list of Optional<T>. Random members share this family's generator.
#pragma once

#include "engine/platform/Random.h"
#include "foundation/extensions/OptionalEnumerator.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quorvel::Extensions {

class CollectionExt {
public:
    // Each index from 0 up to the length of its dimension.
    template <typename C> static bool InRange(const C& array, int index) {
        return index >= 0 && static_cast<size_t>(index) < array.size();
    }
    template <typename T> static bool InRange(const std::vector<std::vector<T>>& array, int x, int y) {
        return InRange(array, x) && InRange(array[x], y);
    }
    template <typename T>
    static bool InRange(const std::vector<std::vector<std::vector<T>>>& array, int x, int y, int z) {
        return InRange(array, x) && InRange(array[x], y) && InRange(array[x][y], z);
    }

    // A uniform element; std::out_of_range for an empty collection.
    template <typename C> static auto& GetRandom(C& list, engine::Random* generator = nullptr) {
        if (std::size(list) == 0) throw std::out_of_range("GetRandom of an empty collection");
        engine::Random& g = generator ? *generator : Generator();
        return list[static_cast<size_t>(g.Next(0, static_cast<int>(list.size())))];
    }

    // A fresh default-constructed element in every slot.
    template <typename C> static void FillDefault(C& array) {
        for (auto& slot : array)
            slot = typename C::value_type{};
    }
    template <typename T> static void FillDefault(std::vector<std::vector<T>>& array) {
        for (auto& row : array)
            FillDefault(row);
    }
    template <typename T> static void FillDefault(std::vector<std::vector<std::vector<T>>>& array) {
        for (auto& plane : array)
            FillDefault(plane);
    }
    // Appends `count` default-constructed elements.
    template <typename T> static void FillDefault(std::vector<T>& list, int count) {
        for (int i = 0; i < count; ++i)
            list.emplace_back();
    }

    // Elements move `by` places towards the start; the freed slots at the end are emptied.
    template <typename C> static void ShiftLeft(C& list, int by) {
        if (by <= 0) return;
        const size_t n = list.size(), shift = std::min(static_cast<size_t>(by), n);
        std::move(list.begin() + static_cast<std::ptrdiff_t>(shift), list.end(), list.begin());
        std::fill(list.end() - static_cast<std::ptrdiff_t>(shift), list.end(), typename C::value_type{});
    }
    // Elements move `by` places towards the end; the freed slots at the start are emptied.
    template <typename C> static void ShiftRight(C& list, int by) {
        if (by <= 0) return;
        const size_t n = list.size(), shift = std::min(static_cast<size_t>(by), n);
        std::move_backward(list.begin(), list.end() - static_cast<std::ptrdiff_t>(shift), list.end());
        std::fill(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(shift), typename C::value_type{});
    }

    template <typename C, typename F> static void ForEach(C& array, F&& action) {
        for (auto& e : array)
            action(e);
    }
    template <typename C, typename F> static void ForEachReversed(C& array, F&& action) {
        for (size_t i = array.size(); i-- > 0;)
            action(array[i]);
    }

    // Fisher–Yates: for k from the last index down to 1, swap element k with a uniform one of 0 … k.
    template <typename C> static void Shuffle(C& array) { Shuffle(array, Generator()); }
    template <typename C> static void Shuffle(C& array, engine::Random& generator) {
        using std::swap;
        for (size_t k = array.size(); k-- > 1;)
            swap(array[k], array[static_cast<size_t>(generator.Next(0, static_cast<int>(k) + 1))]);
    }

    template <typename C> static auto GetOptionalEnumerator(const C& sequence) {
        return OptionalEnumerator<typename C::const_iterator>(sequence.begin(), sequence.end());
    }

    static engine::Random& Generator();
};

} // namespace quorvel::Extensions
