// The model tool: the shipped model files are exactly what it writes today, and every closed
// shape it builds faces outwards (a turned-round face would be culled and show a hole).
#include "tools/modelgen/Catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

using namespace modelgen;

namespace {

// Binary mode keeps line endings as they are on disk, which the exact comparisons need. A file
// that cannot be opened gives an empty string, so a missing model shows up as a mismatch.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Closed: every edge (by position) is shared by exactly two triangles, once each way.
bool Closed(const Part& part) {
    // Corners are matched by position rounded to 1e-5, not by index, so vertices stored twice at
    // one place still join their triangles. An x of 0.5 becomes 50000.
    auto key = [&](uint32_t i) {
        const Vector3& p = part.p[i];
        return std::tuple{std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5)};
    };
    // Counts directed edges: a to b and b to a are separate entries.
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    for (size_t t = 0; t + 2 < part.idx.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            auto a = key(part.idx[t + size_t(e)]), b = key(part.idx[t + size_t((e + 1) % 3)]);
            // An edge whose ends round to the same position comes from a collapsed triangle side
            // and has no direction to pair up, so it is left out.
            if (a == b) continue;
            edges[{a, b}] += 1;
        }
    // Neighbours wound the same way round run along their shared edge in opposite directions. A
    // missing reverse edge means a hole or a flipped triangle, and a count above one means too
    // many triangles meet there.
    for (auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    // A part without usable triangles does not count as closed.
    return !edges.empty();
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle. On a closed
// surface the choice of origin cancels out, so moving the part does not change the sum, while
// reversing its winding flips the sign.
double SignedVolume(const Part& part) {
    double v = 0;
    for (size_t t = 0; t + 2 < part.idx.size(); t += 3) {
        const Vector3 &a = part.p[part.idx[t]], &b = part.p[part.idx[t + 1]], &c = part.p[part.idx[t + 2]];
        v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    return v;
}

} // namespace

TEST(Modelgen, ShippedModelsAreWhatTheToolWrites) {
    std::set<std::string> names;
    for (const Model& model : Catalogue()) {
        EXPECT_TRUE(names.insert(model.name).second) << "two models named " << model.name;
        std::string base = std::string(QUORVEL_CONTENT_DIR) + "/models/" + model.name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the short hint and not two whole
        // model files.
        EXPECT_TRUE(ReadFile(base + ".gltf") == WriteGltf(model))
            << model.name << ".gltf differs from the tool's output: run build/bin/modelgen";
        EXPECT_EQ(ReadFile(base + ".asset.json"),
                  "{\"type\": \"Mesh\", \"fields\": {\"_file\": \"models/" + model.name + ".gltf\"}}\n");
    }
    // Without a lower bound, an empty catalogue would pass the loop above without checking
    // anything.
    EXPECT_GE(names.size(), 24u);
    EXPECT_EQ(WriteGltf(Catalogue().front()), WriteGltf(Catalogue().front())) << "same input, same bytes";
}

TEST(Modelgen, ClosedShapesFaceOutwards) {
    struct Case {
        const char* shape;
        Part part;
    } kit[] = {
        {"box", Box({1, 2, 3})},
        {"bevelled box", Box({1, 0.5f, 0.3f}, 0.1f, 3)},
        {"cylinder", Cylinder(0.5f, 2)},
        {"lathe", Lathe({{0, 0}, {1, 0}, {1, 0}, {0.5f, 1}, {0, 1.2f}})},
        {"faceted lathe", Lathe({{0, 0}, {1, 0}, {1, 0}, {0.5f, 1}, {0, 1.2f}}, 8, false)},
        {"loft", Loft({Ring(4, 1, 0), Ring(4, 0.5f, 1), Ring(4, 0.1f, 2)}, true, true)},
        {"extrusion, clockwise outline", Extrude({{0, 0}, {0, 1}, {0.5f, 0.4f}, {1, 1}, {1, 0}}, 0.2f)},
        {"torus", Torus(1, 0.2f)},
        {"sphere", Sphere(1)},
    };
    for (auto& c : kit) {
        EXPECT_TRUE(Closed(c.part)) << c.shape;
        EXPECT_GT(SignedVolume(c.part), 1e-4) << c.shape;
    }
    // Every closed part of every shipped model, after it is moved and turned into place.
    for (const Model& model : Catalogue())
        for (size_t i = 0; i < model.parts.size(); ++i)
            if (Closed(model.parts[i])) {
                // Open parts are skipped because the volume sum of an open surface depends on
                // where the origin lies, so its sign says nothing about facing.
                EXPECT_GT(SignedVolume(model.parts[i]), 0) << model.name << " part " << i;
            }
}
