/*
 * Scatters pooled coins around a starting point and then gathers them at a target. PopupCoins
 * cancels the previous run and starts the Popup routine, which spreads the coins, waits, sends
 * them to the target, waits again and returns them to the pool. _coins and _tweenIds record what
 * the current run uses, so that Cancel can end it midway.
 */
#include "ui/widgets/CoinTweener.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/extensions/RandomExt.h"
#include "foundation/extensions/VectorExt.h"

#include <algorithm>

namespace quorvel::Runtime::UI {

void CoinTweener::Awake() {
    if (engine::ui::Image* coin = _winScreenPopupPrefab.Get())
        _coinPool = std::make_unique<Pool<engine::ui::Image>>(*coin, &transform());
    // A coin gets up to two tweens, one out and one in, so a count of 10 reserves 20 ids. The max
    // keeps a negative count from becoming a huge size_t.
    _tweenIds.reserve(static_cast<size_t>(std::max(_poupCount, 0)) * 2);
    _coins.reserve(static_cast<size_t>(std::max(_poupCount, 0)));
}

void CoinTweener::OnDestroy() {
    _coinPool.reset();
}

int CoinTweener::CoinsOut() const {
    return _coinPool ? static_cast<int>(_coinPool->OutOfPoolItems().size()) : 0;
}

void CoinTweener::PopupCoins() {
    if (!_coinPool) return;
    // Runs share _coins and _tweenIds, so the old one must end before another starts.
    Cancel();
    _routine = StartRoutine(Popup());
}

void CoinTweener::Track(int id) {
    _tweenIds.push_back(id);
    engine::Ref<CoinTweener> self(this);
    // A finished tween removes its own id, which leaves only unfinished ones for Cancel; the Ref
    // covers a tweener destroyed before then.
    engine::Tween(id).SetOnComplete([self, id] {
        if (CoinTweener* t = self.Get()) std::erase(t->_tweenIds, id);
    });
}

engine::Routine CoinTweener::Popup() {
    engine::Random& random = _random ? *_random : quorvel::Extensions::VectorExt::Generator();
    const engine::Vector2 start = _from.Get() ? _from.Get()->AnchoredPosition() : engine::Vector2{};
    for (int i = 0; i < _poupCount; ++i) {
        engine::ui::Image& coin = _coinPool->Get();
        _coins.push_back(&coin);
        auto* rect = coin.GetComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        rect->SetAnchoredPosition(start);
        const engine::Vector2 r = random.InsideUnitCircle();
        // The unit-circle point is stretched by _popupRange: (0.6, -0.8) with a range of (200,
        // 100) moves the coin by (120, -80).
        const engine::Vector2 to{start.x + r.x * _popupRange.x, start.y + r.y * _popupRange.y};
        const float seconds = quorvel::Extensions::RandomExt::NextFloat(random, 0.5f, 2.0f) * _coinsSpreadDur;
        Track(engine::Tweens::MoveAnchored(*rect, to, seconds).Id());
    }
    // The longest spread lasts 2 * _coinsSpreadDur, so this wait covers them all: at 0.5, spreads
    // take 0.25 to 1 second and the wait is 1 second.
    co_await engine::WaitForSeconds(2 * _coinsSpreadDur);
    if (engine::ui::RectTransform* to = _to.Get()) {
        const engine::Vector3 p = to->transform().LocalPosition();
        for (auto& ref : _coins)
            if (engine::ui::Image* coin = ref.Get())
                if (auto* rect = coin->GetComponent<engine::ui::RectTransform>())
                    Track(engine::Tweens::MoveAnchored(*rect, {p.x, p.y}, _coinsTweenDur).Id());
    }
    co_await engine::WaitForSeconds(_coinsTweenDur);
    _coinPool->ReturnAllObjectsToPool();
    _coins.clear();
}

void CoinTweener::Cancel() {
    // The routine stops first so that it cannot start more tweens after the cleanup below.
    StopRoutine(_routine);
    // The loop walks a copy because a completion callback erases from _tweenIds, which would
    // invalidate the iterators if one ran during cancelling.
    for (int id : std::vector<int>(_tweenIds))
        engine::Tweens::Cancel(id);
    _tweenIds.clear();
    if (_coinPool) _coinPool->ReturnAllObjectsToPool();
    _coins.clear();
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_TYPE_NAMED(UI::CoinTweener, "CoinTweener") {
    type.Base<engine::Behaviour>()
        .Field<&UI::CoinTweener::_winScreenPopupPrefab>("_winScreenPopupPrefab")
        .Field<&UI::CoinTweener::_from>("_from")
        .Field<&UI::CoinTweener::_to>("_to")
        .Field<&UI::CoinTweener::_poupCount>("_poupCount")
        .Field<&UI::CoinTweener::_popupRange>("_popupRange")
        .Field<&UI::CoinTweener::_coinsSpreadDur>("_coinsSpreadDur")
        .Field<&UI::CoinTweener::_coinsTweenDur>("_coinsTweenDur")
        .Method<&UI::CoinTweener::PopupCoins>("PopupCoins")
        .Method<&UI::CoinTweener::Cancel>("Cancel");
}
