// The chests screen as a menu: it needs three keys, and closes at once with fewer.
#pragma once

#include "foundation/data/IntObject.h"
#include "ui/menus/Menu.h"

namespace Game::Scripts::Runtime::UI::ChestsMenu {

class ChestsMenu : public quorvel::Runtime::UI::Menu {
public:
    static constexpr int KEYS_NEEDED = 3;

protected:
    void OnOpen() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::IntObject> _allKeys;
};

} // namespace Game::Scripts::Runtime::UI::ChestsMenu
