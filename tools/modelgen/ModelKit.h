// The shapes the model tool builds the game's models from: bevelled boxes, cylinders, lathed
// profiles, lofts through rings, extruded outlines, tori. A part is triangles with one material;
// parts are placed with Move/Turn/Stretch. Everything is a pure function of its arguments, so the
// same catalogue gives the same bytes on every run. Space is the model file's: Y up, front +Z.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace modelgen {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

struct Part {
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    int material = 0;

    uint32_t Add(const Vector3& pos, const Vector3& normal, const Vector2& t = {});
    // Orders the corners so the face points along its vertices' normals.
    void Tri(uint32_t a, uint32_t b, uint32_t c);
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { Tri(a, b, c), Tri(a, c, d); }
    void Append(const Part& other);
};

// A box of `size` whose edges are rounded by `bevel` (0: sharp), centred on the origin.
Part Box(const Vector3& size, float bevel = 0, int bevelSteps = 2);
// Along Y from -h/2 to h/2, with flat caps.
Part Cylinder(float radius, float height, int segments = 24);
// Revolves (radius, y) points about Y; a profile point with radius 0 closes the end.
// `smooth` false gives a faceted look (each ring band flat).
Part Lathe(const std::vector<Vector2>& profile, int segments = 24, bool smooth = true);
// Rings of equal size joined in order; caps close the first and last ring (convex rings).
Part Loft(const std::vector<std::vector<Vector3>>& rings, bool capStart, bool capEnd, bool smooth = false);
// An outline in XY (any simple polygon, either winding) extruded along Z, centred on z = 0.
Part Extrude(const std::vector<Vector2>& outline, float depth);
// Ring about Y of radius `major`, tube radius `minor`.
Part Torus(float major, float minor, int segments = 24, int sides = 12);
Part Sphere(float radius, int segments = 24, int rings = 12);

Part& Move(Part& part, const Vector3& by);
Part& Turn(Part& part, const Quaternion& q);
Part& Stretch(Part& part, const Vector3& by);
Part With(Part part, int material);

// A ring of `count` points of radius `r` about Y at height `y`, scaled by `sx`, `sz`.
std::vector<Vector3> Ring(int count, float r, float y, float sx = 1, float sz = 1, float phaseDegrees = 0);

} // namespace modelgen
