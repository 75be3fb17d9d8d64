#include "Autoplay.h"
#include "MemoryUsage.h"
#include "Replay.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Clock.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventObject.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/Enemy.h"
#include "game/characters/GameLayers.h"
#include "game/characters/Player.h"
#include "game/economy/chests/ChestController.h"
#include "game/economy/chests/ChestItem.h"
#include "game/economy/items/Skin.h"
#include "game/economy/store/BuyStoreItemButton.h"
#include "game/level/GameStateObserver.h"
#include "game/rooms/HammerButton.h"
#include "game/rooms/OpenableContent.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "game/weapons/WeaponsController.h"

#include <algorithm>
#include <cmath>

using Game::Characters::Enemy;
using Game::Characters::Player;
using Observer = Game::Scripts::Runtime::Level::GameStateObserver;

namespace {

bool IsBonus(const std::string& path) {
    return path.rfind("scenes/bonus/", 0) == 0;
}

bool IsLevel(const std::string& path) {
    return path.rfind("scenes/levels/", 0) == 0 || IsBonus(path);
}

// The screens the bot knows, by their roots in the start scene.
constexpr const char* LEVEL = "LevelScreens";
constexpr const char* STORE = "Screens";
constexpr const char* CHESTS = "ChestsScreen";
constexpr const char* BONUS = "BonusLevelsScreen";
constexpr const char* DAILY = "DailyBonusScreen";
constexpr const char* TRIAL = "TryItemScreen";

engine::GameObject* ScreenObject(const std::string& root, const std::string& path) {
    engine::GameObject* screen = engine::GameObject::Find(root);
    engine::Transform* t = screen ? screen->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

bool Dead(const Game::Characters::EntityBase& entity) {
    auto* character = entity.owner.Get();
    auto* damage = character ? character->baseModules().damagableCharacter.Get() : nullptr;
    return !damage || damage->Dead();
}

engine::Rigidbody* Hips(const Game::Characters::EntityBase& entity) {
    auto* character = entity.owner.Get();
    auto* body = character ? character->baseModules().ragdoll.Get() : nullptr;
    return body ? body->PhysicsHips() : nullptr;
}

// Something standing in the way between the hero and its target at the height of its hips (a
// glass wall, a barrel, bricks, a pit's side): how far and how high its top is.
bool WallAhead(const engine::Vector3& from, float dx, float& distance, float& top) {
    const float reach = std::min(std::abs(dx) - 0.3f, 5.0f);
    if (!(reach > 0.2f)) return false;
    engine::RaycastHit hit;
    const engine::Vector3 along(dx > 0 ? 1.0f : -1.0f, 0, 0);
    if (!engine::Physics::Raycast(from, along, hit, reach, 1 << 0 | 1 << Game::Characters::GameLayers::GROUND,
                                  engine::QueryTriggerInteraction::Ignore) ||
        !hit.collider)
        return false;
    distance = hit.distance;
    top = hit.collider->WorldBounds().Max().y;
    return true;
}

// A platform over the hero, below the height it wants to reach.
bool LedgeOverhead(const engine::Vector3& from, float rise) {
    return engine::Physics::Raycast(from, engine::Vector3(0, 1, 0), rise + 0.5f,
                                    1 << Game::Characters::GameLayers::GROUND,
                                    engine::QueryTriggerInteraction::Ignore);
}

// A swipe that clears a wall: pressed against it, a hop back for a run-up (straight up it only
// falls back on the same side); further off, an arc to a point well over its top, higher on each
// retry.
engine::Vector2 OverWall(float dx, float distance, float rise, int attempt) {
    const float side = dx > 0 ? 1.0f : -1.0f;
    if (distance < 0.4f) return engine::Vector2(-side, 0.4f);
    return engine::Vector2(side * (distance + 0.8f),
                           std::max(rise, 0.0f) * 1.5f + 2.0f + 0.35f * float(attempt - 1));
}

// The weapon in the hero's hand (a trial one too), by its name; empty with no hero in play.
std::string Wielded() {
    for (auto* weapons : engine::GameObject::FindObjectsOfType<Game::Characters::WeaponsController>()) {
        const auto* player = weapons->gameObject().GetComponentInParent<Player>();
        auto* weapon = player ? weapons->Equipped(weapons->LeftHand()) : nullptr;
        if (weapon) {
            const std::string& name = weapon->gameObject().Name();
            return name.substr(0, name.find('('));
        }
    }
    return {};
}

} // namespace

Autoplay::Autoplay(engine::Engine& engine, engine::AssetDatabase& assets, int levels,
                   const std::string& report, Replay::Recording* recording)
    : _engine(engine), _assets(assets), _levels(levels), _recording(recording) {
    if (!report.empty()) {
        _report = std::fopen(report.c_str(), "w");
        _ok = _report != nullptr;
    }
    _frameToken = engine.onFrameEnd.Add([this] { OnFrameEnd(); });
    _loadToken = engine::SceneManager::sceneLoaded().Add([this](engine::Scene s, engine::LoadSceneMode) {
        if (IsLevel(s.Path())) _loaded = s.Path();
    });
    if (auto* failed = assets.Find<quorvel::Runtime::EventObject<>>("characters/events/LevelFailed"))
        failed->BindEvent(_onFailed);
    if (auto* started = assets.Find<quorvel::Runtime::EventObject<>>("events/LevelStarted"))
        started->BindEvent(_onStarted);
}

Autoplay::~Autoplay() {
    _engine.onFrameEnd.Remove(_frameToken);
    engine::SceneManager::sceneLoaded().Remove(_loadToken);
    if (auto* failed = _assets.Find<quorvel::Runtime::EventObject<>>("characters/events/LevelFailed"))
        failed->UnbindEvent(_onFailed);
    if (auto* started = _assets.Find<quorvel::Runtime::EventObject<>>("events/LevelStarted"))
        started->UnbindEvent(_onStarted);
    if (_report) std::fclose(_report);
}

int Autoplay::Coins() const {
    auto* coins = _assets.Find<quorvel::Runtime::IntObject>("data/Coins");
    return coins ? coins->Value() : 0;
}

int Autoplay::CompletedLevels() const {
    auto* completed = _assets.Find<quorvel::Runtime::IntObject>("data/CompletedLevels");
    return completed ? completed->Value() : 0;
}

int Autoplay::Kills() const {
    int alive = 0;
    for (Enemy* enemy : engine::GameObject::FindObjectsOfType<Enemy>())
        if (!Dead(*enemy)) ++alive;
    return _enemies - alive;
}

void Autoplay::BeginAttempt(const std::string& scenePath) {
    _attempt = scenePath == _scene && _lastFailed ? _attempt + 1 : 1;
    _scene = scenePath;
    _bonus = IsBonus(scenePath);
    _playing = true;
    _started = false;
    _failed = false;
    _revived = false;
    _video.clear();
    // A level cleared as it loaded has already been counted as completed; a bonus level is not
    // counted, and is named after the level it followed.
    _levelNumber = CompletedLevels() + (Observer::levelCleared || _bonus ? 0 : 1);
    _startFrame = engine::Time::FrameCount();
    _startTime = engine::Time::TimeSinceStart();
    _loadTime = _startTime;
    _coinsBefore = Coins();
    _enemies = int(engine::GameObject::FindObjectsOfType<Enemy>().size());
    _nextSwipe = _startTime + 0.6f;
    _swipes = 0;
    _stuckSwipes = 0;
    _killsSeen = 0;
    _swipesSinceKill = 0;
}

// The level's clock runs from the start tap.
void Autoplay::OnStarted() {
    if (!_playing || _started) return;
    _started = true;
    _startFrame = engine::Time::FrameCount();
    _startTime = engine::Time::TimeSinceStart();
    _loadTime = _startTime; // the time allowed runs from here (a visit to the rooms is not play)
    _nextSwipe = _startTime + 0.6f;
}

void Autoplay::EndAttempt(const char* result) {
    _playing = false;
    _screensSince = engine::Time::TimeSinceStart();
    ++_attempts;
    const uint64_t frames = engine::Time::FrameCount() - _startFrame;
    const float seconds = std::max(0.0f, float(engine::Time::TimeSinceStart() - _startTime));
    const int kills = Kills(), coins = Coins();
    std::printf("autoplay: %slevel %d (%s) attempt %d: %s after %llu frames (%.2f s), %d swipes, kills %d, "
                "coins %d -> %d, weapon %s\n",
                _bonus ? "bonus " : "", _levelNumber, _scene.c_str(), _attempt, result,
                static_cast<unsigned long long>(frames), seconds, _swipes, kills, _coinsBefore, coins,
                Wielded().c_str());
    // Where a level was left unfinished: the hero and every enemy still standing.
    if (std::string(result) != "cleared") {
        auto players = engine::GameObject::FindObjectsOfType<Player>();
        std::printf("autoplay:   left");
        if (engine::Rigidbody* hero = players.empty() ? nullptr : Hips(*players.front()))
            std::printf(" with the hero at (%.1f, %.1f)", hero->Position().x, hero->Position().y);
        for (Enemy* enemy : engine::GameObject::FindObjectsOfType<Enemy>())
            if (engine::Rigidbody* hips = Dead(*enemy) ? nullptr : Hips(*enemy))
                std::printf(", an enemy at (%.1f, %.1f)", hips->Position().x, hips->Position().y);
        std::printf("\n");
    }
    std::fflush(stdout);
    if (_report) {
        std::fprintf(
            _report,
            "{\"level\": %d, \"scene\": \"%s\", \"result\": \"%s\", \"attempt\": %d, \"frames\": %llu, "
            "\"game_seconds\": %.3f, \"kills\": %d, \"coins_before\": %d, \"coins_after\": %d%s}\n",
            _levelNumber, _scene.c_str(), result, _attempt, static_cast<unsigned long long>(frames), seconds,
            kills, _coinsBefore, coins, _bonus ? ", \"bonus\": true" : "");
        std::fflush(_report);
    }
    const bool cleared = std::string(result) == "cleared";
    _lastFailed = !cleared;
    if (_bonus) {
        // A bonus level is a gift: one the bot cannot clear is left for the next level.
        if (cleared) ++_bonusCleared;
        if (!cleared && _attempt > RETRIES)
            if (auto* next = _assets.Find<quorvel::Runtime::EventObject<>>("events/NextLevel"))
                next->Invoke();
        if (!cleared && _attempt <= RETRIES && std::string(result) == "timeout") Restart();
        return;
    }
    if (cleared) ++_cleared;
    if (cleared || _attempt > RETRIES) {
        ++_played;
        if (!cleared) ++_gaveUp;
        MemoryUsage::PrintAtLevel(_played, _levels);
        // A player comes back on other days, and each new day brings its daily bonus. A recorded
        // run keeps the device's day, so that its replay meets the same screens.
        if (!_recording && _played % DAY_EVERY == 0 && _played < _levels) {
            engine::Clock::SetNow(engine::Clock::Now().AddDays(1));
            std::printf("autoplay: the next day, %s\n",
                        engine::Clock::FormatInvariantDate(engine::Clock::Now()).c_str());
        }
    }
    const bool gaveUp = !cleared && _attempt > RETRIES;
    if (gaveUp && _keepGoing) _lastFailed = false;
    if (_played >= _levels || (gaveUp && !_keepGoing)) {
        _done = true;
        engine::Application::Quit();
    } else if (!cleared && std::string(result) == "timeout") {
        Restart();
    }
}

// A person would press restart.
void Autoplay::Restart() {
    if (auto* restart = _assets.Find<quorvel::Runtime::EventObject<>>("events/Restart")) {
        // The recorder has this frame's sample already: the restart belongs to its frame.
        if (_recording && !_recording->pointer.empty())
            _recording->restarts.push_back(_recording->pointer.size() - 1);
        restart->Invoke();
    }
}

// One swipe from the hero towards the nearest living enemy, a little upwards so the body leaves
// the ground. The launcher reads the swipe in screen fractions, so the pixel drag is scaled by the
// screen's sides.
void Autoplay::Aim() {
    auto players = engine::GameObject::FindObjectsOfType<Player>();
    engine::Rigidbody* hero = players.empty() ? nullptr : Hips(*players.front());
    if (!hero) return;
    engine::Vector3 from = hero->Position(), best;
    float bestDistance = INFINITY;
    for (Enemy* enemy : engine::GameObject::FindObjectsOfType<Enemy>()) {
        engine::Rigidbody* hips = Dead(*enemy) ? nullptr : Hips(*enemy);
        if (!hips) continue;
        const float distance = (hips->Position() - from).Magnitude();
        if (distance < bestDistance) bestDistance = distance, best = hips->Position();
    }
    if (!std::isfinite(bestDistance)) return;
    // Under a ledge the hero would only bump its underside: back off first, then go up (in a pit,
    // with nothing overhead, straight for the rim instead). Each retry aims a little higher, so a
    // level it failed is not played the same way again.
    const float dx = best.x - from.x, dy = best.y - from.y;
    // Eight swipes in a row that killed nothing: the aim changes height, so a stalled fight is not
    // fought the same way until the time runs out.
    const int kills = Kills();
    _swipesSinceKill = kills > _killsSeen ? 0 : _swipesSinceKill + 1;
    _killsSeen = kills;
    const float stall = 0.35f * float((_swipesSinceKill / 8) % 3);
    const float lift = 0.8f + 0.15f * std::min(bestDistance, 6.0f) + 0.35f * float(_attempt - 1) + stall;
    engine::Vector2 d(dx, dy + lift);
    float obstacleDistance = 0, obstacleTop = 0;
    if (dy > 0.6f && std::abs(dx) < 1.8f && LedgeOverhead(from, dy))
        d = engine::Vector2(dx > 0 ? -1.0f : 1.0f, 0.5f);
    else if (dy > 0.6f)
        // Beside the ledge a target stands on, straight up only falls back beside it: up and over.
        d = engine::Vector2(dx > 0 ? std::max(dx, 1.5f) : std::min(dx, -1.5f), dy * 1.5f + lift + 1.0f);
    else if (WallAhead(from, dx, obstacleDistance, obstacleTop))
        // Under a ledge an arc only hits its underside: out from under it first, low and level.
        d = LedgeOverhead(from, 0.8f) ? engine::Vector2(dx > 0 ? 1.0f : -1.0f, 0.15f)
                                      : OverWall(dx, obstacleDistance, obstacleTop - from.y, _attempt);
    else if (LedgeOverhead(from, 0.8f))
        // Under a low ledge an arc only bumps its underside: a run along the ground instead, from a
        // step back when the target is too close to hit at speed.
        d = std::abs(dx) < 1.2f ? engine::Vector2(dx > 0 ? -1.0f : 1.0f, 0.15f)
                                : engine::Vector2(dx > 0 ? 1.0f : -1.0f, 0.1f);
    else if (LedgeOverhead(best, 0.8f))
        // A target sheltering under a ledge: an arc lands on the ledge, a low run reaches it.
        d = engine::Vector2(dx, 0.25f * std::abs(dx));
    // Two swipes that did not move the hero (caught on a ledge's edge, its blade over the top): a
    // hop back, away from the target, frees it, and the next swipe comes from somewhere else.
    _stuckSwipes = _swipes > 0 && (from - _swipedFrom).Magnitude() < 0.3f ? _stuckSwipes + 1 : 0;
    _swipedFrom = from;
    if (_stuckSwipes >= 2) {
        d = engine::Vector2(dx > 0 ? -1.0f : 1.0f, 0.5f);
        _stuckSwipes = 0;
    }
    const float length = d.Magnitude();
    if (!(length > 1e-4f)) return;
    d = d / length;
    const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
    const engine::Vector2 press(w * 0.5f, h * 0.7f);
    const engine::Vector2 release(press.x + d.x * w * 0.2f, press.y + d.y * h * 0.2f);
    engine::InputState::QueuePointer(engine::InputState::Drag(press, release, 3));
    ++_swipes;
}

bool Autoplay::Shown(const std::string& root, const std::string& path) const {
    engine::GameObject* object = ScreenObject(root, path);
    return object && object->ActiveInHierarchy();
}

// A tap at the centre of a button that shows, as a finger would give it.
bool Autoplay::Tap(const std::string& root, const std::string& path) {
    engine::GameObject* object = ScreenObject(root, path);
    return object && Tap(*object, root + "/" + path);
}

bool Autoplay::Tap(engine::GameObject& object, const std::string& name) {
    auto* rect = object.ActiveInHierarchy() ? object.GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return false;
    // A screen lays itself out in the frame after it opens: a finger waits a moment for a new target.
    if (&object != _target.Get()) {
        _target = &object;
        _nextPress = engine::Time::TimeSinceStart() + 0.2f;
        return false;
    }
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    engine::InputState::QueuePointer(
        engine::InputState::Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f}));
    ++_presses;
    std::printf("autoplay: tap %s\n", name.c_str());
    return true;
}

bool Autoplay::VideoReady(const std::string& root, const std::string& video) const {
    engine::GameObject* object = ScreenObject(root, video);
    auto* button =
        object && object->ActiveInHierarchy() ? object->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->Interactable();
}

// A video asked for once; one that has not paid a while later is declined as a person would, and
// one that cannot play (no video to show) is declined at once.
bool Autoplay::Video(const std::string& root, const std::string& video, const std::string& decline) {
    const float now = engine::Time::TimeSinceStart();
    if (_video != root + video) {
        if (!VideoReady(root, video)) return Tap(root, decline);
        if (!Tap(root, video)) return false;
        _video = root + video;
        _videoAt = now;
        return true;
    }
    return now - _videoAt > 4.0f && Tap(root, decline);
}

bool Autoplay::PressScreens() {
    const int level = std::max(1, _levelNumber);
    const bool even = level % 2 == 0;
    if (Shown(DAILY, "Menus/DailyBonus")) return Tap(DAILY, "Menus/DailyBonus/Take");
    if (Shown(CHESTS, "Menus/Chests")) {
        if (Shown(CHESTS, "Menus/Chests/Next")) return Tap(CHESTS, "Menus/Chests/Next");
        if (Shown(CHESTS, "Menus/Chests/NoThanks")) return Tap(CHESTS, "Menus/Chests/NoThanks");
        namespace Chests = Game::LumoraStore::Chest;
        auto* controller = ScreenObject(CHESTS, "Menus/Chests")->GetComponent<Chests::ChestController>();
        if (controller)
            for (auto& chest : controller->Chests())
                if (Chests::ChestItem* item = chest.Get();
                    item && item->IsLocked() && item->gameObject().ActiveInHierarchy())
                    return Tap(item->gameObject(), "a chest");
        return false;
    }
    // Every bonus level offered is played.
    if (Shown(BONUS, "Menus/BonusLevels"))
        return Video(BONUS, "Menus/BonusLevels/Play", "Menus/BonusLevels/NoThanks");
    if (Shown(TRIAL, "Menus/TryItem"))
        return even ? Video(TRIAL, "Menus/TryItem/Try", "Menus/TryItem/NoThanks")
                    : Tap(TRIAL, "Menus/TryItem/NoThanks");
    if (Shown(STORE, "Menus/Shop")) {
        // One purchase when the coins allow it, then the upgrades.
        auto* buy = ScreenObject(STORE, "Menus/Shop/Buy");
        auto* roulette =
            buy ? buy->GetComponent<Game::Scripts::Runtime::Store::BuyStoreItemButton>() : nullptr;
        if (roulette && roulette->RouletteRunning()) return false;
        auto* button = buy ? buy->GetComponent<engine::ui::Button>() : nullptr;
        // The skins' page: a look changes nothing in a fight, so a purchase leaves the levels as they play.
        if (_shopStep == ShopStep::SkinsPage) {
            if (!Tap(STORE, "Menus/Shop/Right")) return false;
            _shopStep = ShopStep::Buy;
            return true;
        }
        // With every item of the page owned the buy button is hidden: nothing to buy, so close.
        if (_shopStep == ShopStep::Buy && button && button->Interactable() && buy->ActiveInHierarchy()) {
            if (!Tap(STORE, "Menus/Shop/Buy")) return false;
            _shopStep = ShopStep::Bought;
            return true;
        }
        // The roulette has stopped on the item bought, and the hero wears it.
        if (_shopStep == ShopStep::Bought) {
            auto* inventory =
                _assets.Find<Game::Scripts::Runtime::Saving::InventorySave>("saving/InventorySave");
            auto* skin = inventory ? inventory->CurrentSkin() : nullptr;
            std::printf("autoplay: bought in the shop: %s\n", skin ? skin->Name().c_str() : "?");
            _shopStep = ShopStep::Close;
            return true;
        }
        if (!Tap(STORE, "Menus/Shop/Close")) return false;
        _shopStep = ShopStep::Close;
        _upgradesDue = true;
        return true;
    }
    if (Shown(STORE, "Menus/Upgrades")) {
        for (const char* row : {"RowDamage", "RowHealth", "RowArmor"}) {
            const std::string path = std::string("Menus/Upgrades/") + row + "/Buy";
            auto* buy = ScreenObject(STORE, path);
            auto* button =
                buy && buy->ActiveInHierarchy() ? buy->GetComponent<engine::ui::Button>() : nullptr;
            if (_shopStep != ShopStep::Upgraded && button && button->Interactable()) {
                if (!Tap(STORE, path)) return false;
                std::printf("autoplay: upgraded %s\n", row + 3);
                _shopStep = ShopStep::Upgraded;
                return true;
            }
        }
        return Tap(STORE, "Menus/Upgrades/Close");
    }
    // The level's screens lie under the others: they come after them.
    if (Shown(LEVEL, "Menus/Privacy")) return Tap(LEVEL, "Menus/Privacy/Accept");
    if (Shown(LEVEL, "Menus/Revive")) {
        // Every third level waits the countdown out; otherwise a first attempt on an odd level
        // takes the video, the rest say no.
        if (level % 3 == 0) return false;
        if (_attempt == 1 && !even && !_revived && VideoReady(LEVEL, "Menus/Revive/Video"))
            return (_revived = Tap(LEVEL, "Menus/Revive/Video"));
        return !_revived && Tap(LEVEL, "Menus/Revive/NoThanks");
    }
    if (Shown(LEVEL, "Menus/Lose")) return Tap(LEVEL, "Menus/Lose/Retry");
    if (Shown(LEVEL, "Menus/Win")) {
        const std::string gift = "Menus/Win/Gift/Menus/Open/";
        if (Shown(LEVEL, "Menus/Win/Gift/Menus/Open") && !Shown(LEVEL, "Menus/Win/Choice")) {
            return even ? Video(LEVEL, gift + "Take", gift + "NoThanks") : Tap(LEVEL, gift + "NoThanks");
        }
        if (Shown(LEVEL, "Menus/Win/Plain")) return Tap(LEVEL, "Menus/Win/Plain/Continue");
        if (Shown(LEVEL, "Menus/Win/Multiplier")) {
            const std::string m = "Menus/Win/Multiplier/";
            return even ? Video(LEVEL, m + "Video", m + "NoThanks") : Tap(LEVEL, m + "NoThanks");
        }
        return false;
    }
    if (engine::GameObject* back = engine::GameObject::Find("Hud/Back");
        back && back->scene().Path() == "scenes/Rooms.scene.json") {
        // A look at the rooms and a few hammer presses on a piece on offer, then back to the level.
        if (engine::Time::TimeSinceStart() < _roomsAt + 1.0f) return false;
        auto* hammers = _assets.Find<quorvel::Runtime::IntObject>("data/Hammers");
        engine::Camera* camera = engine::Camera::Main();
        if (_roomPresses < 3 && hammers && hammers->Value() > 0 && camera)
            for (auto* button :
                 engine::GameObject::FindObjectsOfType<Game::Scripts::Runtime::Rooms::HammerButton>()) {
                auto* owner = button->Owner();
                engine::Transform* face =
                    owner && !owner->IsLocked() ? button->transform().Find("Button") : nullptr;
                auto* rect = face && face->gameObject().ActiveInHierarchy()
                                 ? face->gameObject().GetComponent<engine::ui::RectTransform>()
                                 : nullptr;
                if (!rect) continue;
                // On the rooms' world-space canvas: the finger goes where the camera shows the button.
                engine::Vector3 c[4];
                rect->GetWorldCorners(c);
                const engine::Vector3 at = camera->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
                if (!(at.z > 0) || at.x < 0 || at.y < 0 || at.x > float(engine::Screen::Width()) ||
                    at.y > float(engine::Screen::Height()))
                    continue; // a room out of view
                if (&button->gameObject() != _target.Get()) {
                    _target = &button->gameObject();
                    _nextPress = engine::Time::TimeSinceStart() + 0.2f;
                    return false;
                }
                engine::InputState::QueuePointer(engine::InputState::Tap({at.x, at.y}));
                ++_presses, ++_roomPresses;
                std::printf("autoplay: tap a hammer button (%d hammers)\n", hammers->Value());
                return true;
            }
        return Tap(*back, "Hud/Back");
    }
    if (Shown(LEVEL, "Menus/Start")) {
        if (!_bonus && level % ROOMS_EVERY == 0 && _roomsVisitedAt != level) {
            if (!Tap(LEVEL, "Menus/Start/Rooms")) return false;
            _roomsVisitedAt = level;
            _roomsAt = engine::Time::TimeSinceStart();
            _roomPresses = 0;
            return true;
        }
        if (_upgradesDue) {
            if (!Tap(STORE, "Bar/OpenUpgrades")) return false;
            _upgradesDue = false;
            return true;
        }
        if (!_bonus && level % SHOP_EVERY == 0 && _shopVisitedAt != level && Shown(STORE, "Bar/OpenShop")) {
            if (!Tap(STORE, "Bar/OpenShop")) return false;
            _shopVisitedAt = level;
            _shopStep = ShopStep::SkinsPage;
            return true;
        }
        return Tap(LEVEL, "Menus/Start");
    }
    return false;
}

void Autoplay::OnFrameEnd() {
    if (_done) return;
    // Every level that loads is an attempt, even one that is cleared in the frame it loads.
    if (!_loaded.empty()) {
        BeginAttempt(_loaded);
        _loaded.clear();
    }
    const float now = engine::Time::TimeSinceStart();
    if (_playing) {
        if (Observer::levelCleared) return EndAttempt("cleared");
        if (_failed) return EndAttempt("failed");
        if (now - _loadTime > LEVEL_TIMEOUT) return EndAttempt("timeout");
    } else if (now - _screensSince > SCREENS_TIMEOUT) {
        std::printf("autoplay: stuck on the screens for %.0f s\n", static_cast<double>(SCREENS_TIMEOUT));
        _stuck = _done = true;
        engine::Application::Quit();
        return;
    }
    if (engine::InputState::QueuedPointerSamples() != 0) return;
    if (now >= _nextPress && PressScreens()) {
        _nextPress = now + 0.35f;
        _target = nullptr;
        return;
    }
    if (_playing && _started && now >= _nextSwipe && !Shown(LEVEL, "Menus/Revive")) {
        Aim();
        _nextSwipe = now + 0.9f;
    }
}

bool Autoplay::Finish() {
    std::printf(
        "autoplay: %d of %d levels played, %d cleared, %d given up, %d attempts, %d bonus levels cleared, "
        "%d screen taps\n",
        _played, _levels, _cleared, _gaveUp, _attempts, _bonusCleared, _presses);
    return _gaveUp == 0 && _played >= _levels && !_stuck;
}
