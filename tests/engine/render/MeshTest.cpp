// The built-in primitives: sizes, closed and outward-facing surfaces.
#include "engine/render/Mesh.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;

namespace {

// `size` is the full extent of the bounds, not half of it. `closed` is false for the flat shapes:
// they pass through the origin, so a face has no outward side to test.
struct ShapeCase {
    PrimitiveType type;
    Vector3 size;
    bool closed; // every face points away from the centre
    // ctest lists a case by what it sets, not a dump of its bytes.
    friend void PrintTo(const ShapeCase& c, std::ostream* os) {
        *os << static_cast<int>(c.type) << " " << c.size.x << "x" << c.size.y << "x" << c.size.z;
    }
};

class Primitives : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Primitives, SizeAndWindingMatchTheShape) {
    auto mesh = Mesh::CreatePrimitive(GetParam().type);
    ASSERT_FALSE(mesh->Vertices().empty());
    // Bounds sizes are compared with a small tolerance, as round shapes are built from rounded
    // sines and cosines.
    EXPECT_TRUE(Vector3::Approximately(mesh->GetBounds().Size(), GetParam().size, 1e-4f));
    EXPECT_EQ(mesh->Normals().size(), mesh->Vertices().size());
    EXPECT_EQ(mesh->UV().size(), mesh->Vertices().size());
    const auto& tris = mesh->GetTriangles(0);
    ASSERT_EQ(tris.size() % 3, 0u);
    const auto& v = mesh->Vertices();
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vector3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        // Points along the side from which the corners are wound as the front, with a length of
        // twice the triangle's area.
        Vector3 face = Vector3::Cross(b - a, c - a);
        // A triangle squeezed to almost nothing has no dependable direction. The limit is on the
        // squared length, so it skips cross products shorter than 1e-6.
        if (face.SqrMagnitude() < 1e-12f) continue;
        Vector3 normal = mesh->Normals()[tris[i]];
        ASSERT_GT(Vector3::Dot(face, normal), 0) << "triangle " << i / 3 << " winds against its normal";
        if (GetParam().closed) {
            // The vector from the origin to the triangle's middle points outwards for a convex
            // shape centred there. On the cube's top face the middle has y = 0.5, so the face
            // vector must have a positive y.
            ASSERT_GT(Vector3::Dot(face, (a + b + c) / 3.0f), 0) << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitives,
                         ::testing::Values(ShapeCase{PrimitiveType::Cube, {1, 1, 1}, true},
                                           ShapeCase{PrimitiveType::Sphere, {1, 1, 1}, true},
                                           ShapeCase{PrimitiveType::Capsule, {1, 2, 1}, true},
                                           ShapeCase{PrimitiveType::Cylinder, {1, 2, 1}, true},
                                           ShapeCase{PrimitiveType::Plane, {10, 0, 10}, false},
                                           ShapeCase{PrimitiveType::Quad, {1, 1, 0}, false}));

TEST(Mesh, BuiltinsAreSharedAndQuadFacesTheCamera) {
    // Compares addresses: a built-in is made once and shared, so changing one would change it for
    // all its users.
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Cube), Mesh::Builtin(PrimitiveType::Cube));
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::None), nullptr);
    EXPECT_TRUE(Vector3::Approximately(Mesh::Builtin(PrimitiveType::Quad)->Normals()[0], Vector3::Back()));
}

TEST(Mesh, BadTrianglesAreRefused) {
    LogCapture log;
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Taken after the vertices are set, so that the later comparison covers the refused calls
    // alone.
    uint64_t version = mesh.Version();
    // Three vertices allow indices 0 to 2, so 3 is the first bad one.
    mesh.SetTriangles({0, 1, 3});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Triangle index 3 is past the vertex count."));
    mesh.SetTriangles({0, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Triangle index count must be a multiple of 3."));
    mesh.SetTriangles({0, 1, 2}, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Submesh index 1 is out of range."));
    // A refused call leaves both the version and the triangles as they were, so anything watching
    // the version sees no change.
    EXPECT_EQ(mesh.Version(), version);
    EXPECT_TRUE(mesh.GetTriangles(0).empty());
    // This order gives Cross((0, 1, 0), (1, 0, 0)) = (0, 0, -1), which is Back; the order 0, 1, 2
    // would face the other way.
    mesh.SetTriangles({0, 2, 1});
    mesh.RecalculateNormals();
    EXPECT_TRUE(Vector3::Approximately(mesh.Normals()[0], Vector3::Back()));
}

} // namespace
