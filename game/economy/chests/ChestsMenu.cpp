/*
 * Closes the chests screen as it opens when the key counter is missing or too low: 2 keys close
 * it, 3 keep it open.
 */
#include "game/economy/chests/ChestsMenu.h"

namespace Game::Scripts::Runtime::UI::ChestsMenu {

void ChestsMenu::OnOpen() {
    const quorvel::Runtime::IntObject* keys = _allKeys.Get();
    if (!keys || keys->Value() < KEYS_NEEDED) Close();
}

} // namespace Game::Scripts::Runtime::UI::ChestsMenu

namespace CM = Game::Scripts::Runtime::UI::ChestsMenu;

QUORVEL_TYPE_NAMED(CM::ChestsMenu, "ChestsMenu") {
    type.Base<quorvel::Runtime::UI::Menu>().Field<&CM::ChestsMenu::_allKeys>("_allKeys");
}
