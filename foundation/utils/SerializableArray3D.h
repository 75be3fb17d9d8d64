// A 3-D grid of cells that content can hold, stored as nested lists (x, then y, then z). Every
// cell exists from construction, holding a default value; content whose size and lists disagree
// is a content error when it is read. Register it per cell type with
// QUORVEL_ARRAY3D(T, "Name") (which also registers its row records):
//
//     "_grid": {"m_size": {"x": 2, "y": 1, "z": 1}, "m_x": [{"m_y": [{"m_z": [1]}]}, {"m_y": [{"m_z":
//     [2]}]}]}
#pragma once

#include "engine/assets/ContentReader.h"
#include "engine/core/Reflection.h"
#include "foundation/utils/Vector3Int.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvel::Runtime {

// Defined next to the Vector3Int registration, so a program that registers a grid also loads it.
void LinkGridRecords();

template <typename T> class SerializableArray3D {
public:
    struct Y {
        std::vector<T> m_z;
    };
    struct X {
        std::vector<Y> m_y;
    };

    SerializableArray3D() = default;
    explicit SerializableArray3D(const Vector3Int& size) : SerializableArray3D(size.x, size.y, size.z) {}
    SerializableArray3D(int x, int y, int z) : m_size(x, y, z) {
        m_x.resize(static_cast<size_t>(std::max(x, 0)));
        for (X& column : m_x) {
            column.m_y.resize(static_cast<size_t>(std::max(y, 0)));
            for (Y& row : column.m_y)
                row.m_z.assign(static_cast<size_t>(std::max(z, 0)), T{});
        }
    }

    const Vector3Int& Size() const { return m_size; }
    // std::out_of_range outside the size, and where authored lists hold fewer cells than the size.
    T& operator()(int x, int y, int z) { return const_cast<T&>(std::as_const(*this)(x, y, z)); }
    const T& operator()(int x, int y, int z) const {
        if (!InRange(x, y, z)) throw std::out_of_range(Describe(x, y, z) + " is outside the grid");
        if (!HasCell(x, y, z))
            throw std::out_of_range(Describe(x, y, z) + ": the grid's lists are shorter than its size");
        return m_x[static_cast<size_t>(x)].m_y[static_cast<size_t>(y)].m_z[static_cast<size_t>(z)];
    }

    bool InRange(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < m_size.x && y < m_size.y && z < m_size.z;
    }
    bool InRange(const Vector3Int& at) const { return InRange(at.x, at.y, at.z); }

    // The cells that hold something, z outermost, then y, then x innermost.
    std::vector<T> GetItems() const {
        std::vector<T> items;
        for (int z = 0; z < m_size.z; ++z)
            for (int y = 0; y < m_size.y; ++y)
                for (int x = 0; x < m_size.x; ++x)
                    if (IsSet((*this)(x, y, z))) items.push_back((*this)(x, y, z));
        return items;
    }

    // The cell one step from `of` along `direction` (each component clamped to −1 … 1). False
    // with a default value outside the grid; otherwise the cell, and whether it holds something.
    bool TryGetNeighbour(const Vector3Int& of, const Vector3Int& direction, T& neighbour) const {
        Vector3Int at = of + Vector3Int(std::clamp(direction.x, -1, 1), std::clamp(direction.y, -1, 1),
                                        std::clamp(direction.z, -1, 1));
        if (!InRange(at)) {
            neighbour = T{};
            return false;
        }
        neighbour = (*this)(at.x, at.y, at.z);
        return IsSet(neighbour);
    }

    // Content sets the size and the lists apart. The first place where they disagree, as a JSON
    // pointer below the grid and the reason; an empty reason when every cell exists.
    std::pair<std::string, std::string> ShapeMismatch() const {
        if (m_size.x < 0 || m_size.y < 0 || m_size.z < 0)
            return {"/m_size", "a grid's size cannot be negative (" + SizeText() + ")"};
        auto differ = [&](std::size_t found, int wanted, const char* what) {
            return "holds " + std::to_string(found) + " " + what + " for a " + SizeText() + " grid, not " +
                   std::to_string(wanted);
        };
        if (m_x.size() != static_cast<std::size_t>(m_size.x))
            return {"/m_x", differ(m_x.size(), m_size.x, "columns")};
        for (std::size_t x = 0; x < m_x.size(); ++x) {
            const std::vector<Y>& rows = m_x[x].m_y;
            const std::string column = "/m_x/" + std::to_string(x);
            if (rows.size() != static_cast<std::size_t>(m_size.y))
                return {column + "/m_y", differ(rows.size(), m_size.y, "rows")};
            for (std::size_t y = 0; y < rows.size(); ++y) {
                if (rows[y].m_z.size() != static_cast<std::size_t>(m_size.z))
                    return {column + "/m_y/" + std::to_string(y) + "/m_z",
                            differ(rows[y].m_z.size(), m_size.z, "cells")};
            }
        }
        return {};
    }

    // Serialized as designed: the size and the nested lists.
    Vector3Int m_size;
    std::vector<X> m_x;

private:
    // Content sets the size and the lists apart; they may disagree.
    bool HasCell(int x, int y, int z) const {
        const auto ux = static_cast<size_t>(x), uy = static_cast<size_t>(y), uz = static_cast<size_t>(z);
        return ux < m_x.size() && uy < m_x[ux].m_y.size() && uz < m_x[ux].m_y[uy].m_z.size();
    }
    std::string SizeText() const {
        return std::to_string(m_size.x) + "x" + std::to_string(m_size.y) + "x" + std::to_string(m_size.z);
    }
    std::string Describe(int x, int y, int z) const {
        return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) +
               ") of a " + SizeText() + " grid";
    }
    // Handles and pointers can be empty; plain values always count.
    static bool IsSet(const T& cell) {
        if constexpr (std::is_pointer_v<T>)
            return cell != nullptr;
        else if constexpr (requires { cell.Empty(); })
            return !cell.Empty();
        else
            return true;
    }
};

} // namespace quorvel::Runtime

// Registers SerializableArray3D<T> and its row records for content; at file scope.
#define QUORVEL_ARRAY3D(T, NAME)                                                                             \
    QUORVEL_TYPE_NAMED(::quorvel::Runtime::SerializableArray3D<T>::Y, NAME ".Y") {                           \
        type.Field<&::quorvel::Runtime::SerializableArray3D<T>::Y::m_z>("m_z");                              \
    }                                                                                                        \
    QUORVEL_TYPE_NAMED(::quorvel::Runtime::SerializableArray3D<T>::X, NAME ".X") {                           \
        type.Field<&::quorvel::Runtime::SerializableArray3D<T>::X::m_y>("m_y");                              \
    }                                                                                                        \
    QUORVEL_TYPE_NAMED(::quorvel::Runtime::SerializableArray3D<T>, NAME) {                                   \
        ::quorvel::Runtime::LinkGridRecords();                                                               \
        ::engine::ContentReader::RegisterRecordCheck(                                                        \
            type, [](::engine::ContentReader& reader, const void* grid, const std::string& path) {           \
                auto [where, reason] =                                                                       \
                    static_cast<const ::quorvel::Runtime::SerializableArray3D<T>*>(grid)->ShapeMismatch();   \
                if (!reason.empty()) reader.Fail(path + where, reason);                                      \
            });                                                                                              \
        type.Field<&::quorvel::Runtime::SerializableArray3D<T>::m_size>("m_size")                            \
            .Field<&::quorvel::Runtime::SerializableArray3D<T>::m_x>("m_x");                                 \
    }
