/*
 * Moves a scroll view's content so that it rests on whole pages, with page n at x = -n * cell
 * width. Init must run first, once the pages exist, because it finds the scroll rect and reads the
 * cell size that the other methods divide and multiply by. Drags and arrow buttons both end in
 * SnapToIndex, which records the new index, tells listeners and starts a glide that LateUpdate
 * carries out; MoveToIndex does the same without the glide. The two index fields start equal and
 * shift by the same amount.
 */
#include "game/economy/store/StoreScrollSnap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Game::Scripts::Runtime::Store {

void StoreScrollSnap::Init() {
    _actualIndex = _cellIndex = _startingIndex;
    _scrollRect = GetComponent<engine::ui::ScrollRect>();
    _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    _content = _scrollRect.Get() ? _scrollRect.Get()->Content() : nullptr;
    engine::ui::RectTransform* content = _content.Get();
    if (!content) return;
    // The cell width has to be known before the placing and sizing below, which are both multiples
    // of it.
    if (auto* grid = content->GetComponent<engine::ui::GridLayoutGroup>()) _cellSize = grid->CellSize();
    PlaceContent(-_cellSize.x * static_cast<float>(_cellIndex));
    content->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal,
                                       _cellSize.x * static_cast<float>(PageCount()));
    if (_startingIndex < PageCount()) MoveToIndex(_startingIndex);
}

// Counts only children that are active and not being destroyed, so old pages on their way out do
// not widen the content or raise the last index.
int StoreScrollSnap::PageCount() const {
    const engine::ui::RectTransform* content = _content.Get();
    if (!content) return 0;
    int count = 0;
    const engine::Transform& t = content->transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (t.GetChild(i).gameObject().ActiveSelf() && !t.GetChild(i).gameObject().IsDestroying()) ++count;
    return count;
}

// The last index that still fills the view: with 4 pages of width 500 in a view of 1000, two fit,
// so the result is 2. It goes negative when fewer pages exist than fit, and callers must allow for
// that.
int StoreScrollSnap::MaxIndex() const {
    const engine::ui::ScrollRect* scroll = _scrollRect.Get();
    const float view = scroll ? scroll->Viewport().Size().x : 0.0f;
    const int perView = _cellSize.x > 0 ? static_cast<int>(std::floor(view / _cellSize.x)) : 1;
    return PageCount() - perView;
}

float StoreScrollSnap::ContentX() const {
    const engine::ui::RectTransform* content = _content.Get();
    return content ? content->AnchoredPosition().x : 0.0f;
}

void StoreScrollSnap::PlaceContent(float x) {
    if (engine::ui::RectTransform* content = _content.Get())
        content->SetAnchoredPosition({x, content->AnchoredPosition().y});
}

void StoreScrollSnap::UpdateArrows() {
    if (engine::GameObject* left = _leftNavigationButton.Get()) left->SetActive(_actualIndex > 0);
    if (engine::GameObject* right = _rightNavigationButton.Get())
        right->SetActive(_actualIndex < PageCount() - 1);
}

// An index out of range is replaced by the current one, yet the arrows, the event and the placing
// still run, so listeners can be told of an unchanged index.
void StoreScrollSnap::MoveToIndex(int n) {
    if (n < 0 || n > MaxIndex())
        n = _cellIndex;
    else {
        _actualIndex += n - _cellIndex;
        _cellIndex = n;
    }
    UpdateArrows();
    OnChangeIndex.Invoke(n);
    _targetPosition = {-_cellSize.x * static_cast<float>(n),
                       _content.Get() ? _content.Get()->AnchoredPosition().y : 0};
    PlaceContent(_targetPosition.x);
}

void StoreScrollSnap::SnapToIndex(int n) {
    // Wrapping past either end is not supported: the store always clamps to its pages.
    n = std::clamp(n, 0, std::max(MaxIndex(), 0));
    _actualIndex += n - _cellIndex;
    _cellIndex = n;
    UpdateArrows();
    // Listeners hear the new index before the glide starts, while the content is still at its old
    // place.
    OnChangeIndex.Invoke(n);
    _targetPosition = {-_cellSize.x * static_cast<float>(n),
                       _content.Get() ? _content.Get()->AnchoredPosition().y : 0};
    StartGlide();
}

void StoreScrollSnap::SnapToNext() {
    // An arrow press is announced like the start of a swipe, so listeners handle both the same
    // way.
    OnStartDrag.Invoke();
    SnapToIndex(_cellIndex + 1);
}

void StoreScrollSnap::SnapToPrev() {
    OnStartDrag.Invoke();
    SnapToIndex(_cellIndex - 1);
}

// Needs _targetPosition set beforehand. Raycasts stay blocked until LateUpdate reaches the target,
// and the scroll rect's own movement is stopped so it does not pull against the glide.
void StoreScrollSnap::StartGlide() {
    _releasedPosition = {ContentX(), _targetPosition.y};
    _lerpStartedAt = engine::Time::RealtimeSinceStartup();
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->SetBlocksRaycasts(false);
    if (engine::ui::ScrollRect* scroll = _scrollRect.Get()) scroll->StopMovement();
    _isLerping = true;
}

void StoreScrollSnap::LateUpdate() {
    if (!_isLerping) return;
    const double elapsedMs = (engine::Time::RealtimeSinceStartup() - _lerpStartedAt) * 1000.0;
    // With 200 ms, 50 ms elapsed gives t = 0.25, so a glide from 0 to -1000 stands at -250. A
    // duration of zero or less jumps to the target in one step.
    const float t = _lerpTimeMilliSeconds > 0
                        ? engine::Mathf::Clamp01(static_cast<float>(elapsedMs / _lerpTimeMilliSeconds))
                        : 1.0f;
    const float x = engine::Mathf::Lerp(_releasedPosition.x, _targetPosition.x, t);
    PlaceContent(x);
    if (std::fabs(x - _targetPosition.x) < 0.001f) {
        _isLerping = false;
        if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->SetBlocksRaycasts(true);
    }
}

void StoreScrollSnap::OnBeginDrag(engine::ui::PointerEventData& e) {
    _pressPosition = e.pressPosition;
    OnStartDrag.Invoke();
}

// Speed is in pointer units per millisecond: 40 units in 0.02 s is 2. One fast moment sets the
// flag for the rest of the drag, even if the finger slows before release.
void StoreScrollSnap::OnDrag(engine::ui::PointerEventData& e) {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (!(dt > 0)) return;
    const float speed = std::fabs(e.delta.x / (dt * 1000.0f));
    if (speed > _triggerAcceleration && std::isfinite(speed)) _indexChangeTriggered = true;
}

void StoreScrollSnap::OnEndDrag(engine::ui::PointerEventData& e) {
    if (!(_cellSize.x > 0)) return;
    // Distance from the resting place, in pages: width 1000, index 1 and content at -1070 give
    // 0.07. That is 7 percent, enough to turn the page at a trigger of 5.
    const float d = std::fabs((ContentX() + _cellSize.x * static_cast<float>(_cellIndex)) / _cellSize.x);
    const bool change = _indexChangeTriggered || d * 100.0f > _triggerPercent;
    _indexChangeTriggered = false;
    if (!change) {
        SnapToIndex(_cellIndex);
        return;
    }
    // A finger that ends left of where it pressed moves to a higher index.
    const int direction = _pressPosition.x - e.position.x > 0 ? 1 : -1;
    const float whole = std::floor(d);
    int amount = 1;
    // Long drags can pass several pages, and the remainder counts as one more only beyond the
    // trigger. At 5 percent, 1.03 pages moves 1 and 1.2 moves 2.
    if (whole > 0) amount = static_cast<int>(whole) + ((d - whole) * 100.0f > _triggerPercent ? 1 : 0);
    SnapToIndex(_cellIndex + direction * amount);
}

} // namespace Game::Scripts::Runtime::Store

namespace St = Game::Scripts::Runtime::Store;

QUORVEL_TYPE_NAMED(St::StoreScrollSnap, "StoreScrollSnap") {
    type.Base<engine::Behaviour>()
        .Field<&St::StoreScrollSnap::_startingIndex>("_startingIndex")
        .Field<&St::StoreScrollSnap::_wrapAround>("_wrapAround")
        .Field<&St::StoreScrollSnap::_lerpTimeMilliSeconds>("_lerpTimeMilliSeconds")
        .Field<&St::StoreScrollSnap::_triggerPercent>("_triggerPercent")
        .Field<&St::StoreScrollSnap::_triggerAcceleration>("_triggerAcceleration")
        .Field<&St::StoreScrollSnap::_leftNavigationButton>("_leftNavigationButton")
        .Field<&St::StoreScrollSnap::_rightNavigationButton>("_rightNavigationButton")
        .Method<&St::StoreScrollSnap::SnapToNext>("SnapToNext")
        .Method<&St::StoreScrollSnap::SnapToPrev>("SnapToPrev");
}
