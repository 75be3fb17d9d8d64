/*
 * Runs a prize screen where the player spends keys to open chests. Each time it is enabled it
 * builds a fresh set of hidden chests, finds the costliest, starts batch 1 and reveals the chests
 * one by one. A click unlocks a chest, takes a key and saves, then UpdateExit decides which
 * buttons to offer. _iteration numbers the key batches from 1 and drives both the size of the next
 * key offer and the rule about the best prize.
 */
#include "game/economy/chests/ChestController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "foundation/extensions/CollectionExt.h"
#include "game/economy/chests/ChestItem.h"
#include "game/economy/chests/ChestsABTester.h"
#include "game/economy/store/CurrencyButtons.h"
#include "saving/SaveSystem.h"

#include <algorithm>

namespace Game::LumoraStore::Chest {

void ChestController::Awake() {
    if (auto* tester = _abTester.Get()) {
        // The callback holds a weak reference, so a late notice finds null rather than a destroyed
        // screen.
        engine::Ref<ChestController> self(this);
        _progressionToken = tester->progressionFound.Add([self](const std::vector<int32_t>& steps) {
            if (ChestController* c = self.Get()) c->OnProgressionFound(steps);
        });
        // The tester may have chosen before this screen woke.
        if (tester->IsProgressionFound()) OnProgressionFound(tester->Steps());
    }
}

void ChestController::OnDestroy() {
    if (auto* tester = _abTester.Get()) tester->progressionFound.Remove(_progressionToken);
}

void ChestController::OnProgressionFound(const std::vector<int32_t>& steps) {
    // Replaces the steps set in content; an empty list means no extra keys are offered.
    _keysSteps = steps;
}

void ChestController::OnEnable() {
    // The rest depends on this order: the best prize is chosen from the generated chests, and
    // InitKeys lifts the batch number from 0 to 1 before UpdateExit reads it.
    _chestItems.clear();
    _highestPriceItem = {};
    _iteration = 0;
    GenerateChests();
    ShowBestAward();
    InitKeys();
    UpdateExit();
    _reveal = StartRoutine(RevealChests());
}

void ChestController::OnDisable() {
    // The reveal walks _chestItems, so it is stopped before the list is emptied.
    StopRoutine(_reveal);
    for (auto& chest : _chestItems)
        if (ChestItem* c = chest.Get()) engine::Object::Destroy(&c->gameObject());
    _chestItems.clear();
    _highestPriceItem = {};
    // Nothing of this showing stays behind for the next one.
    if (engine::ui::Image* award = _bestAwardContent.Get()) {
        award->SetSprite(nullptr);
        award->gameObject().SetActive(false);
    }
}

void ChestController::GenerateChests() {
    engine::GameObject* content = _content.Get();
    if (!content) return;
    // These pointers lead into _chestsStandard, which must not change while chests are being
    // generated.
    std::vector<const ChestData*> candidates;
    int64_t totalWeight = 0;
    for (const ChestData& data : _chestsStandard)
        if (data.Item() && data.Weight() > 0 && data.Item()->IsAvailable()) {
            candidates.push_back(&data);
            totalWeight += data.Weight();
        }
    engine::Random& random = quorvel::Extensions::CollectionExt::Generator();
    const int count = std::clamp(_totalChestAmount, 0, 64);
    ChestItem* itemTemplate = _itemChest.Get();
    // At most one slot is set aside for the special item; -1 matches no slot, so without an
    // available item every slot is drawn by weight.
    const int itemAt = itemTemplate && itemTemplate->IsAvailable() && count > 0 ? random.Next(0, count) : -1;
    engine::Ref<ChestController> self(this);
    for (int i = 0; i < count; ++i) {
        ChestItem* from = nullptr;
        if (i == itemAt) {
            from = itemTemplate;
        } else if (totalWeight > 0) {
            // Weighted draw: with weights 5, 3 and 2, a roll of 6 drops to 1 after the first and
            // to -2 after the second, which is picked. The item is assigned before the test, so a
            // roll that never falls below zero ends on the last candidate.
            int64_t r = static_cast<int64_t>(random.NextDouble() * static_cast<double>(totalWeight));
            for (const ChestData* data : candidates) {
                from = data->Item();
                if ((r -= data->Weight()) < 0) break;
            }
        }
        // Slots with nothing to draw are left out, so the screen can hold fewer chests than
        // _totalChestAmount.
        if (!from) continue;
        ChestItem* chest = engine::GameObject::Instantiate(from->gameObject(), &content->transform())
                               .GetComponent<ChestItem>();
        if (!chest) continue;
        chest->onClicked = [self](ChestItem& clicked) {
            if (ChestController* c = self.Get()) c->ChestClicked(clicked);
        };
        _chestItems.emplace_back(chest);
        // Chests start hidden; RevealChests shows them later in list order.
        chest->Hide();
    }
}

void ChestController::ShowBestAward() {
    // The comparison is strict, so the first of equal costs wins: with 5, 9, 9 the second chest is
    // the best. It relies on _highestPriceItem having been reset, or a prize from the previous
    // showing could win.
    for (auto& ref : _chestItems)
        if (ChestItem* chest = ref.Get();
            chest && (!_highestPriceItem.Get() || chest->Cost() > _highestPriceItem->Cost()))
            _highestPriceItem = ref;
    engine::ui::Image* content = _bestAwardContent.Get();
    ChestItem* best = _highestPriceItem.Get();
    if (!content || !best) return;
    if (engine::ui::Sprite* sprite = best->Sprite())
        content->SetSprite(sprite);
    else
        engine::Log::Error("Item " + best->gameObject().Name() + " doesn't contain sprite", best);
    content->gameObject().SetActive(true);
}

// Begins a batch of keys: the exit and offer buttons are hidden and the batch number goes up. It
// does not touch the key count itself.
void ChestController::InitKeys() {
    if (auto* add = _addKeysButton.Get()) add->gameObject().SetActive(false);
    if (auto* decline = _noThankYouButton.Get()) decline->SetActive(false);
    if (auto* next = _nextButton.Get()) next->SetActive(false);
    ++_iteration;
}

engine::Routine ChestController::RevealChests() {
    for (size_t i = 0; i < _chestItems.size(); ++i) {
        // Resolved after each wait, since a chest may be gone by its turn; its delay still passes.
        if (ChestItem* chest = _chestItems[i].Get()) chest->Show();
        co_await engine::WaitForSeconds(_delayShowChests);
    }
}

int ChestController::GetAdKeysNumber() const {
    if (_keysSteps.empty()) return 0;
    const int last = static_cast<int>(_keysSteps.size()) - 1;
    // Batches past the end of the list repeat the last step: with steps 3 and 5, batch 1 gives 3
    // and batches 2, 3 and later give 5. A negative step counts as 0.
    return std::max(0, _keysSteps[static_cast<size_t>(std::clamp(_iteration - 1, 0, last))]);
}

bool ChestController::IsAllChestOpened() const {
    // Chests that no longer exist do not block the exit, and an empty list counts as all opened,
    // so a screen without chests still gets its next button.
    for (const auto& chest : _chestItems)
        if (const ChestItem* c = chest.Get(); c && c->IsLocked()) return false;
    return true;
}

void ChestController::ChestClicked(ChestItem& clicked) {
    quorvel::Runtime::IntObject* keys = _keysCurrency.Get();
    // Opened chests and clicks without a key are refused here, before anything is moved or paid.
    if (!clicked.IsLocked() || !keys || keys->Value() <= 0) return;
    ChestItem* chest = &clicked;
    if (_iteration == 1 && chest == _highestPriceItem.Get()) {
        // The best prize stays out of reach in the first batch: the first other locked chest
        // takes its place and opens. With no other chest left, the best prize itself opens.
        ChestItem* other = nullptr;
        for (auto& ref : _chestItems)
            if (ChestItem* c = ref.Get(); c && c != chest && c->IsLocked()) {
                other = c;
                break;
            }
        if (other) {
            engine::Log::Info("Items swap!");
            engine::Transform& a = chest->transform();
            engine::Transform& b = other->transform();
            // Grid places follow sibling order; free chests keep their world positions swapped.
            const int ia = a.GetSiblingIndex(), ib = b.GetSiblingIndex();
            const engine::Vector3 pa = a.Position(), pb = b.Position();
            a.SetSiblingIndex(ib);
            b.SetSiblingIndex(ia);
            a.SetPosition(pb);
            b.SetPosition(pa);
            chest = other;
        }
    }
    chest->Unlock();
    // The count is read again after Unlock, so a change made to it by the prize is not
    // overwritten.
    keys->SetValue(keys->Value() - 1);
    // Coins and items from a chest must survive the game closing right after.
    quorvel::Runtime::Saving::SaveSystem* saves =
        _saveSystem.Get() ? _saveSystem.Get() : quorvel::Runtime::Saving::SaveSystem::Instance();
    // Saved after both the unlock and the payment, so the two are written together.
    if (saves) saves->TrySaveAll();
    UpdateExit();
}

void ChestController::UpdateExit() {
    const quorvel::Runtime::IntObject* keys = _keysCurrency.Get();
    const bool outOfKeys = !keys || keys->Value() <= 0;
    const int more = GetAdKeysNumber();
    auto* add = _addKeysButton.Get();
    // The screen is finished when all chests are open, or when the keys are gone and no more can
    // be offered, either because the step is 0 or because the button is missing.
    if (IsAllChestOpened() || (outOfKeys && (more <= 0 || !add))) {
        if (add) add->gameObject().SetActive(false);
        if (auto* decline = _noThankYouButton.Get()) decline->SetActive(false);
        if (auto* next = _nextButton.Get()) next->SetActive(true);
        return;
    }
    // With keys left the buttons stay as they are. Past this line add cannot be null, because
    // being out of keys without the button has already returned above.
    if (!outOfKeys) return;
    add->gameObject().SetActive(true);
    engine::Ref<ChestController> self(this);
    add->Init(
        [self] {
            // Runs InitKeys for the next batch, so from batch 2 on the best prize opens when
            // clicked.
            if (ChestController* c = self.Get()) c->InitKeys();
        },
        more, _noThankYouButton.Get());
}

} // namespace Game::LumoraStore::Chest

namespace C = Game::LumoraStore::Chest;

QUORVEL_TYPE_NAMED(C::ChestData, "ChestData") {
    type.Field<&C::ChestData::_chestItem>("_chestItem").Field<&C::ChestData::_weight>("_weight");
}
// The batch number, the chest list and the best prize are not registered: they belong to one
// showing and are rebuilt in OnEnable.
QUORVEL_TYPE_NAMED(C::ChestController, "ChestController") {
    type.Base<engine::Behaviour>()
        .Field<&C::ChestController::_totalChestAmount>("_totalChestAmount")
        .Field<&C::ChestController::_keysSteps>("_keysSteps")
        .Field<&C::ChestController::_abTester>("_abTester")
        .Field<&C::ChestController::_chestsStandard>("_chestsStandard")
        .Field<&C::ChestController::_itemChest>("_itemChest")
        .Field<&C::ChestController::_bestAwardContent>("_bestAwardContent")
        .Field<&C::ChestController::_addKeysButton>("_addKeysButton")
        .Field<&C::ChestController::_noThankYouButton>("_noThankYouButton")
        .Field<&C::ChestController::_nextButton>("_nextButton")
        .Field<&C::ChestController::_content>("_content")
        .Field<&C::ChestController::_delayShowChests>("_delayShowChests")
        .Field<&C::ChestController::_keysCurrency>("_keysCurrency")
        .Field<&C::ChestController::_saveSystem>("_saveSystem")
        .Method<&C::ChestController::InitKeys>("InitKeys");
}
