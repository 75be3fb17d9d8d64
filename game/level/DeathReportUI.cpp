/*
 * Fills the kill report from DeathObserver's last report, using pooled rows. Awake builds the
 * pool, enabling the object shows the rows, and disabling it hands them back. Show needs both the
 * pool and a formed report, and otherwise leaves the screen as it was.
 */
#include "game/level/DeathReportUI.h"

#include "engine/core/GameObject.h"

#include <string>

namespace Game::Scripts::Runtime::Level {

void DeathReportEntryUI::Set(const std::string& name, int count, int value) {
    if (auto* text = _nameText.Get()) text->SetText(name);
    if (auto* text = _countText.Get()) text->SetText("\u00d7" + std::to_string(count));
    if (auto* text = _valueText.Get()) text->SetText(std::to_string(value));
}

void DeathReportUI::Awake() {
    if (const engine::Prefab* prefab = _entryPrefab.Get()) {
        // Without a content parent the pool uses this object's own transform.
        engine::ui::RectTransform* parent = _contentParent.Get();
        _pool = std::make_unique<quorvel::Runtime::Pool<DeathReportEntryUI>>(
            *prefab, parent ? &parent->transform() : &transform());
    }
}

void DeathReportUI::OnEnable() {
    Show();
}

void DeathReportUI::OnDisable() {
    if (_pool) _pool->ReturnAllObjectsToPool(false, false);
}

void DeathReportUI::Show() {
    const DeathObserver* observer = _deathObserver.Get();
    if (!observer || !observer->HasReport() || !_pool) return;
    // A second Show while open lists the rows once.
    _pool->ReturnAllObjectsToPool(false, false);
    engine::Transform* parent = _contentParent ? &_contentParent->transform() : nullptr;
    const RuntimeReport& report = observer->Report();
    for (const auto& analyzer : report.analyzers) {
        // Analyzers with nothing to show get no row, such as HostageSave once its count has
        // dropped to 0.
        if (!analyzer || analyzer->Count <= 0) continue;
        DeathReportEntryUI& row = _pool->Get(parent);
        // A reused row may still sit at its old place among its siblings; moving each one to the
        // end as it is filled keeps the rows in chain order.
        row.transform().SetAsLastSibling();
        row.Set(analyzer->UIName(), analyzer->Count, analyzer->TotalValue());
    }
    if (auto* money = _levelMoney.Get()) money->UpdateValue(int32_t(report.totalValue));
}

std::vector<DeathReportEntryUI*> DeathReportUI::Rows() const {
    std::vector<DeathReportEntryUI*> rows;
    if (!_pool) return rows;
    for (const auto& row : _pool->OutOfPoolItems())
        if (row) rows.push_back(row.Get());
    return rows;
}

} // namespace Game::Scripts::Runtime::Level
