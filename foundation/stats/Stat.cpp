/*
 * Recomputes a modified number only when it is stale. A successful add or removal ends in
 * Changed(), which marks the cache stale and sends listeners the result of Value(). A direct write
 * to baseValue sends no notice; the next Value() call detects it by comparison.
 */
#include "foundation/stats/Stat.h"

#include <algorithm>
#include <cmath>

namespace Characters {

namespace {
// Four decimal places, ties to even (as the designers' spreadsheets round).
float Round4(float v) {
    // The product is exact in double, so ties are real ones: 0.03125 gives 312.5, which rounds to
    // 312 and returns 0.0312.
    const double scaled = static_cast<double>(v) * 10000.0;
    return static_cast<float>(std::nearbyint(scaled) / 10000.0);
}
} // namespace

Stat::Stat(float base, std::vector<StatModifier> initial) : baseValue(base) {
    for (StatModifier& m : initial)
        _statModifiers.push_back(m);
}

float Stat::Value() {
    if (_isDirty || baseValue != _lastBaseValue) {
        _lastBaseValue = baseValue;
        _value = CalculateFinalValue();
        _isDirty = false;
    }
    return _value;
}

void Stat::Changed() {
    _isDirty = true;
    onValueChanged.Invoke(Value());
}

const StatModifier& Stat::AddModifier(StatModifier mod) {
    _statModifiers.push_back(mod);
    Changed();
    // Refers into the vector, so a later add or removal can invalidate it.
    return _statModifiers.back();
}

// Matches by content, not identity, and removes just the first of several equal modifiers.
bool Stat::RemoveModifier(const StatModifier& mod) {
    auto it = std::find_if(_statModifiers.begin(), _statModifiers.end(), [&](const StatModifier& m) {
        return m.value == mod.value && m.type == mod.type && m.order == mod.order && m.source == mod.source;
    });
    if (it == _statModifiers.end()) return false;
    _statModifiers.erase(it);
    Changed();
    return true;
}

bool Stat::RemoveAllModifiers() {
    if (_statModifiers.empty()) return false;
    _statModifiers.clear();
    Changed();
    return true;
}

bool Stat::RemoveAllModifiersFromSource(const void* source) {
    const size_t removed =
        std::erase_if(_statModifiers, [&](const StatModifier& m) { return m.source == source; });
    if (removed == 0) return false;
    Changed();
    return true;
}

int Stat::CompareModifierOrder(const StatModifier& a, const StatModifier& b) const {
    return a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
}

float Stat::CalculateFinalValue() {
    std::vector<StatModifier> sorted = _statModifiers;
    // Stable, so modifiers of equal order apply in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [this](const StatModifier& a, const StatModifier& b) {
        return CompareModifierOrder(a, b) < 0;
    });
    float value = baseValue;
    float percentSum = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const StatModifier& m = sorted[i];
        switch (m.type) {
        case StatModifier::Type::Flat:
            value += m.value;
            break;
        case StatModifier::Type::PercentMult:
            value *= 1 + m.value;
            break;
        case StatModifier::Type::PercentAdd:
            percentSum += m.value;
            // Neighbouring PercentAdd entries are summed and applied once: base 10, flat 5, then
            // 0.1 and 0.2 give 15 * 1.3 = 19.5. Another type sorted between them splits the sum
            // into separate factors.
            if (i + 1 >= sorted.size() || sorted[i + 1].type != StatModifier::Type::PercentAdd) {
                value *= 1 + percentSum;
                percentSum = 0;
            }
            break;
        }
    }
    return Round4(value);
}

} // namespace Characters
