/*
 * Builds, lays out and dispatches a panel of debug buttons. Start asks the subclass for the
 * buttons, Update watches the toggle key and the touches, and OnGUI, subscribed between OnEnable
 * and OnDisable, draws the buttons and runs the pressed one. Rectangles are computed in reference
 * pixels and stretched to the screen just before drawing. A click and a Press by name both end in
 * Run, which logs a std::exception instead of letting it out.
 */
#include "game/ui/other/DemoHelperBase.h"

#include "engine/core/Log.h"
#include "engine/debugui/DebugGui.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/WindowInput.h"

#include <exception>

namespace Game::Scripts::Runtime::UI {

void DemoHelperBase::ButtonsMenu::AddButton(int x, int y, std::string name, std::function<void()> onPress) {
    _buttons.push_back(Button{{x, y}, std::move(onPress), std::move(name)});
}

// With duplicate names the one added first wins. The pointer leads into the vector, so it holds
// only until a button is added or the menu is replaced.
const DemoHelperBase::Button* DemoHelperBase::ButtonsMenu::Find(std::string_view name) const {
    for (const Button& b : _buttons)
        if (b.name == name) return &b;
    return nullptr;
}

void DemoHelperBase::Start() {
    // Starting from an empty menu keeps a second Start from doubling the buttons.
    _buttons = ButtonsMenu{};
    AddButtons(_buttons);
    // With the default _draw of true, this flip leaves the panel hidden.
    if (_hideButton.enabled) ToggleDrawing();
}

void DemoHelperBase::Update() {
    if (_activateWithMultitouch) {
        // While the hold-off is above zero the touches are not read at all. After a toggle sets it
        // to 20, the next 20 updates only count down.
        if (_afterMultitouchFrames > 0) {
            --_afterMultitouchFrames;
        } else if (engine::WindowInput::Current().ActiveTouchCount() > 2) {
            ToggleDrawing();
            _afterMultitouchFrames = MULTITOUCH_HOLD_OFF_FRAMES;
            // Leaving here skips the key check, so a key pressed in the same frame cannot flip the
            // panel straight back.
            return;
        }
    }
    if (_hideButton.enabled && engine::InputState::GetKeyDown(_hideButton.value)) ToggleDrawing();
}

// The children take this panel's new state instead of flipping their own, so they end up in step
// with it. Their _draw is written directly, so the change goes one level deep and panels that list
// each other cannot recurse.
void DemoHelperBase::ToggleDrawing() {
    _draw = !_draw;
    for (auto& child : _childs)
        if (DemoHelperBase* c = child.Get(); c && c != this) c->_draw = _draw;
}

void DemoHelperBase::OnEnable() {
    // The handler holds a bare this, so OnDisable must remove it by its token before the panel
    // goes away.
    _guiToken = engine::DebugGui::onGui().Add([this] { OnGUI(); });
}

void DemoHelperBase::OnDisable() {
    engine::DebugGui::onGui().Remove(_guiToken);
}

engine::Vector2 DemoHelperBase::GetAspectRatio() const {
    // A reference size of zero gives a factor of 1, which leaves that axis unscaled instead of
    // dividing by zero.
    auto ratio = [](float screen, float reference) { return reference != 0 ? screen / reference : 1.0f; };
    return {ratio(float(engine::Screen::Width()), _referenceResolution.x),
            ratio(float(engine::Screen::Height()), _referenceResolution.y)};
}

float DemoHelperBase::GetFlatAspectRatio() const {
    const engine::Vector2 r = GetAspectRatio();
    return (r.x + r.y) * 0.5f;
}

// The margin comes before the first cell and between cells. With the default sizes, grid position
// (1, 2) gives x = 10 + 10 + 130 * 1 = 150 and y = 20 + 10 + 70 * 2 = 170.
engine::Rect DemoHelperBase::GetButtonRect(const Button& button) const {
    const float x = float(button.positionInGrid.x), y = float(button.positionInGrid.y);
    return {_offset.x + _buttonsMargins.x + (_buttonSize.x + _buttonsMargins.x) * x,
            _offset.y + _buttonsMargins.y + (_buttonSize.y + _buttonsMargins.y) * y, _buttonSize.x,
            _buttonSize.y};
}

engine::Rect DemoHelperBase::FormatRect(const engine::Rect& rect) const {
    const engine::Vector2 r = GetAspectRatio();
    return {rect.x * r.x, rect.y * r.y, rect.width * r.x, rect.height * r.y};
}

// Text has one size for both axes, hence the mean factor, cut to a whole number: a 540 x 1920
// screen gives (0.5 + 1) / 2 = 0.75, and 16 becomes 12.
int DemoHelperBase::ButtonFontSize() const {
    return int(GetFlatAspectRatio() * float(_referenceTextSize));
}

void DemoHelperBase::Run(const Button& button) {
    if (!button.onPress) return;
    // A debug action that throws must not take the panel (or the frame) down with it.
    try {
        button.onPress();
    } catch (const std::exception& e) {
        engine::Log::Error("Debug button '" + button.name + "' failed: " + e.what(), this);
    }
}

// True means the button was found, even if its action is empty or threw a std::exception that Run
// logged.
bool DemoHelperBase::Press(std::string_view name) {
    const Button* button = _buttons.Find(name);
    if (!button) return false;
    Run(*button);
    return true;
}

void DemoHelperBase::OnGUI() {
    if (!_draw) return;
    OnDraw();
    const int fontSize = ButtonFontSize();
    // Index walk: an action may add nothing, but it may disable this panel.
    for (size_t i = 0; i < _buttons.Count(); ++i) {
        const Button& button = *std::next(_buttons.begin(), std::ptrdiff_t(i));
        if (engine::DebugGui::Button(FormatRect(GetButtonRect(button)), button.name, fontSize)) {
            // Run reads the name after a throw, so the copy has to outlive the action.
            Button pressed = button; // the action may rebuild the menu
            Run(pressed);
        }
    }
}

} // namespace Game::Scripts::Runtime::UI

namespace GU = Game::Scripts::Runtime::UI;

// Abstract: its fields register for the panels that derive from it.
QUORVEL_TYPE_NAMED(GU::DemoHelperBase, "DemoHelperBase") {
    type.Base<engine::Behaviour>()
        .Field<&GU::DemoHelperBase::_offset>("_offset")
        .Field<&GU::DemoHelperBase::_buttonSize>("_buttonSize")
        .Field<&GU::DemoHelperBase::_buttonsMargins>("_buttonsMargins")
        .Field<&GU::DemoHelperBase::_hideButton>("_hideButton")
        .Field<&GU::DemoHelperBase::_activateWithMultitouch>("_activateWithMultitouch")
        .Field<&GU::DemoHelperBase::_referenceResolution>("_referenceResolution")
        .Field<&GU::DemoHelperBase::_referenceTextSize>("_referenceTextSize")
        .Field<&GU::DemoHelperBase::_childs>("_childs")
        .Field<&GU::DemoHelperBase::_draw>("draw")
        .Method<&GU::DemoHelperBase::ToggleDrawing>("ToggleDrawing");
}
