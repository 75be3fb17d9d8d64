/*
 * Spreads items over a horizontal row of pages and lets the player drag from one to the next.
 * PageGroupContent hands its items to PageGroup, which takes pages from a pool, fills each to its
 * grid's capacity and sets them side by side. Every frame PageGroupScroller moves the content
 * rect, following the pointer during a drag and easing to the nearest page otherwise, then passes
 * the page index to PageProgressPoints for its dots. The pool is made in PageGroup::Awake, and
 * SetContentNodes does nothing before that.
 */
#include "ui/menus/Pages.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Sprite.h"
#include "foundation/extensions/LayoutGroupExt.h"

#include <algorithm>
#include <cmath>

namespace quorvel::Runtime::UI {

// A grid assigned in the content wins; the page's own grid component is only the fallback.
void Page::Init() {
    rectTransform = GetComponent<engine::ui::RectTransform>();
    if (_grid.Empty()) _grid = GetComponent<engine::ui::GridLayoutGroup>();
}

void PageGroup::Awake() {
    _canvas = gameObject().GetComponentInParent<engine::ui::Canvas>(true);
    engine::ui::RectTransform* content = _content.Get();
    Page* source = _pageSource.Get();
    // Without a content rect or a source page the pool stays null, which the other methods treat
    // as having no pages.
    if (!content || !source) return;
    _pagesPool = std::make_unique<Pool<Page>>(
        *source, &content->transform(), Pool<Page>::DEFAULT_SIZE, [](Page& page) { page.Init(); }, false);
    // Pages already placed under this object are reused through the pool. The pool did not create
    // them, so they are initialised here.
    for (Page* page : gameObject().GetComponentsInChildren<Page>(true)) {
        page->Init();
        _pagesPool->Add(*page);
    }
}

void PageGroup::OnDestroy() {
    _pagesPool.reset();
}

std::vector<Page*> PageGroup::ActivePages() const {
    std::vector<Page*> out;
    if (!_pagesPool) return out;
    for (const auto& ref : _pagesPool->OutOfPoolItems())
        if (Page* page = ref.Get()) out.push_back(page);
    return out;
}

// Deals the items out in order, filling one page before taking the next. With 3 columns and 2
// rows, 8 items give a page of 6 and a page of 2; an empty list takes no page at all.
void PageGroup::SetContentNodes(const std::vector<engine::Transform*>& items) {
    if (!_pagesPool) return;
    // Pages from an earlier call go back first, so the group can be filled again with another
    // list.
    _pagesPool->ReturnAllObjectsToPool();
    size_t index = 0;
    while (index < items.size()) {
        Page& page = _pagesPool->Get();
        page.transform().SetAsLastSibling();
        // The page must be laid out to know how many cells fit on it.
        engine::ui::Canvas::UpdateAllLayouts();
        quorvel::Extensions::GridDimensions dims;
        if (engine::ui::GridLayoutGroup* grid = page.Grid())
            dims = quorvel::Extensions::LayoutGroupExt::GetFlexibleDimensions(*grid);
        // Both factors are at least 1, so each page takes at least one item. A capacity of 0 would
        // leave index where it is and the outer loop would never end.
        const size_t perPage = static_cast<size_t>(std::max(dims.columns, 1)) * std::max(dims.rows, 1);
        engine::Transform& cells = page.Grid() ? page.Grid()->transform() : page.transform();
        for (size_t n = 0; n < perPage && index < items.size(); ++n, ++index) {
            engine::Transform* item = items[index];
            item->SetParent(&cells, false);
            // An item may bring a position and scale from its former parent, so both are reset
            // under the new one.
            item->SetLocalPosition({0, 0, 0});
            item->SetLocalScale({1, 1, 1});
        }
    }
    AlignPages();
}

void PageGroup::AlignPages() {
    std::vector<Page*> pages = ActivePages();
    for (size_t i = 0; i < pages.size(); ++i) {
        engine::ui::RectTransform* rect = pages[i]->rectTransform.Get();
        if (!rect) continue;
        // With an offset of 20 and pages 300 wide, the pages land at 0, 320 and 640. The scroller
        // steps by view width plus the same offset, so the two agree only when a page is as wide
        // as the view.
        rect->SetAnchoredPosition({(_offset + rect->Size().x) * static_cast<float>(i), 0});
    }
}

// Filling waits for Start because the group's pool is made in Awake. Empty references are dropped
// and leave no gap in the cells.
void PageGroupContent::Start() {
    PageGroup* group = _pageGroup.Get();
    if (!group) return;
    std::vector<engine::Transform*> items;
    items.reserve(_items.size());
    for (auto& ref : _items)
        if (engine::ui::RectTransform* item = ref.Get()) items.push_back(&item->transform());
    group->SetContentNodes(items);
}

void PageProgressPoints::Awake() {
    if (engine::ui::Image* dot = _pointSource.Get()) {
        engine::ui::RectTransform* parent = _parent.Get();
        _pool = std::make_unique<Pool<engine::ui::Image>>(*dot, parent ? &parent->transform() : &transform());
    }
}

void PageProgressPoints::OnDestroy() {
    _pool.reset();
}

void PageProgressPoints::SetPagesState(int pointIndex, int totalCount) {
    // The scroller calls this every frame, so the dots are rebuilt only when the index or the
    // count changes.
    if (pointIndex == _currrentPointIndex && totalCount == _totalCount) return;
    _currrentPointIndex = pointIndex;
    _totalCount = totalCount;
    if (!_pool) return;
    _pool->ReturnAllObjectsToPool();
    engine::ui::RectTransform* parent = _parent.Get();
    for (int i = 0; i < totalCount; ++i) {
        engine::ui::Image& dot = _pool->Get(parent ? &parent->transform() : nullptr);
        dot.transform().SetAsLastSibling();
        dot.SetSprite(i == pointIndex ? _positive.Get() : _negative.Get());
    }
}

int PageGroupScroller::PageCount() const {
    const PageGroup* group = _pageGroup.Get();
    return group ? static_cast<int>(group->ActivePages().size()) : 0;
}

void PageGroupScroller::OnEnable() {
    const engine::ui::RectTransform* view = _viewRect.Get();
    const PageGroup* group = _pageGroup.Get();
    // The distance between pages is measured only here, so a view resized later keeps the old step
    // until the scroller is enabled again.
    _pagesOffset = (view ? view->Size().x : 0.0f) + (group ? group->offset() : 0.0f);
}

void PageGroupScroller::OnBeginDrag(engine::ui::PointerEventData& e) {
    engine::ui::RectTransform* view = _viewRect.Get();
    PageGroup* group = _pageGroup.Get();
    if (!view || !group || !group->ContentRect()) return;
    engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position,
                                                                         _pointerStartLocalCursor);
    // The content position and the pointer's start point are both kept, so OnDrag can work from
    // the total movement. Content at -320, grabbed at 100 and pulled to 40, goes to -380.
    _contentStartPosition = group->ContentRect()->AnchoredPosition();
    _dragging = true;
}

void PageGroupScroller::OnDrag(engine::ui::PointerEventData& e) {
    engine::ui::RectTransform* view = _viewRect.Get();
    if (!_dragging || !view || PageCount() < 2) return;
    engine::Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, local))
        return;
    // A NaN or infinite value would carry over into _currentPos, from which Snap computes an
    // integer index.
    if (!std::isfinite(local.x)) return;
    _currentPos = _contentStartPosition + engine::Vector2{local.x - _pointerStartLocalCursor.x, 0};
}

void PageGroupScroller::OnEndDrag(engine::ui::PointerEventData&) {
    _dragging = false;
}

// Moves the target to the nearest page. The content slides left as the index grows, hence the
// minus signs: with a step of 320, x = -500 gives 1.56, which rounds to page 2 and a target of
// -640. The clamp brings a drag past either end back to the first or last page.
void PageGroupScroller::Snap() {
    const int pages = PageCount();
    // This test also keeps the division below from a zero or NaN step.
    if (pages == 0 || !(_pagesOffset > 0)) return;
    const float position = -_currentPos.x / _pagesOffset;
    int index = static_cast<int>(std::floor(position + 0.5f)); // half a page goes to the later page
    index = std::clamp(index, 0, pages - 1);
    _currentPos.x = -_pagesOffset * static_cast<float>(index);
    _pageIndex = index;
}

void PageGroupScroller::Update() {
    PageGroup* group = _pageGroup.Get();
    engine::ui::RectTransform* content = group ? group->ContentRect() : nullptr;
    if (!content) return;
    if (_dragging) {
        content->SetAnchoredPosition(_currentPos);
    } else {
        Snap();
        // The share of the remaining distance covered this frame: speed 10 and a frame of 0.02 s
        // give 0.2, so 64 of 320 units. The clamp makes a long frame land on the target instead of
        // passing it.
        const float k = engine::Mathf::Clamp01(_pageChangeSpeed * engine::Time::DeltaTime());
        const engine::Vector2 p = content->AnchoredPosition();
        content->SetAnchoredPosition({p.x + (_currentPos.x - p.x) * k, p.y + (_currentPos.y - p.y) * k});
    }
    // Snap does not run during a drag, so the lit dot changes only after release.
    if (PageProgressPoints* progress = _progress.Get()) progress->SetPagesState(_pageIndex, PageCount());
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_TYPE_NAMED(UI::Page, "Page") {
    type.Base<engine::Behaviour>().Field<&UI::Page::_grid>("_grid");
}
QUORVEL_TYPE_NAMED(UI::PageGroup, "PageGroup") {
    type.Base<engine::Behaviour>()
        .Field<&UI::PageGroup::_pageSource>("_pageSource")
        .Field<&UI::PageGroup::_content>("_content")
        .Field<&UI::PageGroup::_offset>("_offset")
        .Method<&UI::PageGroup::AlignPages>("AlignPages");
}
QUORVEL_TYPE_NAMED(UI::PageGroupContent, "PageGroupContent") {
    type.Base<engine::Behaviour>()
        .Field<&UI::PageGroupContent::_pageGroup>("_pageGroup")
        .Field<&UI::PageGroupContent::_items>("_items");
}
QUORVEL_TYPE_NAMED(UI::PageProgressPoints, "PageProgressPoints") {
    type.Base<engine::Behaviour>()
        .Field<&UI::PageProgressPoints::_positive>("_positive")
        .Field<&UI::PageProgressPoints::_negative>("_negative")
        .Field<&UI::PageProgressPoints::_parent>("_parent")
        .Field<&UI::PageProgressPoints::_pointSource>("_pointSource");
}
// Only the content settings are registered; the step and the drag state are worked out at run
// time.
QUORVEL_TYPE_NAMED(UI::PageGroupScroller, "PageGroupScroller") {
    type.Base<engine::Behaviour>()
        .Field<&UI::PageGroupScroller::_pageGroup>("_pageGroup")
        .Field<&UI::PageGroupScroller::_viewRect>("_viewRect")
        .Field<&UI::PageGroupScroller::_pageChangeSpeed>("_pageChangeSpeed")
        .Field<&UI::PageGroupScroller::_progress>("_progress");
}
