// The predicted path of one step's push: a parabola back to the start height, or with no gravity
// a straight line instead of a division by zero.
#include "foundation/trajectory/TrajectoryDrawer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

using quorvel::Runtime::TrajectoryDrawer;

TEST(TrajectoryDrawer, PredictsTheFlightOfOneStepsPush) {
    engine::Engine engine;
    engine::Time::SetFixedDeltaTime(0.01f);
    auto& go = engine::GameObject::Create("Thrower");
    go.transform().SetPosition({1, 2, 0});
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.SetMass(2);
    auto& drawer = go.AddComponent<TrajectoryDrawer>();
    drawer.force = {200, 1000, 0}; // one step: v = (1, 5, 0)

    struct Case {
        const char* name;
        float gravity;
    } cases[] = {{"normal gravity", -9.81f}, {"no gravity", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Physics::SetGravity({0, c.gravity, 0});
        drawer.CalculateTrajectory(body);
        const auto& points = drawer.Points();
        ASSERT_EQ(points.size(), 20u);
        EXPECT_EQ(points[0], engine::Vector3(1, 2, 0));
        for (const engine::Vector3& p : points) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_EQ(p.z, 0);
        }
        if (c.gravity != 0) {
            // The whole flight: it comes back to the start height at the end (T = 2 v / g).
            const float flight = 2 * 5 / 9.81f;
            const float t = flight * 10 / 20;
            EXPECT_NEAR(points[10].y, 2 + 5 * t - 0.5f * 9.81f * t * t, 1e-4f);
            EXPECT_GT(points[10].y, points[19].y);
        } else {
            // Along the velocity: every point on the line through the start.
            for (const engine::Vector3& p : points)
                EXPECT_NEAR((p.y - 2) - 5 * (p.x - 1), 0, 1e-4f);
            EXPECT_GT(points[19].x, points[1].x);
        }
    }
    engine::Physics::SetGravity({0, -9.81f, 0});
}
