// The kill report of the win screen: one pooled row per analyzer that counted anything, in chain
// order, and the level's coin total.
#pragma once

#include "engine/assets/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/pools/Pool.h"
#include "foundation/pools/PoolItem.h"
#include "game/level/DeathObserver.h"
#include "ui/widgets/ValueLabel.h"

#include <memory>

namespace Game::Scripts::Runtime::Level {

class DeathReportEntryUI : public quorvel::Runtime::PoolItem<DeathReportEntryUI> {
public:
    // The value is the coins the row paid; the count is how many deaths earned them.
    void Set(const std::string& name, int count, int value);
    std::string NameText() const { return _nameText ? _nameText->GetText() : std::string(); }
    std::string CountText() const { return _countText ? _countText->GetText() : std::string(); }
    std::string ValueText() const { return _valueText ? _valueText->GetText() : std::string(); }

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::Text> _nameText;
    engine::Ref<engine::ui::Text> _countText;
    engine::Ref<engine::ui::Text> _valueText;
};

class DeathReportUI : public engine::Behaviour {
public:
    void Show();
    // The rows showing now, top to bottom.
    std::vector<DeathReportEntryUI*> Rows() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Prefab> _entryPrefab;
    engine::Ref<engine::ui::RectTransform> _contentParent;
    engine::Ref<quorvel::Runtime::UI::ValueLabel> _levelMoney;
    engine::Ref<DeathObserver> _deathObserver;
    std::unique_ptr<quorvel::Runtime::Pool<DeathReportEntryUI>> _pool;
};

} // namespace Game::Scripts::Runtime::Level
