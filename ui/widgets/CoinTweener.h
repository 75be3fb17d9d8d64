// The coins that burst out of a reward and fly to the coin counter: pooled coin images spread
// around a point, wait, then all fly to the destination and go back to the pool.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "foundation/pools/Pool.h"

#include <memory>
#include <vector>

namespace engine {
class Random;
namespace ui {
class Image;
class RectTransform;
} // namespace ui
} // namespace engine

namespace quorvel::Runtime::UI {

class CoinTweener : public engine::Behaviour {
public:
    void PopupCoins();
    void Cancel();
    // Tests and replays draw the spread from their own seeded generator.
    void SetRandom(engine::Random* generator) { _random = generator; }
    size_t TweensInFlight() const { return _tweenIds.size(); }
    int CoinsOut() const;

    void Awake() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    engine::Routine Popup();
    void Track(int id);

    engine::Ref<engine::ui::Image> _winScreenPopupPrefab;
    engine::Ref<engine::ui::RectTransform> _from;
    engine::Ref<engine::ui::RectTransform> _to;
    int32_t _poupCount = 20;
    engine::Vector2 _popupRange{200, 200};
    float _coinsSpreadDur = 0.35f;
    float _coinsTweenDur = 0.75f;
    std::unique_ptr<Pool<engine::ui::Image>> _coinPool;
    std::vector<int> _tweenIds;
    std::vector<engine::Ref<engine::ui::Image>> _coins; // handed out by the running fly-out
    engine::RoutineHandle _routine;
    engine::Random* _random = nullptr;
};

} // namespace quorvel::Runtime::UI
