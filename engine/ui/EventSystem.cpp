#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> live;
    return live;
}

template <typename H> bool Handles(const GameObject& go) {
    for (const auto& c : go.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest parent with a live handler of H.
template <typename H> GameObject* HandlerOf(GameObject* go) {
    for (; go; go = go->Parent())
        if (Handles<H>(*go)) return go;
    return nullptr;
}

// Every live handler of H on the object; a handler that throws is logged and the rest still run.
// A handler may destroy the object or the event system that owns `e` (even at once): the walk
// re-reads both after every call.
template <typename H>
void Send(const Ref<EventSystem>& owner, GameObject* target, PointerEventData& e,
          void (H::*fn)(PointerEventData&), const char* name) {
    Ref<GameObject> ref(target);
    for (size_t i = 0;; ++i) {
        GameObject* go = ref.Get();
        if (!owner) return;
        if (!go || i >= go->Components().size()) return;
        Component* c = go->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) Engine::Current().Call(*c, name, [&] { (h->*fn)(e); });
    }
}

} // namespace

EventSystem* EventSystem::Current() {
    return Live().empty() ? nullptr : Live().front();
}

bool EventSystem::IsPointerOverUI() {
    EventSystem* current = Current();
    return current && current->IsPointerOverGameObject();
}

int EventSystem::TouchCount() {
    return InputState::PointerHeld() ? 1 : 0;
}

void EventSystem::OnEnable() {
    Live().push_back(this);
    InputState::EnsureInstalled();
    Engine::Current().onInputEvents.Add(this, &EventSystem::Process);
}

void EventSystem::OnDisable() {
    Engine::Current().onInputEvents.Remove(this, &EventSystem::Process);
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    _pointer = PointerEventData();
    _pressed = false;
    _hasPosition = false;
    _hovered.clear();
}

Graphic* EventSystem::Raycast(const Vector2& screenPoint) {
    const auto& roots = Canvas::RootsInDrawOrder();
    for (size_t i = roots.size(); i-- > 0;) {
        Vector2 point;
        if (!roots[i]->ScreenToCanvasPoint(screenPoint, point)) continue;
        if (Graphic* g = roots[i]->RaycastTarget(point)) return g;
    }
    return nullptr;
}

bool EventSystem::StillHere(const Ref<EventSystem>& self) {
    const EventSystem* system = self.Get();
    return system && system->_hasPosition; // disabling forgets the position
}

void EventSystem::Process() {
    if (Current() != this) return;
    Canvas::UpdateAllLayouts();
    // A position that is not a number (a broken device or script) would pass every drag threshold
    // and spread into what is dragged: the pointer stays where it was.
    Vector2 position = InputState::PointerPosition();
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        position = _hasPosition ? _pointer.position : Vector2();
    _pointer.delta = _hasPosition ? position - _pointer.position : Vector2();
    _pointer.position = position;
    _hasPosition = true;
    Graphic* hit = Raycast(position);
    _pointer.hitGraphic = hit;
    GameObject* target = hit ? &hit->gameObject() : nullptr;

    // Handlers may disable or destroy this event system: each step checks it is still here.
    Ref<EventSystem> self(this);
    auto here = [&] { return StillHere(self); };
    const bool down = InputState::PointerDown(), up = InputState::PointerUp(),
               held = InputState::PointerHeld();
    ProcessMove(target);
    if (!here()) return;
    if (up && down && _pressed) {
        // Lifted and pressed again within one frame: the first press ends (up, click, end of
        // drag) before the second begins.
        ProcessRelease();
        if (here()) ProcessPress();
        if (here()) ProcessDrag();
        if (here() && !held) ProcessRelease();
        return;
    }
    if (down) ProcessPress();
    if (here()) ProcessDrag();
    if (here() && up) ProcessRelease();
    // A tap and a new press within one frame: the new press is held.
    if (here() && up && down && held) ProcessPress();
}

void EventSystem::ProcessPress() {
    PointerEventData& e = _pointer;
    _pressed = true;
    e.eligibleForClick = true;
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    Ref<EventSystem> self(this);
    const Ref<GameObject> current = e.pointerEnter;
    Ref<GameObject> pressed = HandlerOf<IPointerDownHandler>(current.Get());
    const bool hasDownHandler = !pressed.Empty();
    Send<IPointerDownHandler>(self, pressed.Get(), e, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    if (!StillHere(self)) return;
    if (!hasDownHandler) pressed = HandlerOf<IPointerClickHandler>(current.Get());
    e.pointerPress = pressed;
    e.rawPointerPress = current;
    e.pointerDrag = HandlerOf<IDragHandler>(current.Get());
    Send<IInitializePotentialDragHandler>(self, e.pointerDrag.Get(), e,
                                          &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                          "OnInitializePotentialDrag");
}

void EventSystem::ProcessMove(GameObject* target) {
    PointerEventData& e = _pointer;
    if (target == e.pointerEnter.Get() && (target || _hovered.empty())) return;
    const Ref<GameObject> targetRef(target);
    Ref<EventSystem> self(this);
    // The chain from the new target up to its root; objects that stay in it get no events.
    _nextHovered.clear();
    for (GameObject* go = target; go; go = go->Parent())
        _nextHovered.emplace_back(go);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& go) {
        return std::find(list.begin(), list.end(), go) != list.end();
    };
    // By index and re-checked: handlers may destroy hovered objects or this event system.
    for (size_t i = 0; StillHere(self) && i < _hovered.size(); ++i) {
        Ref<GameObject> old = _hovered[i];
        if (!old.Empty() && !contains(_nextHovered, old))
            Send<IPointerExitHandler>(self, old.Get(), e, &IPointerExitHandler::OnPointerExit,
                                      "OnPointerExit");
    }
    if (!StillHere(self)) return;
    e.pointerEnter = targetRef;
    for (size_t i = _nextHovered.size(); StillHere(self) && i-- > 0;) {
        Ref<GameObject> next = _nextHovered[i];
        if (!next.Empty() && !contains(_hovered, next))
            Send<IPointerEnterHandler>(self, next.Get(), e, &IPointerEnterHandler::OnPointerEnter,
                                       "OnPointerEnter");
    }
    if (StillHere(self)) std::swap(_hovered, _nextHovered);
}

void EventSystem::ProcessDrag() {
    PointerEventData& e = _pointer;
    Ref<EventSystem> self(this);
    const Ref<GameObject> drag = e.pointerDrag;
    if (!_pressed || !drag) return;
    if (!e.dragging) {
        float threshold = static_cast<float>(_pixelDragThreshold);
        if (e.useDragThreshold && (e.position - e.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        Send<IBeginDragHandler>(self, drag.Get(), e, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        if (!StillHere(self)) return;
        e.dragging = true;
    }
    // Once another object drags, the pressed one is released without a click.
    if (GameObject* press = e.pointerPress.Get(); press && press != drag.Get()) {
        Send<IPointerUpHandler>(self, press, e, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        if (!StillHere(self)) return;
        e.eligibleForClick = false;
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
    }
    if (e.delta.x != 0.0f || e.delta.y != 0.0f)
        Send<IDragHandler>(self, drag.Get(), e, &IDragHandler::OnDrag, "OnDrag");
}

void EventSystem::ProcessRelease() {
    PointerEventData& e = _pointer;
    Ref<EventSystem> self(this);
    _pressed = false;
    const Ref<GameObject> press = e.pointerPress;
    Send<IPointerUpHandler>(self, press.Get(), e, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    if (!StillHere(self)) return;
    GameObject* clickHandler = HandlerOf<IPointerClickHandler>(e.pointerEnter.Get());
    if (press && press.Get() == clickHandler && e.eligibleForClick) {
        ++e.clickCount;
        Send<IPointerClickHandler>(self, press.Get(), e, &IPointerClickHandler::OnPointerClick,
                                   "OnPointerClick");
        if (!StillHere(self)) return;
    }
    if (e.dragging) {
        Send<IEndDragHandler>(self, e.pointerDrag.Get(), e, &IEndDragHandler::OnEndDrag, "OnEndDrag");
        if (!StillHere(self)) return;
    }
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::EventSystem, "EventSystem") {
    type.Base<engine::Behaviour>().Field<&engine::ui::EventSystem::_pixelDragThreshold>(
        "_pixelDragThreshold");
}
