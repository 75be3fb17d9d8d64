/*
 * Markers follow the static events of WaypointModule: becameHidden takes one from the pool, while
 * becameVisible and destroyed give it back. _activeWaypoints maps a module's instance id to its
 * marker and has to change together with the pool, or a character could be refused a marker or
 * keep a stale one. Update then places the markers that are out of the pool. Awake has to build
 * the pool first, since without it the events and updates do nothing.
 */
#include "game/level/WaypointsRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/characters/Character.h"

#include <algorithm>
#include <vector>

namespace Game::Scripts::Runtime::Level {

void Waypoint::Awake() {
    _rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
}

void Waypoint::Init(WaypointModule& target, engine::Camera* renderCamera,
                    engine::ui::RectTransform& parentRect) {
    _target = &target;
    _renderCamera = renderCamera;
    _parentRect = &parentRect;
}

void Waypoint::UpdateTransform() {
    WaypointModule* target = _target.Get();
    engine::ui::RectTransform* parent = _parentRect.Get();
    engine::ui::RectTransform* self = _rectTransform.Get();
    if (!target || !parent || !self) return;
    const engine::Vector3 s = target->GetScreenPosition();
    engine::Vector2 l;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, {s.x, s.y}, l)) return;
    // Clamping to half the width and height takes the rectangle's centre as the origin: on an 800
    // by 600 canvas a target at (0, 500) puts the marker at (0, 300).
    const engine::Rect rect = parent->GetRect();
    const float w = rect.width / 2, h = rect.height / 2;
    self->SetAnchoredPosition({engine::Mathf::Clamp(l.x, -w, w), engine::Mathf::Clamp(l.y, -h, h)});
    // The marker's left side points at the target; inside the canvas it rests unturned.
    const engine::Vector3 local = self->transform().LocalPosition();
    // The position is read back after the move, so the direction runs from the clamped marker to
    // the unclamped target. From (0, 300) to (0, 500) that is straight up, which is -90 degrees
    // from the left-pointing axis. Where both points coincide the vector is zero and has no
    // direction, hence the separate case for angle 0.
    const engine::Vector3 d =
        (engine::Vector3(l.x, l.y, 0) - engine::Vector3(local.x, local.y, 0)).Normalized();
    const float angle = d == engine::Vector3() ? 0.0f
                                               : engine::Vector3::SignedAngle(engine::Vector3(-1, 0, 0), d,
                                                                              engine::Vector3::Forward());
    self->transform().SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::Forward()));
}

void WaypointsRenderer::Awake() {
    if (!_canvas) _canvas = gameObject().GetComponent<engine::ui::Canvas>();
    if (!_canvasGroup) _canvasGroup = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (const engine::Prefab* prefab = _waypointPrefab.Get()) {
        engine::ui::Canvas* canvas = _canvas.Get();
        _waypointsPool = std::make_unique<quorvel::Runtime::Pool<Waypoint>>(
            *prefab, canvas ? &canvas->transform() : &transform(), MAX_WAYPOINTS);
    }
}

void WaypointsRenderer::Start() {
    if (_hideOnStart) Hide();
}

void WaypointsRenderer::Show() {
    if (auto* group = _canvasGroup.Get()) group->SetAlpha(1);
}

// Only the alpha changes: events still hand out markers and Update still moves them, so Show
// reveals them already in place.
void WaypointsRenderer::Hide() {
    if (auto* group = _canvasGroup.Get()) group->SetAlpha(0);
}

void WaypointsRenderer::OnEnable() {
    WaypointModule::becameVisible.Add(this, &WaypointsRenderer::WaypointBecameVisible);
    WaypointModule::destroyed.Add(this, &WaypointsRenderer::WaypointBecameVisible);
    WaypointModule::becameHidden.Add(this, &WaypointsRenderer::WaypointBecameHidden);
    // Characters that went out of view while the renderer was off get their markers back.
    std::vector<WaypointModule*> modules = engine::GameObject::FindObjectsOfType<WaypointModule>();
    // Sorting by instance id makes the order in which markers are handed out independent of the
    // search order.
    std::sort(modules.begin(), modules.end(), [](const WaypointModule* a, const WaypointModule* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    // A character that is not initialised is left out because its module's Init raises
    // becameHidden itself, and that would throw if a marker had already been given here.
    for (WaypointModule* module : modules)
        if (module->Enabled() && module->owner && module->owner->Initialised() && !module->WasInView() &&
            !MarkerOf(*module))
            WaypointBecameHidden(*module);
}

void WaypointsRenderer::OnDisable() {
    WaypointModule::becameVisible.Remove(this, &WaypointsRenderer::WaypointBecameVisible);
    WaypointModule::destroyed.Remove(this, &WaypointsRenderer::WaypointBecameVisible);
    WaypointModule::becameHidden.Remove(this, &WaypointsRenderer::WaypointBecameHidden);
    if (_waypointsPool) _waypointsPool->ReturnAllObjectsToPool(false, false);
    // Forgetting them too, so enabling again never lists a character twice.
    _activeWaypoints.clear();
}

Waypoint* WaypointsRenderer::MarkerOf(const WaypointModule& module) const {
    const auto it = _activeWaypoints.find(module.GetInstanceID());
    return it == _activeWaypoints.end() ? nullptr : it->second.Get();
}

// Both checks come before the pool is asked, so neither the throw nor an absent canvas leaves a
// marker out of the pool without a map entry.
void WaypointsRenderer::WaypointBecameHidden(WaypointModule& module) {
    if (!_waypointsPool) return;
    const int key = module.GetInstanceID();
    if (_activeWaypoints.count(key)) throw Characters::DuplicateKeyError(module.gameObject().Name());
    engine::ui::Canvas* canvas = _canvas.Get();
    if (!canvas) return;
    Waypoint& marker = _waypointsPool->Get(nullptr);
    marker.Init(module, _uiCamera.Get(), canvas->Rect());
    _activeWaypoints.emplace(key, &marker);
}

// A module with no entry is ignored because calls can repeat: a death raises becameVisible, and
// the later destruction raises destroyed for the same module.
void WaypointsRenderer::WaypointBecameVisible(WaypointModule& module) {
    const auto it = _activeWaypoints.find(module.GetInstanceID());
    if (it == _activeWaypoints.end()) return;
    if (Waypoint* marker = it->second.Get())
        if (_waypointsPool) _waypointsPool->Add(*marker, false, false);
    _activeWaypoints.erase(it);
}

void WaypointsRenderer::Update() {
    if (!_waypointsPool) return;
    const auto& inUse = _waypointsPool->OutOfPoolItems();
    if (inUse.empty()) return;
    // Markers are placed in the canvas' own space, so it must be laid out (cheap when unchanged).
    if (engine::ui::Canvas* canvas = _canvas.Get()) canvas->UpdateLayout();
    for (size_t i = inUse.size(); i-- > 0;)
        if (Waypoint* marker = inUse[i].Get()) marker->UpdateTransform();
}

} // namespace Game::Scripts::Runtime::Level
