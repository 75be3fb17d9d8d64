// A horizontally paged container: UI items laid out on pooled pages of a grid, a scroller that
// follows a swipe and snaps to the nearest page, and a row of page dots (the store's item grid).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/pools/Pool.h"
#include "foundation/pools/PoolItem.h"

#include <memory>
#include <vector>

namespace engine::ui {
class Canvas;
class GridLayoutGroup;
class Image;
class RectTransform;
class Sprite;
} // namespace engine::ui

namespace quorvel::Runtime::UI {

class Page : public PoolItem<Page> {
public:
    void Init();
    engine::ui::GridLayoutGroup* Grid() const { return _grid.Get(); }
    engine::Ref<engine::ui::RectTransform> rectTransform;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::GridLayoutGroup> _grid;
};

class PageGroup : public engine::Behaviour {
public:
    float offset() const { return _offset; }
    void SetOffset(float offset) { _offset = offset; }
    std::vector<Page*> ActivePages() const;
    engine::ui::RectTransform* ContentRect() const { return _content.Get(); }

    // Lays the items out page by page, a grid's worth on each.
    template <typename T> void SetContent(const std::vector<T*>& items) {
        std::vector<engine::Transform*> nodes;
        nodes.reserve(items.size());
        for (T* item : items)
            if (item) nodes.push_back(&item->transform());
        SetContentNodes(nodes);
    }
    void SetContentNodes(const std::vector<engine::Transform*>& items);
    void AlignPages();

    void Awake() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Page> _pageSource;
    engine::Ref<engine::ui::RectTransform> _content;
    float _offset = 0;
    std::unique_ptr<Pool<Page>> _pagesPool;
    engine::Ref<engine::ui::Canvas> _canvas;
};

// Hands a page group authored items when the screen starts (fixed lists, the gallery); the
// store fills its pages from code instead.
class PageGroupContent : public engine::Behaviour {
public:
    void Start() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<PageGroup> _pageGroup;
    std::vector<engine::Ref<engine::ui::RectTransform>> _items;
};

class PageProgressPoints : public engine::Behaviour {
public:
    void SetPagesState(int pointIndex, int totalCount);
    int CurrentIndex() const { return _currrentPointIndex; }
    int TotalCount() const { return _totalCount; }

    void Awake() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::Sprite> _positive;
    engine::Ref<engine::ui::Sprite> _negative;
    engine::Ref<engine::ui::RectTransform> _parent;
    engine::Ref<engine::ui::Image> _pointSource;
    std::unique_ptr<Pool<engine::ui::Image>> _pool;
    int _currrentPointIndex = 0;
    int _totalCount = 0;
};

class PageGroupScroller : public engine::Behaviour,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler {
public:
    int PageIndex() const { return _pageIndex; }
    bool Dragging() const { return _dragging; }

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnEnable() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    void Snap();
    int PageCount() const;

    engine::Ref<PageGroup> _pageGroup;
    engine::Ref<engine::ui::RectTransform> _viewRect;
    float _pageChangeSpeed = 10;
    engine::Ref<PageProgressPoints> _progress;
    engine::Vector2 _pointerStartLocalCursor;
    bool _dragging = false;
    engine::Vector2 _contentStartPosition;
    float _pagesOffset = 0;
    engine::Vector2 _currentPos;
    int _pageIndex = 0;
};

} // namespace quorvel::Runtime::UI
