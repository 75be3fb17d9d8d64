/*
 * Builds a row of page dots each time the counter is enabled and tears it down when it is
 * disabled. The number of dots comes from the store's page settings, and the lit one follows the
 * scroll snap's index through Show. Dots are created in page order, so a dot's place in
 * _pagePointers is its page index.
 */
#include "game/economy/store/DynamicPagesCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/store/StoreController.h"
#include "game/economy/store/StoreScrollSnap.h"

namespace Game::Scripts::Runtime::Store {

// Asks for the object's own flag, so a lit dot counts as active even while a parent is hidden.
// Without an _on object the dot is never active.
bool PagePointer::IsActive() const {
    const engine::GameObject* on = _on.Get();
    return on && on->ActiveSelf();
}
void PagePointer::Enable() {
    if (engine::GameObject* on = _on.Get()) on->SetActive(true);
}
void PagePointer::Disable() {
    if (engine::GameObject* on = _on.Get()) on->SetActive(false);
}

void DynamicPagesCounter::OnEnable() {
    const StoreController* store = _storeController.Get();
    const StorePageSettings* settings = store ? store->GetStorePageSettings() : nullptr;
    const int pages = settings ? static_cast<int>(settings->StorePages().size()) : 0;
    // Only the width follows the page count: 4 pages at 100 each give 400, and the height stays.
    // With no store or settings the count is 0 and the background shrinks to zero width.
    if (engine::ui::RectTransform* background = _background.Get())
        background->SetSizeDelta(
            {_onePageBackgroundPanelSize * static_cast<float>(pages), background->SizeDelta().y});
    PagePointer* prefab = _pagePointerPrefab.Get();
    engine::ui::RectTransform* parent = _parent.Get();
    if (prefab && parent)
        for (int i = 0; i < pages; ++i) {
            engine::GameObject& dot =
                engine::GameObject::Instantiate(prefab->gameObject(), &parent->transform());
            // The template may be kept inactive in the scene, and its copy would then be inactive
            // too.
            dot.SetActive(true);
            if (auto* pointer = dot.GetComponent<PagePointer>()) _pagePointers.push_back(pointer);
        }
    StoreScrollSnap* snap = _storeScrollSnap.Get();
    // The page the store opens on, not always the first.
    Show(snap ? snap->CurrentIndex() : 0);
    if (snap) {
        // Subscribed after the first Show, which has already lit the starting page.
        engine::Ref<DynamicPagesCounter> self(this);
        _token = snap->onChangeIndex.Add([self](int i) {
            if (DynamicPagesCounter* counter = self.Get()) counter->Show(i);
        });
    }
}

// Darkens the lit dots first, then lights one. An index outside the row leaves them all dark.
void DynamicPagesCounter::Show(int index) {
    for (auto& ref : _pagePointers)
        if (PagePointer* p = ref.Get(); p && p->IsActive()) p->Disable();
    if (index >= 0 && index < static_cast<int>(_pagePointers.size()))
        if (PagePointer* p = _pagePointers[static_cast<size_t>(index)].Get()) p->Enable();
}

// The list must end up empty: OnEnable appends to it, and leftover entries would shift the new
// dots away from their page indexes.
void DynamicPagesCounter::OnDisable() {
    if (StoreScrollSnap* snap = _storeScrollSnap.Get()) snap->onChangeIndex.Remove(_token);
    _token = 0;
    for (auto& ref : _pagePointers)
        if (PagePointer* p = ref.Get()) engine::Object::Destroy(&p->gameObject());
    _pagePointers.clear();
}

} // namespace Game::Scripts::Runtime::Store

namespace St = Game::Scripts::Runtime::Store;

QUORVEL_TYPE_NAMED(St::PagePointer, "PagePointer") {
    type.Base<engine::Behaviour>().Field<&St::PagePointer::_on>("_on");
}
QUORVEL_TYPE_NAMED(St::DynamicPagesCounter, "DynamicPagesCounter") {
    type.Base<engine::Behaviour>()
        .Field<&St::DynamicPagesCounter::_storeScrollSnap>("_storeScrollSnap")
        .Field<&St::DynamicPagesCounter::_storeController>("_storeController")
        .Field<&St::DynamicPagesCounter::_onePageBackgroundPanelSize>("_onePageBackgroundPanelSize")
        .Field<&St::DynamicPagesCounter::_pagePointerPrefab>("_pagePointerPrefab")
        .Field<&St::DynamicPagesCounter::_background>("_background")
        .Field<&St::DynamicPagesCounter::_parent>("_parent");
}
