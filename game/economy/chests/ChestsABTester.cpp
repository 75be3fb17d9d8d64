/*
 * Follows the text value that names the running variant and publishes the key steps of the
 * matching progression. Start binds to the value and applies its current content, later changes
 * arrive through the same SelectProgression, and OnDestroy unbinds.
 */
#include "game/economy/chests/ChestsABTester.h"

#include "foundation/data/StringObject.h"

namespace Game::Scripts::Runtime::UI::ChestsMenu {

void ChestsABTester::Start() {
    if (auto* mode = _keysProgressionMode.Get()) {
        mode->BindEvent(this, &ChestsABTester::SelectProgression);
        _bound = true;
        // Applied by hand so that a variant set before Start counts without waiting for a change.
        SelectProgression(mode->Value());
    }
}

void ChestsABTester::OnDestroy() {
    // The flag skips unbinding when Start never got to bind.
    if (auto* mode = _keysProgressionMode.Get(); mode && _bound)
        mode->UnbindEvent(this, &ChestsABTester::SelectProgression);
    _bound = false;
}

void ChestsABTester::SelectProgression(const std::string& variant) {
    for (const KeysProgression& p : _keysProgressions)
        if (p.indentifier == variant) {
            _steps = p.steps;
            _isProgressionFound = true;
            // Both fields are set first, so a listener that reads them back sees the new
            // progression.
            progressionFound.Invoke(_steps);
            return;
        }
    // No event is raised here, so listeners keep the steps they last received.
    _steps.clear();
    _isProgressionFound = false;
}

} // namespace Game::Scripts::Runtime::UI::ChestsMenu

namespace CM = Game::Scripts::Runtime::UI::ChestsMenu;

QUORVEL_TYPE_NAMED(CM::KeysProgression, "KeysProgression") {
    type.Field<&CM::KeysProgression::indentifier>("indentifier").Field<&CM::KeysProgression::steps>("steps");
}
QUORVEL_TYPE_NAMED(CM::ChestsABTester, "ChestsABTester") {
    type.Base<engine::Behaviour>()
        .Field<&CM::ChestsABTester::_keysProgressionMode>("_keysProgressionMode")
        .Field<&CM::ChestsABTester::_keysProgressions>("_keysProgressions");
}
