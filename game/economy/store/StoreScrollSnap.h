// The store's paging scroll view: a swipe or the arrow buttons move the content a whole page at a
// time, gliding there on the wall clock (slow motion does not slow the store) while the store
// ignores taps.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
class RectTransform;
class ScrollRect;
} // namespace ui
} // namespace engine

namespace Game::Scripts::Runtime::Store {

class StoreScrollSnap : public engine::Behaviour,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler {
public:
    void Init();
    void MoveToIndex(int index);
    void SnapToIndex(int index);
    void SnapToNext();
    void SnapToPrev();
    int CurrentIndex() const { return _actualIndex; }
    bool IsLerping() const { return _isLerping; }
    int PageCount() const;
    int MaxIndex() const;

    engine::Event<int> OnChangeIndex;
    engine::Event<> OnStartDrag;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void LateUpdate() override;

private:
    QUORVEL_REFLECTED
    void UpdateArrows();
    void StartGlide();
    void PlaceContent(float x);
    float ContentX() const;

    int _startingIndex = 0;
    bool _wrapAround = false;
    float _lerpTimeMilliSeconds = 200;
    float _triggerPercent = 5;
    float _triggerAcceleration = 1;
    engine::Vector2 _targetPosition;
    engine::Ref<engine::GameObject> _leftNavigationButton;
    engine::Ref<engine::GameObject> _rightNavigationButton;
    int _actualIndex = 0;
    int _cellIndex = 0;
    engine::Ref<engine::ui::ScrollRect> _scrollRect;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ui::RectTransform> _content;
    engine::Vector2 _cellSize;
    bool _indexChangeTriggered = false;
    bool _isLerping = false;
    double _lerpStartedAt = 0; // seconds on the engine's monotonic real-time clock
    engine::Vector2 _releasedPosition;
    engine::Vector2 _pressPosition;
};

} // namespace Game::Scripts::Runtime::Store
