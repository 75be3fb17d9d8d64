// The built-in shapes. Each triangle is wound so that Cross(b - a, c - a) points outwards, which
// is clockwise seen from outside in the left-handed world.
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

#include <cmath>

namespace engine {
namespace {

// Collects one shape before it becomes a mesh. The shape functions add vertices, join them by the
// returned indices, and Finish hands over the result.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;

    uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        // The three lists grow together, so one index addresses position, normal and texture
        // coordinate alike.
        v.push_back(p), n.push_back(normal), uv.push_back(t);
        return uint32_t(v.size() - 1);
    }
    // Orders the corners so the face points along its vertices' normals.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // Swapping two corners reverses the cross product. Callers may thus pass corners in either
        // direction, but the normals must be right.
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // Corners must follow the outline, since the quad is split along the diagonal from a to c.
    void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { Tri(a, b, c), Tri(a, c, d); }

    std::unique_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetName(name);
        // Vertices go in before triangles because SetTriangles refuses indices past the vertex
        // count. The lists are moved out, so a builder serves for one mesh.
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(tris));
        return mesh;
    }
};

void Box(Builder& b) {
    const Vector3 axes[6] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                             Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
    // Each face gets four vertices of its own, 24 in total, because a corner shared by three faces
    // would need three normals.
    for (const Vector3& normal : axes) {
        // u must not be parallel to the normal, or the cross product below would be zero; the top
        // and bottom faces therefore use Right.
        Vector3 u = std::abs(normal.y) > 0.5f ? Vector3::Right() : Vector3::Up();
        Vector3 w = Vector3::Cross(normal, u);
        Vector3 c = normal * 0.5f;
        uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, normal, {0, 0});
        uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, normal, {1, 0});
        uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, normal, {1, 1});
        uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, normal, {0, 1});
        b.QuadFace(i0, i1, i2, i3);
    }
}

// Latitude rings from the top pole to the bottom; a capsule pushes each hemisphere out by `stretch`,
// and the triangles between the two equator rings become its straight band.
void RoundBody(Builder& b, float radius, float stretch, int segments, int rings) {
    uint32_t first = uint32_t(b.v.size());
    for (int r = 0; r <= rings; ++r) {
        float lat = Mathf::PI * float(r) / float(rings); // 0 at the top
        float y = std::cos(lat), ring = std::sin(lat);
        // With 16 rings, rings 0 to 8 move up and 9 to 16 down. At radius 0.5 and stretch 0.5 the
        // poles land at y = 1 and y = -1.
        float offset = stretch > 0 ? (r <= rings / 2 ? stretch : -stretch) : 0.0f;
        // One column more than there are segments: the last lies on the first but has u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float lon = 2.0f * Mathf::PI * float(s) / float(segments);
            Vector3 normal{ring * std::cos(lon), y, ring * std::sin(lon)};
            b.Add(normal * radius + Vector3{0, offset, 0}, normal,
                  {float(s) / float(segments), 1.0f - float(r) / float(rings)});
        }
    }
    // A ring holds segments + 1 vertices: with 24 segments and first = 0, at(2, 3) is 2 * 25 + 3 =
    // 53.
    auto at = [&](int r, int s) { return first + uint32_t(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A pole ring is a single point repeated, so one triangle of each cell there would
            // have no area. The top row skips this one, the bottom row the next.
            if (r > 0) b.Tri(at(r, s), at(r, s + 1), at(r + 1, s + 1));
            if (r < rings - 1) b.Tri(at(r, s), at(r + 1, s + 1), at(r + 1, s));
        }
}

void Cylinder(Builder& b, int segments) {
    for (int s = 0; s <= segments; ++s) {
        float lon = 2.0f * Mathf::PI * float(s) / float(segments);
        Vector3 normal{std::cos(lon), 0, std::sin(lon)};
        b.Add(normal * 0.5f + Vector3{0, 1, 0}, normal, {float(s) / float(segments), 1});
        b.Add(normal * 0.5f + Vector3{0, -1, 0}, normal, {float(s) / float(segments), 0});
    }
    for (int s = 0; s < segments; ++s) {
        // Side vertices come in pairs, top at 2 * s and bottom at 2 * s + 1. The count starts at
        // 0, so the builder must be empty on entry.
        uint32_t a = uint32_t(2 * s);
        b.QuadFace(a, a + 2, a + 3, a + 1);
    }
    // The caps have their own vertices, since their normals point up or down while the side's
    // point outwards.
    for (float side : {1.0f, -1.0f}) {
        Vector3 normal{0, side, 0};
        uint32_t centre = b.Add({0, side, 0}, normal, {0.5f, 0.5f});
        uint32_t ring = uint32_t(b.v.size());
        for (int s = 0; s < segments; ++s) {
            float lon = 2.0f * Mathf::PI * float(s) / float(segments);
            b.Add({0.5f * std::cos(lon), side, 0.5f * std::sin(lon)}, normal,
                  {0.5f + 0.5f * std::cos(lon), 0.5f + 0.5f * std::sin(lon)});
        }
        // The modulo closes the disc: with 24 segments the last triangle joins rim vertices 23 and
        // 0. No doubled seam is needed, as the cap's texture coordinates meet there.
        for (int s = 0; s < segments; ++s)
            b.Tri(centre, ring + uint32_t(s), ring + uint32_t((s + 1) % segments));
    }
}

void Plane(Builder& b, int cells) {
    // 10 cells need 11 vertices each way, 121 in total. Positions run from +5 down to -5 while u
    // and v rise from 0 to 1.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add({5.0f - 10.0f * float(x) / float(cells), 0, 5.0f - 10.0f * float(z) / float(cells)},
                  Vector3::Up(), {float(x) / float(cells), float(z) / float(cells)});
    // Rows are cells + 1 long and start at index 0, so this too needs an empty builder.
    auto at = [&](int x, int z) { return uint32_t(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            b.QuadFace(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
}

void Quad(Builder& b) {
    uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, Vector3::Back(), {0, 0});
    uint32_t i1 = b.Add({0.5f, -0.5f, 0}, Vector3::Back(), {1, 0});
    uint32_t i2 = b.Add({-0.5f, 0.5f, 0}, Vector3::Back(), {0, 1});
    uint32_t i3 = b.Add({0.5f, 0.5f, 0}, Vector3::Back(), {1, 1});
    // The vertices were added row by row, so the last two are swapped here to follow the outline.
    b.QuadFace(i0, i1, i3, i2);
}

} // namespace

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    Builder b;
    switch (type) {
    case PrimitiveType::Cube:
        Box(b);
        return b.Finish("Cube");
    case PrimitiveType::Sphere:
        RoundBody(b, 0.5f, 0.0f, 24, 16);
        return b.Finish("Sphere");
    case PrimitiveType::Capsule:
        RoundBody(b, 0.5f, 0.5f, 24, 16);
        return b.Finish("Capsule");
    case PrimitiveType::Cylinder:
        Cylinder(b, 24);
        return b.Finish("Cylinder");
    case PrimitiveType::Plane:
        Plane(b, 10);
        return b.Finish("Plane");
    case PrimitiveType::Quad:
        Quad(b);
        return b.Finish("Quad");
    case PrimitiveType::None:
        break;
    }
    // None gives an empty, unnamed mesh rather than null.
    return std::make_unique<Mesh>();
}

} // namespace engine
