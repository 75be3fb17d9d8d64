/*
 * Checks that a pooled particle effect comes back to its pool unaided. The content defines a short
 * spark effect and a pool asset of at most two copies; Get hands out a playing copy, and engine
 * frames carry it through its life until the system's stop callback returns it. The second test
 * destroys a copy while it is out and checks that the pool forgets it.
 */
#include "tests/support/ContentFixture.h"

#include "engine/core/GameObject.h"
#include "foundation/particlepools/ParticlesPool.h"

using namespace quorvel::Runtime;

namespace {

constexpr float FRAME = 0.02f;

// One burst of 3 sparks living 0.1 s, played when the copy is activated; the prefab's own stop
// action is None, as a designer might leave it.
class ParticlesPoolTest : public ContentFixture {
protected:
    ParticlesPoolTest() {
        UseContent({
            {"effects/Sparks.prefab.json", R"({"root": {"name": "Sparks", "components": [
                {"type": "ParticleSystem", "fields": {"_duration": 0.05, "_looping": false, "_playOnAwake": true,
                 "_startLifetime": 0.1, "_rateOverTime": 0, "_bursts": [{"time": 0, "count": 3}], "_stopAction": "None"}},
                {"type": "PoolableParticle"}]}})"},
            {"effects/SparksPool.asset.json",
             R"({"type": "ParticlesPool", "fields": {"_pool": {"_poolItem": {"$asset": "effects/Sparks"}, "_maxSize": 2}}})"},
        });
    }
    ParticlesPool& Pool() { return Find<ParticlesPool>("effects/SparksPool"); }
    // The small slack keeps rounding in the summed time from adding a frame: 0.2 s is ten frames
    // of 0.02 s.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += FRAME)
            engine.Frame(FRAME);
    }
};

TEST_F(ParticlesPoolTest, AnEffectReturnsItselfWhenItsLastParticleIsGone) {
    PoolableParticle& sparks = Pool().Get();
    engine::ParticleSystem* system = sparks.ParticleSystem();
    ASSERT_NE(system, nullptr) << "found on its own object";
    // The prefab says None, so the action was changed on the copy; the return to the pool depends
    // on this callback.
    EXPECT_EQ(system->GetStopAction(), engine::StopAction::Callback);
    EXPECT_TRUE(system->IsPlaying()) << "plays when handed out";
    // The burst is emitted when a frame runs, so the particles can only be counted after one.
    engine.Frame(FRAME);
    EXPECT_EQ(system->ParticleCount(), 3);
    EXPECT_EQ(Pool().OutOfPoolItems().size(), 1u);

    // Longer than the 0.05 s duration and the 0.1 s lifetime together, so the system has surely
    // run out.
    Run(0.2f);
    EXPECT_FALSE(sparks.gameObject().ActiveSelf());
    EXPECT_EQ(sparks.transform().Parent(), Pool().Runtime().Parent());
    ASSERT_EQ(Pool().Items().size(), 1u);
    EXPECT_TRUE(Pool().OutOfPoolItems().empty());

    EXPECT_EQ(&Pool().Get(), &sparks) << "the same copy plays again";
    EXPECT_TRUE(system->IsPlaying());
    Run(0.2f);
    EXPECT_EQ(Pool().Items().size(), 1u) << "and returns again";
}

TEST_F(ParticlesPoolTest, ADestroyedEffectLeavesThePoolAndIsNotCalledBack) {
    PoolableParticle& a = Pool().Get();
    PoolableParticle& b = Pool().Get();
    // Only a is destroyed. Over the same 0.2 s, b finishes normally and returns, so the one
    // waiting item must be b.
    engine::Object::Destroy(&a.gameObject());
    Run(0.2f);
    ASSERT_EQ(Pool().Items().size(), 1u);
    EXPECT_EQ(Pool().Items()[0].Get(), &b);
    EXPECT_EQ(Pool().Runtime().TotalCount(), 1);
}

} // namespace
