#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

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
template <typename H>
void Send(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&), const char* name) {
    if (!go) return;
    for (size_t i = 0; i < go->Components().size(); ++i) {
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
        const auto& graphics = roots[i]->Graphics();
        for (size_t j = graphics.size(); j-- > 0;) {
            Graphic* g = graphics[j];
            if (g->RaycastTarget() && g->Rect().GroupBlocksRaycasts() && g->HitTest(point)) return g;
        }
    }
    return nullptr;
}

void EventSystem::Process() {
    if (Current() != this) return;
    Canvas::UpdateAllLayouts();
    Vector2 position = InputState::PointerPosition();
    _pointer.delta = _hasPosition ? position - _pointer.position : Vector2();
    _pointer.position = position;
    _hasPosition = true;
    Graphic* hit = Raycast(position);
    _pointer.hitGraphic = hit;
    GameObject* target = hit ? &hit->gameObject() : nullptr;

    ProcessMove(target);
    if (InputState::PointerDown()) ProcessPress();
    ProcessDrag();
    if (InputState::PointerUp()) ProcessRelease();
}

void EventSystem::ProcessPress() {
    PointerEventData& e = _pointer;
    _pressed = true;
    e.eligibleForClick = true;
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    GameObject* current = e.pointerEnter.Get();
    GameObject* pressed = HandlerOf<IPointerDownHandler>(current);
    Send<IPointerDownHandler>(pressed, e, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    if (!pressed) pressed = HandlerOf<IPointerClickHandler>(current);
    e.pointerPress = pressed;
    e.rawPointerPress = current;
    e.pointerDrag = HandlerOf<IDragHandler>(current);
    Send<IInitializePotentialDragHandler>(e.pointerDrag.Get(), e,
                                          &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                          "OnInitializePotentialDrag");
}

void EventSystem::ProcessMove(GameObject* target) {
    PointerEventData& e = _pointer;
    if (target == e.pointerEnter.Get() && (target || _hovered.empty())) return;
    // The chain from the new target up to its root; objects that stay in it get no events.
    _nextHovered.clear();
    for (GameObject* go = target; go; go = go->Parent())
        _nextHovered.emplace_back(go);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& go) {
        return std::find(list.begin(), list.end(), go) != list.end();
    };
    for (const Ref<GameObject>& old : _hovered)
        if (!old.Empty() && !contains(_nextHovered, old))
            Send<IPointerExitHandler>(old.Get(), e, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
    e.pointerEnter = target;
    for (size_t i = _nextHovered.size(); i-- > 0;)
        if (!_nextHovered[i].Empty() && !contains(_hovered, _nextHovered[i]))
            Send<IPointerEnterHandler>(_nextHovered[i].Get(), e, &IPointerEnterHandler::OnPointerEnter,
                                       "OnPointerEnter");
    std::swap(_hovered, _nextHovered);
}

void EventSystem::ProcessDrag() {
    PointerEventData& e = _pointer;
    GameObject* drag = e.pointerDrag.Get();
    if (!_pressed || !drag) return;
    if (!e.dragging) {
        float threshold = static_cast<float>(_pixelDragThreshold);
        if (e.useDragThreshold && (e.position - e.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        Send<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        e.dragging = true;
    }
    // Once another object drags, the pressed one is released without a click.
    if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
        Send<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        e.eligibleForClick = false;
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
    }
    if (e.delta.x != 0.0f || e.delta.y != 0.0f) Send<IDragHandler>(drag, e, &IDragHandler::OnDrag, "OnDrag");
}

void EventSystem::ProcessRelease() {
    PointerEventData& e = _pointer;
    _pressed = false;
    GameObject* press = e.pointerPress.Get();
    Send<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    GameObject* clickHandler = HandlerOf<IPointerClickHandler>(e.pointerEnter.Get());
    if (press && press == clickHandler && e.eligibleForClick) {
        ++e.clickCount;
        Send<IPointerClickHandler>(press, e, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
    }
    if (e.dragging) Send<IEndDragHandler>(e.pointerDrag.Get(), e, &IEndDragHandler::OnEndDrag, "OnEndDrag");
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
