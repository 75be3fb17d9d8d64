// The store's page dots: one per page, the current one lit, following the paging scroll view.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine::ui {
class RectTransform;
}

namespace Game::Scripts::Runtime::Store {

class StoreController;
class StoreScrollSnap;

// One dot. Enable and Disable switch only the _on object, so the dot itself keeps its place in the
// row.
class PagePointer : public engine::Behaviour {
public:
    bool IsActive() const;
    void Enable();
    void Disable();

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::GameObject> _on;
};

class DynamicPagesCounter : public engine::Behaviour {
public:
    const std::vector<engine::Ref<PagePointer>>& Pointers() const { return _pagePointers; }
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    void Show(int index);

    engine::Ref<StoreScrollSnap> _storeScrollSnap;
    engine::Ref<StoreController> _storeController;
    // Background width per page.
    float _onePageBackgroundPanelSize = 100;
    engine::Ref<PagePointer> _pagePointerPrefab;
    engine::Ref<engine::ui::RectTransform> _background;
    engine::Ref<engine::ui::RectTransform> _parent;
    // Indexed by page; filled in OnEnable and emptied in OnDisable.
    std::vector<engine::Ref<PagePointer>> _pagePointers;
    // Subscription to the scroll snap's index changes, reset to 0 in OnDisable.
    uint64_t _token = 0;
};

} // namespace Game::Scripts::Runtime::Store
