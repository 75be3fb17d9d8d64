// The on-screen debug button panel: a grid of buttons that a subclass fills, drawn by the debug
// GUI over the game, laid out in reference pixels and scaled to the screen. It starts hidden
// when it has a toggle key and shows or hides with the key or three fingers on the screen.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/platform/KeyCode.h"
#include "foundation/extensions/Optional.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Scripts::Runtime::UI {

class DemoHelperBase : public engine::Behaviour {
public:
    struct GridPosition {
        int x = 0; // column
        int y = 0; // row
    };

    struct Button {
        GridPosition positionInGrid;
        std::function<void()> onPress;
        std::string name;
    };

    // The panel's buttons in the order they were added.
    class ButtonsMenu {
    public:
        void AddButton(int x, int y, std::string name, std::function<void()> onPress);
        void AddButton(Button button) { _buttons.push_back(std::move(button)); }
        auto begin() const { return _buttons.begin(); }
        auto end() const { return _buttons.end(); }
        size_t Count() const { return _buttons.size(); }
        const Button* Find(std::string_view name) const;

    private:
        std::vector<Button> _buttons;
    };

    // Frames in which touches are ignored after a multitouch toggle, so held fingers do not flicker it.
    static constexpr int MULTITOUCH_HOLD_OFF_FRAMES = 20;

    void ToggleDrawing();
    bool Drawing() const { return _draw; }
    void SetDrawing(bool on) { _draw = on; }

    // Screen size over reference size, per axis; and the mean of the two.
    engine::Vector2 GetAspectRatio() const;
    float GetFlatAspectRatio() const;
    // The button's rectangle in reference pixels (top-left origin).
    engine::Rect GetButtonRect(const Button& button) const;
    // A reference-pixel rectangle in screen pixels.
    engine::Rect FormatRect(const engine::Rect& rect) const;
    int ButtonFontSize() const;

    const ButtonsMenu& Buttons() const { return _buttons; }
    // Runs the action of the button labelled `name`, as clicking it would. False when there is none.
    bool Press(std::string_view name);

    void SetChilds(std::vector<engine::Ref<DemoHelperBase>> childs) { _childs = std::move(childs); }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void AddButtons(ButtonsMenu& buttons) = 0;
    // Drawn before the buttons.
    virtual void OnDraw() {}
    void OnGUI();

private:
    QUORVEL_REFLECTED
    void Run(const Button& button);

    engine::Vector2 _offset{10, 20};
    engine::Vector2 _buttonSize{120, 60};
    engine::Vector2 _buttonsMargins{10, 10};
    quorvel::Extensions::Optional<engine::KeyCode> _hideButton{true, engine::KeyCode::BackQuote};
    bool _activateWithMultitouch = true;
    engine::Vector2 _referenceResolution{1080, 1920};
    int _referenceTextSize = 16;
    std::vector<engine::Ref<DemoHelperBase>> _childs;
    ButtonsMenu _buttons;
    bool _draw = true;
    int _afterMultitouchFrames = 0;
    uint64_t _guiToken = 0;
};

} // namespace Game::Scripts::Runtime::UI
