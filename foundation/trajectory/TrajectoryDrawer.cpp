#include "foundation/trajectory/TrajectoryDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace quorvel::Runtime {

void TrajectoryDrawer::Start() {
    if (engine::Transform* dot = m_pointPrefab.Get())
        m_dots = std::make_unique<Pool<engine::Transform>>(*dot, nullptr);
}

void TrajectoryDrawer::OnDestroy() {
    m_dots.reset();
}

void TrajectoryDrawer::StartTrajcetory() {
    if (auto* line = m_renderer.Get()) line->SetEnabled(true);
}

void TrajectoryDrawer::EndTrajectory() {
    if (auto* line = m_renderer.Get()) line->SetEnabled(false);
    if (m_renderType == RenderType::Line || !m_dots) return;
    for (const engine::Ref<engine::Transform>& dot : m_dots->Items())
        if (engine::Transform* t = dot.Get()) t->gameObject().SetActive(false);
}

void TrajectoryDrawer::FreezeStartPosition() {
    m_updatePostion = false;
    m_rememberedPosition = transform().Position();
}

void TrajectoryDrawer::CalculateTrajectory(const engine::Rigidbody& body) {
    const engine::Vector3 v = force / body.Mass() * engine::Time::FixedDeltaTime();
    const float g = engine::Physics::Gravity().y;
    const int n = std::clamp(m_pointsCount, 0, 10000);
    // Without gravity nothing brings the body back: draw the straight line it flies for a second.
    const float flight = std::abs(g) > 1e-6f ? -2.0f * v.y / g : 1.0f;
    const engine::Vector3 p = m_updatePostion ? transform().Position() : m_rememberedPosition;
    m_points.clear();
    for (int i = 0; i < n; ++i) {
        const float t = flight * float(i) / float(n);
        m_points.emplace_back(p.x + v.x * t, p.y + v.y * t + 0.5f * g * t * t, p.z + v.z * t);
    }
}

void TrajectoryDrawer::UpdateTrajcetory(engine::Rigidbody& body) {
    if (!draw) return;
    CalculateTrajectory(body);
    if (m_renderType == RenderType::Line) {
        if (auto* line = m_renderer.Get()) line->SetPositions(m_points);
        return;
    }
    if (!m_dots) return;
    for (const engine::Vector3& point : m_points)
        m_dots->Get().transform().SetPosition(point);
    // Back to the pool but left in place and visible, so the next call reuses them in order.
    m_dots->ReturnAllObjectsToPool(false, true);
}

} // namespace quorvel::Runtime

QUORVEL_ENUM(quorvel::Runtime::RenderType, {{"Line", 0}, {"Dotted", 1}, {"Gizmos", 2}});

QUORVEL_TYPE_NAMED(quorvel::Runtime::TrajectoryDrawer, "TrajectoryDrawer") {
    using quorvel::Runtime::TrajectoryDrawer;
    type.Base<engine::Behaviour>()
        .Field<&TrajectoryDrawer::m_pointsCount>("m_pointsCount")
        .Field<&TrajectoryDrawer::force>("force")
        .Field<&TrajectoryDrawer::m_renderType>("m_renderType")
        .Field<&TrajectoryDrawer::m_renderer>("m_renderer")
        .Field<&TrajectoryDrawer::m_pointPrefab>("m_pointPrefab")
        .Field<&TrajectoryDrawer::m_rigidbody>("m_rigidbody")
        .Field<&TrajectoryDrawer::m_useForwardForce>("m_useForwardForce")
        .Field<&TrajectoryDrawer::m_forwardRotationOffset>("m_forwardRotationOffset")
        .Field<&TrajectoryDrawer::m_forwardForce>("m_forwardForce")
        .Field<&TrajectoryDrawer::m_upMod>("m_upMod")
        .Field<&TrajectoryDrawer::m_gizmosColor>("m_gizmosColor")
        .Field<&TrajectoryDrawer::m_updatePostion>("m_updatePostion")
        .Field<&TrajectoryDrawer::m_rememberedPosition>("m_rememberedPosition")
        .Field<&TrajectoryDrawer::draw>("draw");
}
