/*
 * Builds one jump button per configured level number and draws the active scene's name. Numbers on
 * the buttons count from 1, while GoToLevel counts from 0 along the chain from Cheats::LevelChain,
 * so the button callback converts between them.
 */
#include "game/cheats/LevelsCheatMenu.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/debugui/DebugGui.h"
#include "game/cheats/Cheats.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

#include <string>

namespace Game::Integrations {

using quorvel::Runtime::SceneManagement::SceneHandle;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

void LevelsCheatMenu::Awake() {
    Cheats::RemoveUnlessAllowed(*this);
}

void LevelsCheatMenu::AddButtons(ButtonsMenu& buttons) {
    for (size_t i = 0; i < _levels.size(); ++i) {
        const int number = _levels[i];
        // The number is captured by value because the loop variable is gone when the button is
        // pressed. With the default list the second button reads 5, sits in column 1 and asks for
        // index 4.
        buttons.AddButton(int(i), _y, std::to_string(number), [this, number] { GoToLevel(number - 1); });
    }
}

void LevelsCheatMenu::GoToLevel(int index) {
    WorldGraphManager* manager = nullptr;
    std::vector<SceneHandle*> levels;
    if (!Cheats::LevelChain(manager, levels)) return;
    for (int counter = 0; counter < int(levels.size()); ++counter) {
        // Each level passed on the way is logged, so an index that is negative or past the end
        // lists the whole chain and loads nothing.
        engine::Log::Info(std::to_string(counter) + ": " + levels[size_t(counter)]->Name(), this);
        if (counter == index) {
            manager->LoadLevel(levels[size_t(counter)]);
            return;
        }
    }
}

void LevelsCheatMenu::OnDraw() {
    // The font size follows the aspect ratio and is cut to a whole number.
    engine::DebugGui::Box(FormatRect(_levelLabelRect), engine::SceneManager::GetActiveScene().Name(),
                          int(GetFlatAspectRatio() * float(_lableFontSize)));
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

QUORVEL_TYPE_NAMED(GI::LevelsCheatMenu, "LevelsCheatMenu") {
    // This one is registered as "y", without the underscore its neighbours have; lookups by name
    // must use that spelling.
    type.Base<Game::Scripts::Runtime::UI::DemoHelperBase>()
        .Field<&GI::LevelsCheatMenu::_y>("y")
        .Field<&GI::LevelsCheatMenu::_levels>("_levels")
        .Field<&GI::LevelsCheatMenu::_levelLabelRect>("_levelLabelRect")
        .Field<&GI::LevelsCheatMenu::_lableFontSize>("_lableFontSize");
}
