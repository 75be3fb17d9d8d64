// Three integer coordinates: cells and sizes of grids.
#pragma once

namespace quorvel::Runtime {

struct Vector3Int {
    int x = 0, y = 0, z = 0;

    Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z) : x(x), y(y), z(z) {}
    constexpr Vector3Int operator+(const Vector3Int& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr bool operator==(const Vector3Int&) const = default;
};

} // namespace quorvel::Runtime
