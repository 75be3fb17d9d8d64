// The shipped characters plus the level's own content (hazards, pickups, death analysis, the
// effects and sounds they name), with helpers to place hazards and deal hits through contacts.
#pragma once

#include "tests/game/characters/CharacterFixture.h"

#include "engine/core/Transform.h"
#include "game/level/GameStateObserver.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace leveltest {

namespace fs = std::filesystem;

inline std::map<std::string, std::string> LevelFiles(const std::map<std::string, std::string>& extra = {}) {
    std::map<std::string, std::string> files = extra;
    const fs::path from(QUORVEL_CONTENT_DIR);
    auto add = [&](const fs::path& rel) {
        std::ifstream in(from / rel, std::ios::binary);
        files.emplace(rel.generic_string(),
                      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    };
    for (const char* folder : {"level", "audio"})
        for (const auto& entry : fs::recursive_directory_iterator(from / folder))
            // The bonus level manager names the game's scene handles, which these tests leave out.
            if (entry.is_regular_file() && entry.path().filename() != "BonusLevelManager.asset.json")
                add(fs::relative(entry.path(), from));
    for (const char* model : {"SawBlade", "PressHead", "ExplosiveBarrel", "WallPiece"})
        for (const char* ext : {".gltf", ".asset.json"})
            add(fs::path("models") / (std::string(model) + ext));
    for (const char* data : {"Coins", "Hammers", "LevelReward"})
        add(fs::path("data") / (std::string(data) + ".asset.json"));
    // The kill report's coin.
    for (const char* file : {"Coin.asset.json", "Coin.png"})
        add(fs::path("ui/sprites") / file);
    return files;
}

class LevelFixture : public chartest::CharacterFixture {
protected:
    explicit LevelFixture(const std::map<std::string, std::string>& extra = {})
        : CharacterFixture(LevelFiles(extra)) {}

    engine::GameObject& Place(const char* prefab, const engine::Vector3& at,
                              const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        engine::Prefab* p = db.FindPrefab(prefab);
        EXPECT_NE(p, nullptr) << prefab;
        return p->Instantiate(at, rotation);
    }

    // A still blade: a trigger box that hurts what it touches on its first physics step, wielded
    // by `wielder` (none: it sides with no one).
    Game::Characters::DamageDealer& Blade(const engine::Vector3& at, float damage,
                                          Game::Characters::IDamagable* wielder,
                                          const engine::Vector3& size = {0.3f, 0.3f, 0.3f}) {
        auto& go = engine::GameObject::Create("Blade");
        go.SetActive(false);
        go.SetLayer(Game::Characters::GameLayers::WEAPON);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        auto& dealer = go.AddComponent<Game::Characters::DamageDealer>();
        dealer.damage = damage;
        dealer.owner = wielder ? wielder : &go.AddComponent<NoOne>();
        go.SetActive(true);
        return dealer;
    }

    // A wielder with no team that never dies, for blades that belong to nobody.
    struct NoOne : engine::Behaviour, Game::Characters::IDamagable {
        Game::Characters::Team* GetTeam() const override { return nullptr; }
        float Velocity() const override { return 0; }
        bool TakeDamage(const Game::Characters::Damage&, Game::Characters::DamageResult&) override {
            return false;
        }
        bool Dead() const override { return false; }
        bool TriggerSplashParticle() const override { return false; }
    };
};

} // namespace leveltest
