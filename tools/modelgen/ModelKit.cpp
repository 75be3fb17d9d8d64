/*
 * Turns shape parameters into indexed triangles with normals. The builders add vertices through
 * Part::Add, then name corners by the returned indices or by row arithmetic; Part::Tri drops empty
 * faces and sets the winding from the vertex normals. So normals must be right before a face is
 * added, while a builder may list the corners of a quad in either direction. Cylinder and Sphere
 * only prepare a profile for Lathe, and Extrude fills its two faces with Triangulate. Move, Turn
 * and Stretch edit the vertices of a finished part in place and leave its indices alone.
 */
#include "ModelKit.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

constexpr float PI = 3.14159265358979f;

// A vector too short to have a direction gives zero instead of a division by almost nothing.
Vector3 Normalized(const Vector3& v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return m > 1e-9f ? Vector3{v.x / m, v.y / m, v.z / m} : Vector3::Zero();
}

// The plain average of the points, so the ring must not be empty.
Vector3 Centroid(const std::vector<Vector3>& ring) {
    Vector3 c = Vector3::Zero();
    for (const auto& p : ring)
        c += p;
    return c / float(ring.size());
}

// Ear clipping; the outline is small, so the quadratic walk is fine.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& poly) {
    // Expects the outline counter-clockwise, which Extrude ensures. `left` holds the vertices not
    // yet cut off; each pass removes one ear or ends the loop. For the square (0,0), (1,0), (1,1),
    // (0,1) the first ear is 3, 0, 1 and the remaining 1, 2, 3 becomes the second triangle.
    std::vector<uint32_t> out, left;
    for (uint32_t i = 0; i < poly.size(); ++i)
        left.push_back(i);
    // Twice the signed area of a, b, c: positive when the path turns left.
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    auto inside = [&](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
        // Points on an edge count as inside, so a vertex that merely touches the candidate ear
        // blocks it.
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    size_t guard = 0;
    while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i],
                     c = left[(i + 1) % left.size()];
            // A reflex or straight corner cannot be an ear.
            if (cross(poly[a], poly[b], poly[c]) <= 0) continue;
            bool ear = true;
            for (uint32_t o : left)
                if (o != a && o != b && o != c && inside(poly[o], poly[a], poly[b], poly[c])) ear = false;
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + long(i));
            clipped = true;
            break;
        }
        // No corner could be cut, as can happen when the outline crosses itself: keep the
        // triangles found so far.
        if (!clipped) break;
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

} // namespace

uint32_t Part::Add(const Vector3& pos, const Vector3& normal, const Vector2& t) {
    p.push_back(pos), n.push_back(normal), uv.push_back(t);
    return uint32_t(p.size() - 1);
}

void Part::Tri(uint32_t a, uint32_t b, uint32_t c) {
    // The length of this vector is twice the triangle's area, so the limit on its square stands
    // for a doubled area of about 1e-7.
    Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
    if (face.SqrMagnitude() < 1e-14f) return; // a pole or a seam: no area, nothing to draw
    // The sum of the normals serves as their average, since only the sign matters here. Swapping
    // two corners reverses the winding.
    if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
}

void Part::Append(const Part& other) {
    // Read before the insert, so the other part's indices land behind the vertices already here:
    // with 4 vertices present, its index 2 becomes 6. This part keeps its own material.
    uint32_t base = uint32_t(p.size());
    p.insert(p.end(), other.p.begin(), other.p.end());
    n.insert(n.end(), other.n.begin(), other.n.end());
    uv.insert(uv.end(), other.uv.begin(), other.uv.end());
    for (uint32_t i : other.idx)
        idx.push_back(base + i);
}

Part Box(const Vector3& size, float bevel, int bevelSteps) {
    Part part;
    Vector3 h = size * 0.5f;
    // Staying below the smallest half size leaves an inner box with some extent on each axis,
    // which the rounding below measures from.
    bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.95f);
    // Grid lines along one axis, dense in the two bevel zones and absent between them. For half 1,
    // bevel 0.2 and 2 steps: -1, -0.941, -0.8, then mirrored 0.8, 0.941, 1.
    auto coords = [&](float half) {
        std::vector<float> c{-half};
        if (bevel > 0) {
            for (int k = 1; k < bevelSteps; ++k)
                c.push_back(-half + bevel * (1 - std::cos(0.5f * PI * float(k) / float(bevelSteps))));
            c.push_back(-half + bevel);
            // The start index is taken once, before the list grows, so just the first half is
            // mirrored.
            for (int k = int(c.size()) - 1; k >= 0; --k)
                c.push_back(-c[size_t(k)]);
        } else {
            c.push_back(half);
        }
        return c;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // The other two axes in cyclic order. Each face has its own vertices, so sharp boxes
            // keep a separate normal per face.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<float> cu = coords(h[u]), cv = coords(h[v]);
            uint32_t base = uint32_t(part.p.size());
            for (float a : cu)
                for (float b : cv) {
                    Vector3 q;
                    q[axis] = sign * h[axis], q[u] = a, q[v] = b;
                    // `inner` is the nearest point of the box shrunk by the bevel; the vertex is
                    // pushed out from it by exactly the bevel. With half size 1 and bevel 0.2, the
                    // edge point (1, 1, 0) has inner (0.8, 0.8, 0) and moves to about (0.941,
                    // 0.941, 0), while (1, 0, 0) stays put. Two faces compute the same result
                    // along a common edge, so no gap opens.
                    Vector3 inner, nrm;
                    for (int k = 0; k < 3; ++k)
                        inner[k] = std::clamp(q[k], -h[k] + bevel, h[k] - bevel);
                    nrm = bevel > 0 ? Normalized(q - inner) : Vector3::Zero();
                    // Without a bevel q and inner coincide and give no direction, so the face's
                    // own axis is used.
                    if (bevel <= 0) nrm[axis] = sign;
                    part.Add(bevel > 0 ? inner + nrm * bevel : q, nrm,
                             {(a / h[u] + 1) * 0.5f, (b / h[v] + 1) * 0.5f});
                }
            uint32_t rows = uint32_t(cv.size());
            for (uint32_t i = 0; i + 1 < cu.size(); ++i)
                for (uint32_t j = 0; j + 1 < rows; ++j) {
                    // Vertices were added row by row along v, so the neighbour in u is `rows`
                    // further on.
                    uint32_t a = base + i * rows + j;
                    part.Quad(a, a + rows, a + rows + 1, a + 1);
                }
        }
    return part;
}

Part Cylinder(float radius, float height, int segments) {
    // Both rim points are given twice: the empty segment between the copies makes Lathe keep cap
    // and wall normals apart.
    Part part = Lathe({{0, -height / 2},
                       {radius, -height / 2},
                       {radius, -height / 2},
                       {radius, height / 2},
                       {radius, height / 2},
                       {0, height / 2}},
                      segments, true);
    return part;
}

Part Lathe(const std::vector<Vector2>& profile, int segments, bool smooth) {
    Part part;
    size_t count = profile.size();
    if (count < 2) return part;
    // Outward normal of each profile segment (profile runs bottom to top); zero where two points
    // repeat, which makes a crease.
    std::vector<Vector2> seg(count - 1);
    for (size_t i = 0; i + 1 < count; ++i) {
        Vector2 d = profile[i + 1] - profile[i];
        float m = std::sqrt(d.x * d.x + d.y * d.y);
        // The segment turned a quarter to its right. A wall going up, d = (0, h), gives (1, 0),
        // away from the axis; a bottom cap going outward, d = (r, 0), gives (0, -1).
        seg[i] = m > 1e-7f ? Vector2{d.y / m, -d.x / m} : Vector2{0, 0};
    }
    auto around = [&](float r, float y, int j) {
        float a = 2 * PI * float(j) / float(segments);
        return Vector3{r * std::cos(a), y, r * std::sin(a)};
    };
    auto radial = [&](Vector2 n2, int j) {
        float a = 2 * PI * float(j) / float(segments);
        return Normalized({n2.x * std::cos(a), n2.y, n2.x * std::sin(a)});
    };
    if (smooth) {
        std::vector<uint32_t> start(count);
        for (size_t i = 0; i < count; ++i) {
            // The sum of both neighbouring segment normals, normalized later in radial. An end
            // point has one neighbour, and at a repeated point the empty segment adds nothing, so
            // each copy takes the normal of its own side.
            Vector2 n2 = (i > 0 ? seg[i - 1] : Vector2{0, 0}) + (i + 1 < count ? seg[i] : Vector2{0, 0});
            start[i] = uint32_t(part.p.size());
            // One column more than there are segments: the last repeats the first position with u
            // = 1, so the texture does not run backwards across the seam.
            for (int j = 0; j <= segments; ++j)
                part.Add(around(profile[i].x, profile[i].y, j), radial(n2, j),
                         {float(j) / float(segments), float(i) / float(count - 1)});
        }
        for (size_t i = 0; i + 1 < count; ++i) {
            // An empty segment only separates normals and has no surface. Where a radius is 0, one
            // triangle of each quad collapses and Tri drops it.
            if (seg[i].x == 0 && seg[i].y == 0) continue;
            for (int j = 0; j < segments; ++j) {
                uint32_t a = start[i] + uint32_t(j), b = start[i + 1] + uint32_t(j);
                part.Quad(a, b, b + 1, a + 1);
            }
        }
    } else {
        for (size_t i = 0; i + 1 < count; ++i) {
            if (seg[i].x == 0 && seg[i].y == 0) continue;
            for (int j = 0; j < segments; ++j) {
                // The directions at both edges of the facet add up to its middle. The four corners
                // get this one normal and are not shared, which keeps the facet flat.
                Vector3 nn = radial(seg[i], j) + radial(seg[i], j + 1);
                nn = Normalized(nn);
                uint32_t a = part.Add(around(profile[i].x, profile[i].y, j), nn);
                uint32_t b = part.Add(around(profile[i + 1].x, profile[i + 1].y, j), nn);
                uint32_t c = part.Add(around(profile[i + 1].x, profile[i + 1].y, j + 1), nn);
                uint32_t d = part.Add(around(profile[i].x, profile[i].y, j + 1), nn);
                part.Quad(a, b, c, d);
            }
        }
    }
    return part;
}

Part Loft(const std::vector<std::vector<Vector3>>& rings, bool capStart, bool capEnd, bool smooth) {
    Part part;
    if (rings.size() < 2) return part;
    // The first ring sets the point count, and the others are indexed by it, so they must not be
    // shorter.
    size_t k = rings[0].size();
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto &A = rings[r], &B = rings[r + 1];
        Vector3 axis = (Centroid(A) + Centroid(B)) * 0.5f;
        for (size_t i = 0; i < k; ++i) {
            size_t j = (i + 1) % k;
            Vector3 centre = (A[i] + A[j] + B[i] + B[j]) * 0.25f;
            // The cross product of the quad's diagonals also works when its four corners are not
            // in one plane. Its sign depends on the ring direction, so it is turned away from the
            // line between the ring centres.
            Vector3 nn = Normalized(Vector3::Cross(B[j] - A[i], B[i] - A[j]));
            if (Vector3::Dot(nn, centre - axis) < 0) nn = nn * -1.0f;
            if (smooth) {
                // Smooth normals point from the ring's own centre to the vertex, so neighbouring
                // quads agree although they share no vertices.
                auto vn = [&](const std::vector<Vector3>& ring, size_t at) {
                    return Normalized(ring[at] - Centroid(ring));
                };
                uint32_t a = part.Add(A[i], vn(A, i)), b = part.Add(B[i], vn(B, i)),
                         c = part.Add(B[j], vn(B, j)), d = part.Add(A[j], vn(A, j));
                part.Quad(a, b, c, d);
            } else {
                uint32_t a = part.Add(A[i], nn), b = part.Add(B[i], nn), c = part.Add(B[j], nn),
                         d = part.Add(A[j], nn);
                part.Quad(a, b, c, d);
            }
        }
    }
    auto cap = [&](const std::vector<Vector3>& ring, const std::vector<Vector3>& next) {
        // The cap faces away from the neighbouring ring. The ring points are added again because
        // the cap needs its own flat normal.
        Vector3 c = Centroid(ring), out = Normalized(c - Centroid(next));
        uint32_t centre = part.Add(c, out);
        uint32_t first = uint32_t(part.p.size());
        for (const auto& q : ring)
            part.Add(q, out);
        for (uint32_t i = 0; i < k; ++i)
            part.Tri(centre, first + i, first + (i + 1) % uint32_t(k));
    };
    if (capStart) cap(rings.front(), rings[1]);
    if (capEnd) cap(rings.back(), rings[rings.size() - 2]);
    return part;
}

Part Extrude(const std::vector<Vector2>& given, float depth) {
    Part part;
    std::vector<Vector2> outline = given;
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area, negative for a clockwise outline: (0,0), (0,1), (1,1),
    // (1,0) gives -2 and is reversed. Triangulate and the side normals below both rely on
    // counter-clockwise order.
    if (area < 0) std::reverse(outline.begin(), outline.end());
    std::vector<uint32_t> tris = Triangulate(outline);
    for (float side : {-1.0f, 1.0f}) {
        uint32_t base = uint32_t(part.p.size());
        for (const auto& q : outline)
            part.Add({q.x, q.y, side * depth / 2}, {0, 0, side}, {q.x, q.y});
        // One triangle list serves both faces, since Tri turns each to match its normal.
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            part.Tri(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // To the right of an edge is outside in counter-clockwise order: (0,0) to (1,0) gives (0,
        // -1).
        Vector3 nn = Normalized({b.y - a.y, -(b.x - a.x), 0});
        uint32_t q0 = part.Add({a.x, a.y, -depth / 2}, nn), q1 = part.Add({b.x, b.y, -depth / 2}, nn),
                 q2 = part.Add({b.x, b.y, depth / 2}, nn), q3 = part.Add({a.x, a.y, depth / 2}, nn);
        part.Quad(q0, q1, q2, q3);
    }
    return part;
}

Part Torus(float major, float minor, int segments, int sides) {
    Part part;
    for (int i = 0; i <= segments; ++i) {
        float u = 2 * PI * float(i) / float(segments);
        for (int j = 0; j <= sides; ++j) {
            float v = 2 * PI * float(j) / float(sides);
            Vector3 nn{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            float r = major + minor * std::cos(v);
            part.Add({r * std::cos(u), minor * std::sin(v), r * std::sin(u)}, nn,
                     {float(i) / float(segments), float(j) / float(sides)});
        }
    }
    // Both loops above run one step past the full turn to repeat the seam with its own uv, so a
    // row has sides + 1 vertices.
    uint32_t row = uint32_t(sides + 1);
    for (uint32_t i = 0; i < uint32_t(segments); ++i)
        for (uint32_t j = 0; j < uint32_t(sides); ++j) {
            uint32_t a = i * row + j;
            part.Quad(a, a + row, a + row + 1, a + 1);
        }
    return part;
}

Part Sphere(float radius, int segments, int rings) {
    std::vector<Vector2> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = -PI / 2 + PI * float(i) / float(rings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    // The cosine of a rounded quarter turn is not exactly 0; setting it closes the poles and lets
    // Tri discard the empty triangles there.
    profile.front().x = profile.back().x = 0;
    return Lathe(profile, segments, true);
}

Part& Move(Part& part, const Vector3& by) {
    for (auto& q : part.p)
        q += by;
    return part;
}

// Turns about the origin, so a part moved first swings around it instead of spinning in place.
Part& Turn(Part& part, const Quaternion& q) {
    for (auto& v : part.p)
        v = q * v;
    for (auto& v : part.n)
        v = q * v;
    return part;
}

Part& Stretch(Part& part, const Vector3& by) {
    for (auto& v : part.p)
        v = Vector3::Scale(v, by);
    // Dividing by the factors keeps normals perpendicular to the stretched surface. With by = (2,
    // 1, 1), the normal (0.707, 0.707, 0) becomes about (0.447, 0.894, 0). No factor may be 0, and
    // they should be positive, because the indices keep their order.
    for (auto& v : part.n)
        v = Normalized({v.x / by.x, v.y / by.y, v.z / by.z});
    return part;
}

// Takes its own copy, so the caller's part keeps its material.
Part With(Part part, int material) {
    part.material = material;
    return part;
}

std::vector<Vector3> Ring(int count, float r, float y, float sx, float sz, float phaseDegrees) {
    std::vector<Vector3> ring;
    // Starts at +X and turns towards +Z; 4 points with r = 1 give (1, y, 0), (0, y, 1), (-1, y,
    // 0), (0, y, -1). The first point is not repeated at the end, since Loft wraps around by
    // itself.
    for (int i = 0; i < count; ++i) {
        float a = 2 * PI * float(i) / float(count) + phaseDegrees * PI / 180;
        ring.push_back({r * sx * std::cos(a), y, r * sz * std::sin(a)});
    }
    return ring;
}

} // namespace modelgen
