// Predicts and draws the ballistic path a rigid body takes after one physics step of a force: as
// a line, or as a row of pooled dots. Scene set-ups call it; the game's code does not.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "foundation/pools/Pool.h"

#include <memory>
#include <vector>

namespace quorvel::Runtime {

enum class RenderType { Line = 0, Dotted = 1, Gizmos = 2 };

class TrajectoryDrawer : public engine::Behaviour {
public:
    engine::Vector3 force;
    bool draw = true;

    void StartTrajcetory();
    void UpdateTrajcetory(engine::Rigidbody& body);
    void EndTrajectory();
    void FreezeStartPosition();
    void CalculateTrajectory(const engine::Rigidbody& body);
    const std::vector<engine::Vector3>& Points() const { return _points; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    int _pointsCount = 20;
    RenderType _renderType = RenderType::Line;
    engine::Ref<engine::LineRenderer> _renderer;
    engine::Ref<engine::Transform> _pointPrefab;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _useForwardForce = false;
    engine::Vector3 _forwardRotationOffset;
    float _forwardForce = 0;
    float _upMod = 0;
    engine::Color _gizmosColor = engine::Color::Red();
    bool _updatePostion = true;
    engine::Vector3 _rememberedPosition;
    std::unique_ptr<Pool<engine::Transform>> _dots;
    std::vector<engine::Vector3> _points;
};

} // namespace quorvel::Runtime
