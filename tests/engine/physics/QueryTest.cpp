/*
 * Runs the physics queries (ray and sphere casts, overlaps and checks) against thin boxes lined up
 * on +Z, which SetUp() rebuilds for each test. The expected distances and counts follow from the
 * positions and sizes of those boxes. The last test measures heap use: the replaced operator new
 * and a hook in Bullet's allocator add to one shared counter, which moves only while a flag is
 * set. That test therefore installs the hook, warms up, counts one run and removes the hook, in
 * that order.
 */
#include "PhysicsFixture.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

using namespace engine;

namespace {
// Atomic, so increments from different threads would not be lost.
std::atomic<long> g_allocations{0};
bool g_counting = false;

// Bullet takes its memory through its own allocator functions instead of operator new, so it needs
// this separate hook to reach the same counter.
void* CountedAlloc(size_t size) {
    if (g_counting) ++g_allocations;
    return std::malloc(size);
}
void CountedFree(void* p) {
    std::free(p);
}
} // namespace

// Counts this program's allocations; every form of delete goes back to free() with them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    if (g_counting) ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    // Forwards to the single-object form, which does the counting, so an array is counted once.
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

class QueryTest : public PhysicsFixture {
protected:
    // Along +Z from the origin: a layer-9 wall at z=2, a trigger at z=3, a wall at z=5; a body
    // asleep on a floor off to the side.
    void SetUp() override {
        // Only the three boxes are built here; the floor and the compound at x = 10 belong to the
        // test that uses them.
        Wall("Near", 2, 9, false);
        Wall("Gate", 3, 0, true);
        Wall("Far", 5, 0, false);
    }
    // The box is 0.2 thick, so its faces lie 0.1 either side of z: "Near" at z = 2 spans 1.9 to
    // 2.1. The distances in the tests rest on this.
    Collider& Wall(const char* name, float z, int layer, bool trigger) {
        auto& go = GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition({0, 0, z});
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 0.2f});
        box.SetIsTrigger(trigger);
        return box;
    }
    // A miss is passed as null and reads "none", the name the tables use for it.
    static std::string NameOf(const Collider* c) { return c ? c->gameObject().Name() : "none"; }
};

TEST_F(QueryTest, RaycastRespectsMasksAndTriggers) {
    // Each row gives the nearest collider and the total along the ray. ~(1 << 9) hides "Near", so
    // "Gate" comes first if triggers count and "Far" if they do not. The UseGlobal row expects 3,
    // so the global setting has to include triggers.
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        const char* first;
        int all;
    } cases[] = {
        {Physics::ALL_LAYERS, QueryTriggerInteraction::UseGlobal, "Near", 3},
        {~(1 << 9), QueryTriggerInteraction::Collide, "Gate", 2},
        {~(1 << 9), QueryTriggerInteraction::Ignore, "Far", 1},
        {1 << 9, QueryTriggerInteraction::Collide, "Near", 1},
        {1 << 12, QueryTriggerInteraction::Collide, "none", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        EXPECT_EQ(found, c.all > 0);
        // The collider is read only after a hit, so a miss does not depend on what the call left
        // in the struct.
        EXPECT_EQ(NameOf(found ? hit.collider : nullptr), c.first);
        auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, c.mask, c.triggers);
        EXPECT_EQ(static_cast<int>(all.size()), c.all);
        // Strictly rising distances: the results must come sorted from nearest to farthest.
        for (size_t i = 1; i < all.size(); ++i)
            EXPECT_LT(all[i - 1].distance, all[i].distance);
        // Deliberately smaller than the largest result: the first row has 3 hits but only 2 slots,
        // and the call must return the 2 it could store.
        RaycastHit buffer[2];
        EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, buffer, 100, c.mask, c.triggers),
                  std::min(c.all, 2));
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The front face of "Near" is at 2 - 0.1 = 1.9, and its normal points back towards the ray's
    // origin.
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.5f)); // too short
}

TEST_F(QueryTest, SphereCastAndOverlapsRespectMasksAndTriggers) {
    RaycastHit hit;
    // At x = 0.9 the sphere hangs over the edge of the wall, which ends at x = 1, but its centre
    // line still meets the flat face.
    ASSERT_TRUE(Physics::SphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, ~(1 << 9),
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(NameOf(hit.collider), "Far");
    // The distance is how far the centre travels: the face is at 4.9 and the sphere touches it one
    // radius earlier, at 4.4.
    EXPECT_NEAR(hit.distance, 5 - 0.1f - 0.5f, 0.02f);
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 100).size(), 3u);

    // At z = 2.5 the facing sides of "Near" (2.1) and "Gate" (2.9) are both 0.4 away, so radius
    // 0.45 touches both and 0.3 neither. Ignoring triggers drops "Gate"; the layer 0 mask drops
    // "Near". At z = 4 the nearest faces, 3.1 and 4.9, are 0.9 away, within 1.2.
    struct Case {
        Vector3 center;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        size_t count;
    } cases[] = {
        {{0, 0, 2.5f}, 0.45f, Physics::ALL_LAYERS, QueryTriggerInteraction::Collide, 2},
        {{0, 0, 2.5f}, 0.45f, Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore, 1},
        {{0, 0, 2.5f}, 0.45f, 1 << 0, QueryTriggerInteraction::Collide, 1},
        {{0, 0, 2.5f}, 0.3f, Physics::ALL_LAYERS, QueryTriggerInteraction::Collide, 0},
        {{0, 0, 4}, 1.2f, Physics::ALL_LAYERS, QueryTriggerInteraction::Collide, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.center.z << " r " << c.radius);
        EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers).size(), c.count);
        EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask, c.triggers), c.count > 0);
        // A cube with this half size reaches as far along z as the sphere does, so the same rows
        // serve for both shapes.
        Vector3 half{c.radius, c.radius, c.radius};
        EXPECT_EQ(Physics::CheckBox(c.center, half, Quaternion::Identity(), c.mask, c.triggers), c.count > 0);
    }
    // A rotated box reaches what the axis-aligned one misses.
    EXPECT_FALSE(
        Physics::CheckBox({0, 0, 2.5f}, {0.05f, 0.05f, 0.35f}, Quaternion::AngleAxis(90, {0, 1, 0})));
    // Without rotation the half depth of 0.45 spans z 2.05 to 2.95, past the faces at 2.1 and 2.9.
    // In the call above, the quarter turn about Y lays the long side along x and leaves only 0.05
    // along z.
    EXPECT_TRUE(Physics::CheckBox({0, 0, 2.5f}, {0.05f, 0.05f, 0.45f}));
}

TEST_F(QueryTest, OverlapFindsSleepingBodiesAndChildCollidersOfCompounds) {
    auto& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({10, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({4, 1, 4});
    auto& root = GameObject::Create("Compound");
    root.transform().SetPosition({10, 0.25f, 0});
    // The parts end up at world x 9.5 and 10.5. They carry the colliders, while the single
    // Rigidbody goes on the root once both exist.
    for (float x : {-0.5f, 0.5f}) {
        auto& part = GameObject::Create(x < 0 ? "Left" : "Right");
        part.transform().SetParent(&root.transform(), false);
        part.transform().SetLocalPosition({x, 0, 0});
        part.AddComponent<SphereCollider>().SetRadius(0.25f);
    }
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    // Four seconds are enough to fall asleep: the spheres' lowest points start at 0.25 - 0.25 = 0,
    // right on the floor's top, so there is no drop to settle.
    Step(400);
    ASSERT_TRUE(rb.IsSleeping());
    std::array<Collider*, 4> found{};
    // The probe lies inside "Right", a full unit from the centre of "Left", and its lowest point
    // at 0.15 stays clear of the floor, so exactly one hit is due.
    int n = Physics::OverlapSphereNonAlloc({10.5f, 0.25f, 0}, 0.1f, found);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(NameOf(found[0]), "Right");
    // The hit names the child's collider, but the body it reports is the one on the root.
    EXPECT_EQ(found[0]->AttachedRigidbody(), &rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({9.5f, 3, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(NameOf(hit.collider), "Left");
    EXPECT_EQ(hit.rigidbody(), &rb);
}

TEST_F(QueryTest, NonAllocatingFormsAllocateNothing) {
    // Installed before the warm-up, so both runs use the same allocator.
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    std::array<RaycastHit, 4> hits{};
    std::array<Collider*, 4> colliders{};
    // Sums the hits of the calls, so that two runs can be compared by one number.
    auto run = [&] {
        int n = Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100);
        n += Physics::SphereCastNonAlloc({0, 0, 0}, 0.3f, {0, 0, 1}, hits, 100);
        n += Physics::OverlapSphereNonAlloc({0, 0, 2.5f}, 1.0f, colliders);
        n += Physics::OverlapBoxNonAlloc({0, 0, 2.5f}, {1, 1, 1}, colliders);
        n += Physics::CheckSphere({0, 0, 2}, 0.5f) ? 1 : 0;
        RaycastHit one;
        n += Physics::Raycast({0, 0, 0}, {0, 0, 1}, one) ? 1 : 0;
        n += Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, one) ? 1 : 0;
        return n;
    };
    // The first run may allocate while buffers grow to their working size; only the second is held
    // to zero.
    int warm = run();
    g_allocations = 0;
    g_counting = true;
    int again = run();
    // Counting stops before the checks below, since GoogleTest may allocate on its own account.
    g_counting = false;
    // Null arguments restore Bullet's defaults. These use malloc and free too, so blocks taken
    // under the hook can still be released.
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(again, warm);
    // Guards against queries that allocate nothing because they find nothing: the layout gives 3 +
    // 3 + 2 + 2 hits and three single successes, 13 in all.
    EXPECT_GT(again, 10);
    EXPECT_EQ(g_allocations.load(), 0);
}
