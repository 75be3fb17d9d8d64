// The shipped weapons in the shipped hero's hand, flung by the shipped launcher through the real
// physics: whichever weapon the player has bought or been given, one swipe carries the hero about
// as high and as far as the weapon it starts with, so no weapon makes the levels harder to climb.
#include "WeaponsFixture.h"

#include "engine/core/SceneManager.h"
#include "game/economy/items/Weapon.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Game::Characters;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json Shipped(const char* path) {
    std::ifstream in(fs::path(QUORVEL_CONTENT_DIR) / path);
    return json::parse(in);
}

// A component's fields in the shipped player prefab.
json PlayerFields(const char* type) {
    const json player = Shipped("levels/Player.prefab.json");
    for (const json& child : player["root"]["children"])
        for (const json& c : child.value("components", json::array()))
            if (c["type"] == type) return c["fields"];
    return json::object();
}

// The hero holding its weapon as the shipped player does (left hand, its override), pushed as the
// shipped launcher pushes it, the swipe read from the test's stick.
std::string ShippedScene() {
    json launcher = PlayerFields("RagdollLauncher");
    launcher["_input"] =
        json::parse(R"({"_directReference": {"$object": "UI/Joystick", "component": "Joystick"}})");
    const json weapons = PlayerFields("WeaponsController");
    return weapontest::Scene(
        weapontest::Controller(", \"_leftOverride\": " + weapons["_leftOverride"].dump()), launcher.dump());
}

std::map<std::string, std::string> ShippedWeapons() {
    std::map<std::string, std::string> files;
    for (const char* folder : {"items/weapons", "models"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUORVEL_CONTENT_DIR) / folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            files[fs::relative(entry.path(), QUORVEL_CONTENT_DIR).string()] = s.str();
        }
    return files;
}

struct Flight {
    float height = 0, distance = 0;
};

struct ShippedWeaponsTest : weapontest::WeaponsFixture {
    ShippedWeaponsTest() : WeaponsFixture(ShippedScene(), ShippedWeapons()) {}

    // A fresh hero with the weapon, settled on its feet, one swipe up and forward as the bot gives
    // it: how high the hips rise and how far they go.
    Flight Fling(const std::string& item) {
        engine::SceneManager::LoadScene("tests/Launch.scene.json");
        Ground();
        Run(0.05f);
        hero = engine::GameObject::Find("Hero")->GetComponent<Character>();
        controller = &hero->GetModule<WeaponsController>();
        auto* weapon = db.Find<Game::Scripts::Runtime::Items::Weapon>(item.c_str());
        EXPECT_NE(weapon, nullptr) << item;
        controller->Equip(weapon, controller->LeftHand());
        Run(0.6f);
        engine::Rigidbody* hips = Body(*hero).PhysicsHips();
        const engine::Vector3 start = hips->Position();
        const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
        const engine::Vector2 press(w * 0.5f, h * 0.2f);
        Play(engine::InputState::Drag(press, press + engine::Vector2(0.2f * w * 0.6f, 0.2f * h * 0.8f), 3));
        Flight f;
        for (int i = 0; i < 150; ++i) {
            engine.Frame(STEP);
            f.height = std::max(f.height, hips->Position().y - start.y);
            f.distance = std::max(f.distance, hips->Position().x - start.x);
        }
        return f;
    }
};

} // namespace

TEST_F(ShippedWeaponsTest, EveryWeaponFlingsTheHeroAboutAsFarAsTheFirst) {
    const json pages = Shipped("items/StorePages.asset.json")["fields"]["_storePages"];
    std::vector<std::string> items;
    for (const json& page : pages)
        if (page["_pageType"] == "weapons")
            for (const json& item : page["_items"])
                items.push_back(item["$asset"]);
    ASSERT_GE(items.size(), 2u);
    const Flight first = Fling(items.front());
    ASSERT_GT(first.height, 0.5f) << "the swipe lifts the hero off the ground";
    ASSERT_GT(first.distance, 2.0f);
    for (size_t i = 1; i < items.size(); ++i) {
        const Flight f = Fling(items[i]);
        // A heavy weapon drags: the launch stops it dead in every push, so its weight is lost speed.
        EXPECT_GE(f.height, first.height * 0.95f) << items[i] << " against " << items.front();
        EXPECT_GE(f.distance, first.distance * 0.95f) << items[i] << " against " << items.front();
    }
}
