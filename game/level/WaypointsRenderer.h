// The screen-edge pointers: one pooled marker per marked character out of view, stuck to the
// canvas edge nearest to it and turned towards it.
#pragma once

#include "engine/assets/Prefab.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/pools/Pool.h"
#include "foundation/pools/PoolItem.h"
#include "game/level/WaypointModule.h"

#include <memory>
#include <unordered_map>

namespace Game::Scripts::Runtime::Level {

class Waypoint : public quorvel::Runtime::PoolItem<Waypoint> {
public:
    void Init(WaypointModule& target, engine::Camera* renderCamera, engine::ui::RectTransform& parentRect);
    void UpdateTransform();
    WaypointModule* Target() const { return _target.Get(); }
    engine::ui::RectTransform* Rect() const { return _rectTransform.Get(); }

protected:
    void Awake() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Camera> _renderCamera;
    engine::Ref<WaypointModule> _target;
    engine::Ref<engine::ui::RectTransform> _parentRect;
    engine::Ref<engine::ui::RectTransform> _rectTransform;
};

class WaypointsRenderer : public engine::Behaviour {
public:
    static constexpr int MAX_WAYPOINTS = 200;

    void Show();
    void Hide();
    // The markers showing now.
    size_t ActiveCount() const { return _activeWaypoints.size(); }
    Waypoint* MarkerOf(const WaypointModule& module) const;

    void WaypointBecameHidden(WaypointModule& module);
    void WaypointBecameVisible(WaypointModule& module);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Prefab> _waypointPrefab;
    bool _hideOnStart = false;
    std::unique_ptr<quorvel::Runtime::Pool<Waypoint>> _waypointsPool;
    // Keyed by the module's instance id, so the order of markers never follows addresses.
    std::unordered_map<int, engine::Ref<Waypoint>> _activeWaypoints;
};

} // namespace Game::Scripts::Runtime::Level
