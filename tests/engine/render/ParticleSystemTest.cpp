// Particle emission, motion, colour and the stop action, simulated headless with fixed steps.
#include "engine/render/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Drives particle systems by hand and checks counts, motion and stop events against sums worked
// out from the settings. A typical test gets a system from Make, configures it, starts it with
// Play or adds particles with Emit, then advances it through Run in steps of 0.01 s, so results
// don't depend on real time. The stop-action test for Disable and Destroy goes through the
// engine's frame loop instead. Live particles are read and changed through copies in caller
// buffers. The engine member must exist before Make creates objects.
struct ParticleTest : ::testing::Test {
    Engine engine;
    // Adds the component while the object is inactive, so the play-on-awake choice is already set
    // when activation happens. With the default of false the system stays idle until the test
    // calls Play or Emit. Other settings are made by the caller after activation.
    ParticleSystem& Make(bool playOnAwake = false) {
        auto& go = GameObject::Create("Effect");
        go.SetActive(false);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.SetPlayOnAwake(playOnAwake);
        go.SetActive(true);
        return ps;
    }
    // Steps until the given time is covered. The 1e-4 slack absorbs rounding in the summed t: 0.25
    // s gives 25 steps, where a sum landing just under 0.25 would otherwise add a 26th and shift
    // the counts.
    static void Run(ParticleSystem& ps, float seconds, float dt = 0.01f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            ps.Simulate(dt);
    }
};

TEST_F(ParticleTest, BurstsAndRateEmitTheRightCounts) {
    ParticleSystem& ps = Make();
    ps.SetDuration(1);
    ps.SetLooping(false);
    // Longer than the 1.75 s simulated in total, so nothing dies and the live count equals the
    // number emitted.
    ps.SetStartLifetime(10);
    ps.SetRateOverTime(20);
    ps.SetBursts({{0, 5}, {0.5f, 7}});
    ps.Play();
    Run(ps, 0.25f);
    // The burst at time 0 gives 5, and 20 per second for 0.25 s gives another 5.
    EXPECT_EQ(ps.ParticleCount(), 5 + 5);
    Run(ps, 0.5f);
    // At 0.75 s both bursts have fired (12) and the rate has added 20 * 0.75 = 15.
    EXPECT_EQ(ps.ParticleCount(), 5 + 7 + 15);
    Run(ps, 1.0f);
    EXPECT_EQ(ps.ParticleCount(), 5 + 7 + 20) << "emission stops at the end of a one-shot cycle";
    EXPECT_TRUE(ps.IsAlive());
}

TEST_F(ParticleTest, LoopingRepeatsBurstsEachCycle) {
    ParticleSystem& ps = Make();
    ps.SetDuration(0.5f);
    ps.SetRateOverTime(0);
    // No particle dies during the run, so the count adds up the bursts of successive cycles.
    // Looping is not set here: the test relies on it being on by default.
    ps.SetStartLifetime(100);
    ps.SetBursts({{0, 3}});
    ps.Play();
    // Ends 0.1 s into the fourth cycle, well away from a cycle boundary where rounding could
    // decide whether a burst has fired.
    Run(ps, 1.6f);
    EXPECT_EQ(ps.ParticleCount(), 3 * 4); // cycles starting at 0, 0.5, 1.0, 1.5
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ParticleSystem& ps = Make();
    ps.SetMaxParticles(4);
    // Emit works without Play, and the request for 10 is cut to the 4 free places.
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 4);
}

// Rates and bursts far past the capacity fill the system and stop there, within the frame.
TEST_F(ParticleTest, HugeRatesAndBurstsFillToCapacityOnly) {
    // At 3e38 per second a single 0.01 s step asks for about 3e36 particles, far beyond what an
    // int can hold, so the amount has to be limited before it is used as a count. The limit
    // reached is the default capacity of 1000.
    struct Case {
        const char* name;
        float rate;
        int burst;
    } cases[] = {{"rate 1e9", 1e9f, 0}, {"rate 3e38", 3e38f, 0}, {"burst of 2e9", 0, 2000000000}};
    for (const Case& c : cases) {
        ParticleSystem& ps = Make();
        ps.SetStartLifetime(10);
        ps.SetRateOverTime(c.rate);
        ps.SetBursts({{0, c.burst}});
        ps.Play();
        Run(ps, 0.1f);
        EXPECT_EQ(ps.ParticleCount(), 1000) << c.name;
        // The burst case has a rate of 0, so there is no steady emission to refill it as particles
        // die.
        if (c.burst) continue;
        // Passes the 10 s lifetime of the first particles, so a full count now means that
        // replacements were emitted.
        Run(ps, 10.5f);
        EXPECT_EQ(ps.ParticleCount(), 1000) << c.name << ": refilled as they die";
    }
}

TEST_F(ParticleTest, SettingsThatAreNotNumbersAreRefusedAndNoParticleLivesForEver) {
    ParticleSystem& ps = Make();
    ps.SetStartLifetime(0.5f);
    ps.SetRateOverTime(10);
    LogCapture log;
    // Each setter must reject the value and keep the earlier one: 0.5 and 10 as set above, and the
    // default of 5 for the duration, which this test never set.
    for (float bad : {std::nanf(""), INFINITY}) {
        ps.SetStartLifetime(bad);
        ps.SetRateOverTime(bad);
        ps.SetDuration(bad);
    }
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Particle system setting _startLifetime must be a finite number."));
    EXPECT_EQ(ps.StartLifetime(), 0.5f);
    EXPECT_EQ(ps.RateOverTime(), 10.0f);
    EXPECT_EQ(ps.Duration(), 5.0f);
    ps.Emit(2);
    // Writing particles back goes round the checked setters, so Simulate has to cope with these
    // values itself. Counting down would not end them: NaN compares false with everything, and
    // infinity minus a step is still infinity.
    std::vector<Particle> live(2);
    ps.GetParticles(live.data(), 2);
    live[0].remainingLifetime = std::nanf("");
    live[1].remainingLifetime = INFINITY;
    ps.SetParticles(live.data(), 2);
    ps.Simulate(0.01f);
    EXPECT_EQ(ps.ParticleCount(), 0) << "a lifetime that is not finite ends at once";
}

TEST_F(ParticleTest, LifetimeSpeedGravityAndColourOverLife) {
    ParticleSystem& ps = Make();
    ps.SetShapeAngle(0); // straight along the emitter's forward axis
    ps.SetStartSpeed(2);
    ps.SetStartLifetime(1);
    ps.SetGravityModifier(1);
    ps.SetStartColor(Color(1, 1, 1, 1));
    // The fade runs from opaque red to transparent blue. The white start colour leaves it
    // untinted, so the expected values are those of the fade alone.
    ps.SetColorOverLifetime(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
    ps.Emit(1);
    Run(ps, 0.5f);
    Particle p;
    ASSERT_EQ(ps.GetParticles(&p, 1), 1);
    // Halfway through a 1 s life: 2 units per second for 0.5 s gives z = 1, gravity has built up a
    // fall of 4.905, and red, blue and alpha each stand at 0.5.
    EXPECT_NEAR(p.position.z, 1.0f, 1e-3f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(p.AgeFraction(), 0.5f, 1e-4f);
    Color c = ps.CurrentColor(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    // Brings the total to 1.01 s, just past the lifetime.
    Run(ps, 0.51f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhenTheEmitterMoves) {
    struct Case {
        SimulationSpace space;
        float expectedX;
    } cases[] = {{SimulationSpace::World, 0.0f}, {SimulationSpace::Local, 5.0f}};
    for (const Case& c : cases) {
        ParticleSystem& ps = Make();
        ps.SetSpace(c.space);
        ps.SetStartSpeed(0);
        ps.SetShapeRadius(0);
        ps.Emit(1);
        // The emitter moves after the particle is born and no step is simulated in between, so any
        // shift in the drawn quad comes from the choice of space alone.
        ps.transform().SetPosition({5, 0, 0});
        DrawList list;
        ViewInfo view;
        // Collect gets its view axes from here, so they are filled in by hand in place of a
        // camera.
        view.right = Vector3::Right(), view.up = Vector3::Up(), view.forward = Vector3::Forward();
        ps.Collect(view, list);
        ASSERT_EQ(list.vertices.size(), 4u);
        // Vertices 0 and 2 are opposite corners of the quad, so their midpoint is its centre
        // whatever the particle's size.
        float centreX = (list.vertices[0].position.x + list.vertices[2].position.x) / 2;
        EXPECT_NEAR(centreX, c.expectedX, 1e-4f) << int(c.space);
    }
}

TEST_F(ParticleTest, ReadAndWriteLiveParticles) {
    ParticleSystem& ps = Make();
    ps.SetStartLifetime(5);
    ps.Emit(3);
    std::vector<Particle> buffer(50);
    // The buffer may be larger than the live count; the return value says how many entries were
    // filled, and only those are written back.
    int n = ps.GetParticles(buffer.data(), int(buffer.size()));
    ASSERT_EQ(n, 3);
    buffer[0].position = {9, 9, 9};
    buffer[1].remainingLifetime = 0; // ended by the caller
    ps.SetParticles(buffer.data(), n);
    // The ended particle is removed during this step, not by SetParticles. The tolerance on x
    // below leaves room for the movement made in the same step.
    ps.Simulate(0.01f);
    ASSERT_EQ(ps.ParticleCount(), 2);
    Particle first;
    ps.GetParticles(&first, 1);
    EXPECT_NEAR(first.position.x, 9, 0.2f);
}

TEST_F(ParticleTest, CallbackStopActionReportsTheEndOnce) {
    ParticleSystem& ps = Make();
    ps.SetDuration(0.2f);
    ps.SetLooping(false);
    ps.SetRateOverTime(0);
    ps.SetBursts({{0, 2}});
    ps.SetStartLifetime(0.3f);
    ps.SetStopAction(StopAction::Callback);
    int stopped = 0;
    ps.onStopped.Add([&] { ++stopped; });
    ps.Play();
    // Emission ended at 0.2 s, but the burst particles live until about 0.3 s, and the callback
    // waits for them.
    Run(ps, 0.25f);
    EXPECT_EQ(stopped, 0) << "particles still alive";
    Run(ps, 0.1f);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(ps.IsStopped());
    Run(ps, 1.0f);
    EXPECT_EQ(stopped, 1);
    // Stop with clear ends at once; a second Stop does nothing.
    ps.Play();
    // One step lets the burst at time 0 fire, so the clearing Stop has particles to remove.
    ps.Simulate(0.01f);
    ps.Stop(StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(stopped, 2);
    ps.Stop();
    EXPECT_EQ(stopped, 2);
}

TEST_F(ParticleTest, DisableAndDestroyStopActionsThroughTheFrameLoop) {
    // These two play from activation, so their settings are changed while they are already active
    // but before the first frame runs.
    ParticleSystem& disabling = Make(true);
    disabling.SetDuration(0.1f);
    disabling.SetLooping(false);
    disabling.SetStartLifetime(0.1f);
    disabling.SetStopAction(StopAction::Disable);
    ParticleSystem& destroying = Make(true);
    destroying.SetDuration(0.1f);
    destroying.SetLooping(false);
    destroying.SetStartLifetime(0.1f);
    destroying.SetStopAction(StopAction::Destroy);
    // Taken before the run because the object is destroyed during it; the Ref then tests false,
    // while the plain reference must no longer be used.
    Ref<GameObject> destroyed = &destroying.gameObject();
    // Covers 0.6 s, well past the 0.1 s of emission plus 0.1 s of particle life after which both
    // systems end.
    engine.RunHeadless(30, 0.02f);
    EXPECT_FALSE(disabling.gameObject().ActiveSelf());
    EXPECT_FALSE(destroyed);
    // Taken again, a pooled effect starts clean and plays.
    disabling.gameObject().SetActive(true);
    EXPECT_TRUE(disabling.IsPlaying());
    EXPECT_EQ(disabling.ParticleCount(), 0);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    std::vector<Particle> runs[2];
    for (auto& run : runs) {
        ParticleSystem& ps = Make();
        ps.SetRandomSeed(42);
        ps.SetShape(ParticleShape::Sphere);
        ps.SetShapeRadius(1);
        ps.Emit(20);
        run.resize(20);
        ps.GetParticles(run.data(), 20);
    }
    for (size_t i = 0; i < 20; ++i)
        EXPECT_TRUE(Vector3::Approximately(runs[0][i].position, runs[1][i].position));
    // Two particles within one run must differ; otherwise a generator that returned a constant
    // would pass the comparison above.
    EXPECT_FALSE(Vector3::Approximately(runs[0][0].velocity, runs[0][1].velocity));
}

} // namespace
