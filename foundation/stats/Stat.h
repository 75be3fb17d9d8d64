// A value made of a base value and modifiers (flat, summed percentages, multiplied percentages),
// applied in their order; the result is cached until the base or the modifiers change.
#pragma once

#include "engine/core/Event.h"

#include <vector>

namespace Characters {

struct StatModifier {
    enum class Type { Flat = 100, PercentAdd = 200, PercentMult = 300 };

    float value = 0;
    Type type = Type::Flat;
    int order = 0;
    const void* source = nullptr;

    StatModifier(float v, Type t, int o, const void* s) : value(v), type(t), order(o), source(s) {}
    StatModifier(float v, Type t) : StatModifier(v, t, static_cast<int>(t), nullptr) {}
    StatModifier(float v, Type t, int o) : StatModifier(v, t, o, nullptr) {}
    StatModifier(float v, Type t, const void* s) : StatModifier(v, t, static_cast<int>(t), s) {}
};

class Stat {
public:
    float baseValue = 0;
    engine::Event<float> onValueChanged;

    Stat() = default;
    explicit Stat(float base, std::vector<StatModifier> initial = {});
    virtual ~Stat() = default;

    virtual float Value();
    virtual const StatModifier& AddModifier(StatModifier mod);
    // False, and no notice, when nothing matched.
    virtual bool RemoveModifier(const StatModifier& mod);
    virtual bool RemoveAllModifiers();
    virtual bool RemoveAllModifiersFromSource(const void* source);
    virtual int CompareModifierOrder(const StatModifier& a, const StatModifier& b) const;
    virtual float CalculateFinalValue();

    const std::vector<StatModifier>& StatModifiers() const { return _statModifiers; }
    operator float() { return Value(); }

protected:
    void Changed();

    float _value = 0;
    bool _isDirty = true;
    float _lastBaseValue = 0;
    std::vector<StatModifier> _statModifiers;
};

} // namespace Characters
