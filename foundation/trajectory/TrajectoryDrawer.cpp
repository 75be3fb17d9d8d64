/*
 * Samples the arc of a body launched by a force and shows it through a line renderer or pooled
 * dots. UpdateTrajcetory is the per-call path: it refills the point list through
 * CalculateTrajectory, then passes it to the chosen display. StartTrajcetory enables the line, and
 * EndTrajectory hides whatever was drawn. Drag and collisions play no part in the arc.
 */
#include "foundation/trajectory/TrajectoryDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace quorvel::Runtime {

void TrajectoryDrawer::Start() {
    // Without a prefab no pool is made, and the dotted display then draws nothing.
    if (engine::Transform* dot = _pointPrefab.Get())
        _dots = std::make_unique<Pool<engine::Transform>>(*dot, nullptr);
}

void TrajectoryDrawer::OnDestroy() {
    _dots.reset();
}

void TrajectoryDrawer::StartTrajcetory() {
    if (auto* line = _renderer.Get()) line->SetEnabled(true);
}

void TrajectoryDrawer::EndTrajectory() {
    if (auto* line = _renderer.Get()) line->SetEnabled(false);
    if (_renderType == RenderType::Line || !_dots) return;
    // The dots are already back in the pool but were left visible, so each one has to be hidden
    // here.
    for (const engine::Ref<engine::Transform>& dot : _dots->Items())
        if (engine::Transform* t = dot.Get()) t->gameObject().SetActive(false);
}

// Later arcs start from this spot even if the object moves on.
void TrajectoryDrawer::FreezeStartPosition() {
    _updatePostion = false;
    _rememberedPosition = transform().Position();
}

void TrajectoryDrawer::CalculateTrajectory(const engine::Rigidbody& body) {
    // Speed gained in one physics step: an upward force of 500 on mass 2 with a step of 0.02 gives
    // 5.
    const engine::Vector3 v = force / body.Mass() * engine::Time::FixedDeltaTime();
    const float g = engine::Physics::Gravity().y;
    const int n = std::clamp(_pointsCount, 0, 10000);
    // Without gravity nothing brings the body back: draw the straight line it flies for a second.
    const float flight = std::abs(g) > 1e-6f ? -2.0f * v.y / g : 1.0f;
    const engine::Vector3 p = _updatePostion ? transform().Position() : _rememberedPosition;
    _points.clear();
    for (int i = 0; i < n; ++i) {
        // Time runs from 0 up to, but not including, the landing. With an upward speed of 5,
        // gravity of -10 and 20 points, the flight lasts 1 second, point 10 is the peak at 1.25
        // above the start, and the last point is at 0.95 seconds.
        const float t = flight * float(i) / float(n);
        _points.emplace_back(p.x + v.x * t, p.y + v.y * t + 0.5f * g * t * t, p.z + v.z * t);
    }
}

void TrajectoryDrawer::UpdateTrajcetory(engine::Rigidbody& body) {
    // Switched off, this leaves both the point list and the last drawn picture as they were.
    if (!draw) return;
    CalculateTrajectory(body);
    if (_renderType == RenderType::Line) {
        if (auto* line = _renderer.Get()) line->SetPositions(_points);
        return;
    }
    if (!_dots) return;
    for (const engine::Vector3& point : _points)
        _dots->Get().transform().SetPosition(point);
    // Back to the pool but left in place and visible, so the next call reuses them in order.
    _dots->ReturnAllObjectsToPool(false, true);
}

} // namespace quorvel::Runtime

// These numbers repeat the enumerators' values in the header and must stay equal to them.
QUORVEL_ENUM(quorvel::Runtime::RenderType, {{"Line", 0}, {"Dotted", 1}, {"Gizmos", 2}});

QUORVEL_TYPE_NAMED(quorvel::Runtime::TrajectoryDrawer, "TrajectoryDrawer") {
    using quorvel::Runtime::TrajectoryDrawer;
    type.Base<engine::Behaviour>()
        .Field<&TrajectoryDrawer::_pointsCount>("m_pointsCount")
        .Field<&TrajectoryDrawer::force>("force")
        .Field<&TrajectoryDrawer::_renderType>("m_renderType")
        .Field<&TrajectoryDrawer::_renderer>("m_renderer")
        .Field<&TrajectoryDrawer::_pointPrefab>("m_pointPrefab")
        .Field<&TrajectoryDrawer::_rigidbody>("m_rigidbody")
        .Field<&TrajectoryDrawer::_useForwardForce>("m_useForwardForce")
        .Field<&TrajectoryDrawer::_forwardRotationOffset>("m_forwardRotationOffset")
        .Field<&TrajectoryDrawer::_forwardForce>("m_forwardForce")
        .Field<&TrajectoryDrawer::_upMod>("m_upMod")
        .Field<&TrajectoryDrawer::_gizmosColor>("m_gizmosColor")
        .Field<&TrajectoryDrawer::_updatePostion>("m_updatePostion")
        .Field<&TrajectoryDrawer::_rememberedPosition>("m_rememberedPosition")
        .Field<&TrajectoryDrawer::draw>("draw");
}
