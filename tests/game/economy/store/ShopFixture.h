// The shipped shop and upgrade screens over the shipped items, stats and saves, in a fresh data
// folder, driven through the scripted pointer as a player's taps and swipes are.
#pragma once

#include "engine/core/SceneManager.h"
#include "game/economy/items/Item.h"
#include "tests/game/economy/MetaScreenRun.h"

namespace shoptest {

using namespace metatest;

struct GameRun : ScreenRun {
    explicit GameRun(const std::filesystem::path& data) : ScreenRun(data, "ui/store/Screens", "Screens") {}

    // The store tests' helpers look objects up without a run at hand; there is one screen root.
    static GameObject& At(const std::string& path) { return ObjectUnder("Screens", path); }
    template <typename T> static T& Get(const std::string& path) { return *At(path).GetComponent<T>(); }
    static Vector2 Centre(const std::string& path) { return CentreOf(Get<ui::RectTransform>(path)); }
};

class ShopFixture : public MetaScreenFixture {
protected:
    ShopFixture() : MetaScreenFixture("shop") {}
};

} // namespace shoptest
