/*
 * Raises popup requests with a payload and works out the payload's random text, random angle and
 * pixel width. The world-point overloads of Invoke send an altered copy, while the five-value
 * overload rewrites the stored payload before sending it. The random helpers use the generator
 * they are passed, or a shared one when it is null.
 */
#include "ui/popups/PopupEvent.h"

#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Sprite.h"
#include "foundation/extensions/RandomExt.h"
#include "foundation/extensions/VectorExt.h"

namespace quorvel::Runtime::UI {

namespace {
engine::Random& Generator(engine::Random* g) {
    return g ? *g : quorvel::Extensions::VectorExt::Generator();
}
} // namespace

std::string PopupEventData::randomText(engine::Random* generator) const {
    // Returning here keeps an empty list away from the indexing below, where no index would be
    // valid.
    if (_randomText.empty()) return "NULL";
    const int i = Generator(generator).Next(0, static_cast<int>(_randomText.size()));
    return _randomText[static_cast<size_t>(i)];
}

float PopupEventData::randomZRotation(engine::Random* generator) const {
    return quorvel::Extensions::RandomExt::NextFloat(Generator(generator), zRotationRange.x,
                                                     zRotationRange.y);
}

float PopupEventData::width() const {
    // _width is a fraction, so the default 0.1 on a screen 1080 pixels wide gives 108.
    return _width * static_cast<float>(engine::Screen::Width());
}

void PopupEvent::Invoke(const engine::Vector3& worldPosition) {
    // Changing a copy leaves the position and flags in _data as they were, so a later Invoke()
    // without arguments is not affected by this call.
    PopupEventData copy = _data;
    copy.usesWorldPos = true;
    copy.worldPos = worldPosition;
    EventObject<PopupEventData>::Invoke(copy);
}

void PopupEvent::Invoke(const engine::Vector3& worldPosition, const std::string& text) {
    PopupEventData copy = _data;
    copy.usesWorldPos = true;
    copy.worldPos = worldPosition;
    copy.text = text;
    // PopupManager prefers a random text while this flag is set, so it must be cleared or the
    // given text would be ignored.
    copy.useRandomText = false;
    EventObject<PopupEventData>::Invoke(copy);
}

void PopupEvent::Invoke(bool usesWorldPos, const engine::Vector3& position, const std::string& text,
                        bool usesRandomText, const engine::Color& color) {
    // These values stay in _data: a later Invoke() sends them again, and Invoke(worldPosition)
    // reuses the text, the random flag and the colour. The sprite, width, rotation and tween
    // settings are left untouched.
    _data.usesWorldPos = usesWorldPos;
    _data.worldPos = position;
    _data.text = text;
    _data.useRandomText = usesRandomText;
    _data.color = color;
    EventObject<PopupEventData>::Invoke(_data);
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_TYPE_NAMED(UI::PopupTweenData, "PopupTweenData") {
    type.Field<&UI::PopupTweenData::duration>("duration")
        .Field<&UI::PopupTweenData::offset>("offset")
        .Field<&UI::PopupTweenData::positionCurve>("positionCurve")
        .Field<&UI::PopupTweenData::alphaCurve>("alphaCurve");
}
QUORVEL_TYPE_NAMED(UI::PopupEventData, "PopupEventData") {
    type.Field<&UI::PopupEventData::overrideTweeningSettings>("overrideTweeningSettings")
        .Field<&UI::PopupEventData::tweenSettings>("tweenSettings")
        .Field<&UI::PopupEventData::useRandomText>("useRandomText")
        .Field<&UI::PopupEventData::_randomText>("_randomText")
        .Field<&UI::PopupEventData::text>("text")
        .Field<&UI::PopupEventData::usesWorldPos>("usesWorldPos")
        .Field<&UI::PopupEventData::worldPos>("worldPos")
        .Field<&UI::PopupEventData::sprite>("sprite")
        .Field<&UI::PopupEventData::color>("color")
        .Field<&UI::PopupEventData::_width>("_width")
        .Field<&UI::PopupEventData::useRandomRotation>("useRandomRotation")
        .Field<&UI::PopupEventData::zRotationRange>("zRotationRange");
}
QUORVEL_TYPE_NAMED(UI::PopupEvent, "PopupEvent") {
    // Invoke is overloaded, so the cast selects the version without arguments; the bare member
    // name would be ambiguous here.
    type.Base<quorvel::Runtime::EventObjectBase>()
        .Field<&UI::PopupEvent::_data>("_data")
        .Method<static_cast<void (UI::PopupEvent::*)()>(&UI::PopupEvent::Invoke)>("Invoke");
}
