// Floating popups requested through event assets ("HEADSHOT!" over a torn head, "+40" over a
// coin): the payload says what to show, where and how it drifts.
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/events/EventObject.h"

#include <string>
#include <vector>

namespace engine {
class Random;
namespace ui {
class Sprite;
}
} // namespace engine

namespace quorvel::Runtime::UI {

struct PopupTweenData {
    float duration = 1.0f;
    engine::Vector2 offset{0, 400}; // how far the popup drifts, in canvas units
    engine::AnimationCurve positionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve alphaCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
};

struct PopupEventData {
    bool overrideTweeningSettings = false;
    PopupTweenData tweenSettings;
    bool useRandomText = false;
    std::vector<std::string> _randomText;
    std::string text;
    bool usesWorldPos = false;
    engine::Vector3 worldPos;
    engine::Ref<engine::ui::Sprite> sprite;
    engine::Color color = engine::Color::White();
    float _width = 0.1f; // share of the screen's width
    bool useRandomRotation = false;
    engine::Vector2 zRotationRange{-45, 45};

    // A random entry of the list, or "NULL" when it is empty.
    std::string randomText(engine::Random* generator = nullptr) const;
    float randomZRotation(engine::Random* generator = nullptr) const;
    float width() const; // in screen pixels
};

class PopupEvent : public EventObject<PopupEventData> {
public:
    PopupEventData& data() { return _data; }

    // The payload's own text (or a random one) at a world point.
    void Invoke(const engine::Vector3& worldPosition);
    // The given text at a world point, never a random one.
    void Invoke(const engine::Vector3& worldPosition, const std::string& text);
    // Stores the five values in the payload, then raises it.
    void Invoke(bool usesWorldPos, const engine::Vector3& position, const std::string& text,
                bool usesRandomText, const engine::Color& color);
    void Invoke() override { EventObject<PopupEventData>::Invoke(_data); }

private:
    QUORVEL_REFLECTED
    PopupEventData _data;
};

} // namespace quorvel::Runtime::UI
