// A text that shows an int, float or string data object with a prefix and a postfix ("x3",
// "120 coins"), and tells its listeners only when what it shows changes.
#pragma once

#include "foundation/data/DataObject.h"
#include "foundation/data/ValueObserverBase.h"
#include "foundation/data/VariableRef.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace quorvel::Runtime::UI {

enum class ValueType { Int = 0, Float = 1, String = 2 };

class ValueLabel : public ValueObserverBase<std::string> {
public:
    void UpdateValue(int32_t value);
    void UpdateValue(float value);
    void UpdateValue(const std::string& value);
    void UpdateInt(int32_t value) { UpdateValue(value); }
    void UpdateFloat(float value) { UpdateValue(value); }
    void UpdateString(const std::string& value) { UpdateValue(value); }
    const std::string& Shown() const { return _shown; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    void Show(const std::string& valueText);

    engine::Ref<engine::ui::Text> _text;
    engine::Ref<engine::ui::Text> _textDuplicate;
    ValueType _type = ValueType::Int;
    engine::Ref<DataObject<float>> _floatSource;
    int32_t _digitsAfterPoint = 0;
    engine::Ref<DataObject<int32_t>> _intSource;
    engine::Ref<DataObject<std::string>> _stringSource;
    VariableRef<std::string> _prefix;
    VariableRef<std::string> _postfix;
    std::string _shown;
};

} // namespace quorvel::Runtime::UI
