/*
 * Checks the runtime Pool itself: how copies are spawned, handed out, recycled at the size limit,
 * returned and forgotten. A copy is either waiting in Items or in use in OutOfPoolItems, and
 * TotalCount covers both. Get takes a waiting copy, spawns one while there is room, or hands out
 * the newest copy in use again. PoolItem components know their pool and leave it when destroyed,
 * whereas plain Transform nodes do not, so Get has to weed out dead ones.
 */
#include "foundation/pools/Pool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/pools/PoolItem.h"

#include <gtest/gtest.h>

#include <vector>

using quorvel::Runtime::Pool;
using quorvel::Runtime::PoolItem;

namespace {

class Dot : public PoolItem<Dot> {
public:
    // Written by the spawn callback, so a test can tell which spawn produced the copy.
    int spawnedAs = 0;
};

} // namespace

QUORVEL_TYPE_NAMED(Dot, "PoolTestDot") {
    type.Base<engine::Behaviour>().Field<&Dot::spawnedAs>("spawnedAs");
}

namespace {

class PoolTest : public ::testing::Test {
protected:
    // Left active, the object would itself be taken as the first copy; the tests about live
    // templates switch it back on.
    PoolTest() { templateObject.SetActive(false); } // an inactive template stands for a prefab

    // Declaration order matters: the engine must exist before the template object, and the object
    // before its component.
    engine::Engine engine;
    engine::GameObject& templateObject = engine::GameObject::Create("Dot");
    Dot& dotTemplate = templateObject.AddComponent<Dot>();
};

TEST_F(PoolTest, GetSpawnsUnderThePoolParentAndRecyclesAtMaxSize) {
    int spawned = 0;
    // No parent is given, so the pool makes its own node. The size of 1 forces the second Get to
    // recycle, and the final false leaves the pool empty at the start.
    Pool<Dot> pool(
        dotTemplate, nullptr, 1, [&](Dot& d) { d.spawnedAs = ++spawned; }, false);
    EXPECT_EQ(pool.Parent()->gameObject().Name(), "Dot_pool");
    EXPECT_EQ(pool.Parent()->Parent()->gameObject().Name(), "pool_base_parent");

    Dot& first = pool.Get();
    EXPECT_TRUE(first.gameObject().ActiveSelf());
    EXPECT_EQ(first.spawnedAs, 1);
    EXPECT_EQ(first.GetPool(), &pool);
    EXPECT_EQ(first.transform().Parent(), pool.Parent());

    Dot& again = pool.Get();
    EXPECT_EQ(&again, &first) << "at _maxSize the copy in use is handed out again";
    EXPECT_TRUE(again.gameObject().ActiveSelf());
    // The callback runs when a copy is made, not each time one is handed out.
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(pool.TotalCount(), 1);
}

TEST_F(PoolTest, RecyclesTheNewestCopyInUse) {
    Pool<Dot> pool(dotTemplate, nullptr, 3, {}, false);
    Dot& a = pool.Get();
    Dot& b = pool.Get();
    Dot& c = pool.Get();
    // With all three copies out, the fourth request gets the last one handed out. It stays last in
    // the list, so a and b keep their places.
    EXPECT_EQ(&pool.Get(), &c);
    EXPECT_EQ(pool.OutOfPoolItems().size(), 3u);
    EXPECT_EQ(pool.OutOfPoolItems()[0].Get(), &a);
    EXPECT_EQ(pool.OutOfPoolItems()[1].Get(), &b);
}

TEST_F(PoolTest, AddingAWaitingCopyReturnsFalseAndChangesNothing) {
    Pool<Dot> pool(dotTemplate);
    Dot& dot = pool.Get();
    engine::GameObject& elsewhere = engine::GameObject::Create("elsewhere");
    dot.transform().SetParent(&elsewhere.transform());
    // The flags mean: do not move it under the pool's parent, and keep it active.
    EXPECT_TRUE(pool.Add(dot, false, true));
    EXPECT_EQ(pool.Items().size(), 1u);
    // The flags are now the opposite, so if the refused call did anything, the copy would be
    // switched off and moved, and the checks below would notice.
    EXPECT_FALSE(pool.Add(dot, true, false));
    EXPECT_EQ(pool.Items().size(), 1u);
    EXPECT_TRUE(dot.gameObject().ActiveSelf()) << "still as the first Add left it";
    EXPECT_EQ(dot.transform().Parent(), &elsewhere.transform());
}

TEST_F(PoolTest, KeepActiveReturnsLetTheNextGetsRepeatTheOrder) {
    Pool<Dot> pool(dotTemplate);
    engine::GameObject& trail = engine::GameObject::Create("trail");
    std::vector<Dot*> first;
    // A parent passed to Get replaces the pool's own node for that copy.
    for (int i = 0; i < 4; ++i)
        first.push_back(&pool.Get(&trail.transform()));
    // Returning everything must not reverse the list: the next four requests have to hand out the
    // copies in their first order, so that those still visible keep their roles.
    pool.ReturnAllObjectsToPool(false, true);
    EXPECT_TRUE(pool.OutOfPoolItems().empty());
    for (Dot* d : first) {
        EXPECT_TRUE(d->gameObject().ActiveSelf()) << "returned with keepActive, still visible";
        EXPECT_EQ(d->transform().Parent(), &trail.transform());
    }
    for (Dot* d : first)
        EXPECT_EQ(&pool.Get(), d);

    // With the default arguments the copies are both switched off and brought back under the
    // pool's parent.
    pool.ReturnAllObjectsToPool();
    for (Dot* d : first) {
        EXPECT_FALSE(d->gameObject().ActiveSelf());
        EXPECT_EQ(d->transform().Parent(), pool.Parent());
    }
}

TEST_F(PoolTest, ALiveTemplateBecomesTheFirstCopy) {
    templateObject.SetActive(true);
    int spawned = 0;
    // An active template is an object already in the scene, so the pool adopts it: it passes
    // through the spawn callback, is switched off, moves under the pool's parent and waits as the
    // first item.
    Pool<Dot> pool(
        dotTemplate, nullptr, 3, [&](Dot&) { ++spawned; }, false);
    EXPECT_EQ(spawned, 1) << "the template counts as a first spawn";
    ASSERT_EQ(pool.Items().size(), 1u);
    EXPECT_EQ(pool.Items()[0].Get(), &dotTemplate);
    EXPECT_FALSE(templateObject.ActiveSelf());
    EXPECT_EQ(templateObject.transform().Parent(), pool.Parent());
    // The adopted template is handed out as it is, which is why the spawn count stays at 1.
    EXPECT_EQ(&pool.Get(), &dotTemplate);
    EXPECT_EQ(spawned, 1);
}

TEST_F(PoolTest, FillingWithALiveTemplateMakesOneCopyFewer) {
    templateObject.SetActive(true);
    int spawned = 0;
    // Filling to a size of 3 gives the template and one new copy, so the callback runs twice and
    // the total is 2.
    Pool<Dot> pool(
        dotTemplate, nullptr, 3, [&](Dot&) { ++spawned; }, true);
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(pool.TotalCount(), 2);
    ASSERT_EQ(pool.OutOfPoolItems().size(), 2u) << "every filled copy is handed out";
    EXPECT_EQ(pool.OutOfPoolItems()[0].Get(), &dotTemplate);
    EXPECT_TRUE(templateObject.ActiveSelf());
}

TEST_F(PoolTest, ItemsReturnThemselvesAndLeaveWhenDestroyed) {
    Pool<Dot> pool(dotTemplate);
    Dot& a = pool.Get();
    Dot& b = pool.Get();
    a.ReturnToPool();
    EXPECT_FALSE(a.gameObject().ActiveSelf());
    EXPECT_EQ(pool.Items().size(), 1u);

    engine::Object::Destroy(&b.gameObject());
    // Destruction completes during a frame, so the pool is checked only after one has run.
    engine.Frame(0.02f);
    EXPECT_TRUE(pool.OutOfPoolItems().empty()) << "a destroyed copy leaves its pool";
    EXPECT_EQ(pool.TotalCount(), 1);

    // Removing takes the copy off the list and clears its link to the pool, but does not destroy
    // it; a second Remove finds nothing.
    EXPECT_TRUE(pool.Remove(a));
    EXPECT_EQ(a.GetPool(), nullptr);
    EXPECT_FALSE(pool.Remove(a));
    a.ReturnToPool();
    EXPECT_EQ(pool.TotalCount(), 0) << "an item without a pool has nowhere to return";
}

// Plain nodes do not know their pool: one destroyed with its scene stays listed until Get drops it.
TEST_F(PoolTest, AtMaxSizeCopiesDestroyedMeanwhileAreDroppedNotHandedOut) {
    // Covers both stages of destruction: after a frame the node is gone, and without one it is
    // only marked as being destroyed. Get must hand out neither, even though the size of 1 would
    // otherwise make it recycle that node.
    for (const bool waitForTheFrame : {true, false}) {
        SCOPED_TRACE(waitForTheFrame ? "destroyed" : "being destroyed");
        Pool<> pool(templateObject.transform(), nullptr, 1, {}, false);
        engine::Transform& first = pool.Get();
        const int32_t firstId = first.GetInstanceID(); // its address may be reused
        engine::Object::Destroy(&first.gameObject());
        if (waitForTheFrame) engine.Frame(0.02f);
        engine::Transform& next = pool.Get();
        EXPECT_NE(next.GetInstanceID(), firstId);
        EXPECT_FALSE(next.gameObject().IsDestroying());
        EXPECT_EQ(pool.TotalCount(), 1) << "the dead copy does not count";
        // Lets the destruction still pending in the second case finish, to show that it does not
        // disturb the replacement.
        engine.Frame(0.02f);
        EXPECT_EQ(&pool.Get(), &next) << "the live copy is recycled at the size";
    }
}

TEST_F(PoolTest, AddsListsFromTheLastToTheFirst) {
    Pool<Dot> pool(dotTemplate);
    // A braced list is evaluated from left to right, so out[0] is certain to be the first copy
    // handed out.
    std::vector<Dot*> out{&pool.Get(), &pool.Get(), &pool.Get()};
    // Walking the list backwards puts out[2] at the front of the waiting items and out[0] at the
    // end.
    pool.Add(out, true, false);
    ASSERT_EQ(pool.Items().size(), 3u);
    EXPECT_EQ(pool.Items()[0].Get(), out[2]);
    EXPECT_EQ(pool.Items()[2].Get(), out[0]);
    // Clearing only empties the lists and cuts each copy's link to the pool. The objects live on,
    // so the pointers in out can still be read.
    pool.Clear();
    EXPECT_EQ(pool.TotalCount(), 0);
    EXPECT_FALSE(out[0]->IsDestroying()) << "Clear destroys nothing";
    EXPECT_EQ(out[0]->GetPool(), nullptr);
}

TEST_F(PoolTest, PlainNodePools) {
    engine::GameObject& marker = engine::GameObject::Create("Marker");
    marker.SetActive(false);
    // With no component type named, the pool works on Transforms. The marker is inactive, so it
    // serves purely as a pattern and Get returns a clone.
    Pool<> nodes(marker.transform());
    engine::Transform& t = nodes.Get();
    EXPECT_EQ(t.gameObject().Name(), "Marker(Clone)");
    EXPECT_NE(&t, &marker.transform());
    EXPECT_TRUE(nodes.Add(t));
    EXPECT_EQ(&nodes.Get(), &t);
}

} // namespace
