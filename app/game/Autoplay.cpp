#include "Autoplay.h"
#include "MemoryUsage.h"
#include "Replay.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventObject.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/level/GameStateObserver.h"

#include <algorithm>
#include <cmath>

using Game::Characters::Enemy;
using Game::Characters::Player;
using Observer = Game::Scripts::Runtime::Level::GameStateObserver;

namespace {

bool IsLevel(const std::string& path) {
    return path.rfind("scenes/levels/", 0) == 0;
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
}

Autoplay::~Autoplay() {
    _engine.onFrameEnd.Remove(_frameToken);
    engine::SceneManager::sceneLoaded().Remove(_loadToken);
    if (auto* failed = _assets.Find<quorvel::Runtime::EventObject<>>("characters/events/LevelFailed"))
        failed->UnbindEvent(_onFailed);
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
    _playing = true;
    _failed = false;
    // A level cleared as it loaded has already been counted as completed.
    _levelNumber = CompletedLevels() + (Observer::levelCleared ? 0 : 1);
    _startFrame = engine::Time::FrameCount();
    _startTime = engine::Time::TimeSinceStart();
    _coinsBefore = Coins();
    _enemies = int(engine::GameObject::FindObjectsOfType<Enemy>().size());
    _nextSwipe = _startTime + 0.6f;
    _swipes = 0;
}

void Autoplay::EndAttempt(const char* result) {
    _playing = false;
    ++_attempts;
    const uint64_t frames = engine::Time::FrameCount() - _startFrame;
    const float seconds = std::max(0.0f, float(engine::Time::TimeSinceStart() - _startTime));
    const int kills = Kills(), coins = Coins();
    std::printf("autoplay: level %d (%s) attempt %d: %s after %llu frames (%.2f s), %d swipes, kills %d, "
                "coins %d -> %d\n",
                _levelNumber, _scene.c_str(), _attempt, result, static_cast<unsigned long long>(frames),
                seconds, _swipes, kills, _coinsBefore, coins);
    std::fflush(stdout);
    if (_report) {
        std::fprintf(
            _report,
            "{\"level\": %d, \"scene\": \"%s\", \"result\": \"%s\", \"attempt\": %d, \"frames\": %llu, "
            "\"game_seconds\": %.3f, \"kills\": %d, \"coins_before\": %d, \"coins_after\": %d}\n",
            _levelNumber, _scene.c_str(), result, _attempt, static_cast<unsigned long long>(frames), seconds,
            kills, _coinsBefore, coins);
        std::fflush(_report);
    }
    const bool cleared = std::string(result) == "cleared";
    _lastFailed = !cleared;
    if (cleared) ++_cleared;
    if (cleared || _attempt > RETRIES) {
        ++_played;
        if (!cleared) ++_gaveUp;
        MemoryUsage::PrintAtLevel(_played, _levels);
    }
    const bool gaveUp = !cleared && _attempt > RETRIES;
    if (gaveUp && _keepGoing) _lastFailed = false;
    if (_played >= _levels || (gaveUp && !_keepGoing)) {
        _done = true;
        engine::Application::Quit();
    } else if (!cleared && std::string(result) == "timeout") {
        // A person would press restart.
        if (auto* restart = _assets.Find<quorvel::Runtime::EventObject<>>("events/Restart")) {
            // The recorder has this frame's sample already: the restart belongs to its frame.
            if (_recording && !_recording->pointer.empty())
                _recording->restarts.push_back(_recording->pointer.size() - 1);
            restart->Invoke();
        }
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
    // Under a ledge the hero would only bump its underside: back off first, then go up. Each
    // retry aims a little higher, so a level it failed is not played the same way again.
    const float dx = best.x - from.x, dy = best.y - from.y;
    const float lift = 0.6f + 0.15f * std::min(bestDistance, 6.0f) + 0.35f * float(_attempt - 1);
    engine::Vector2 d(dx, dy + lift);
    if (dy > 0.6f && std::abs(dx) < 1.8f)
        d = engine::Vector2(dx > 0 ? -1.0f : 1.0f, 0.5f);
    else if (dy > 0.6f)
        d = engine::Vector2(dx, dy * 1.5f + lift + 1.0f);
    const float length = d.Magnitude();
    if (!(length > 1e-4f)) return;
    d = d / length;
    const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
    const engine::Vector2 press(w * 0.5f, h * 0.7f);
    const engine::Vector2 release(press.x + d.x * w * 0.2f, press.y + d.y * h * 0.2f);
    engine::InputState::QueuePointer(engine::InputState::Drag(press, release, 3));
    ++_swipes;
}

void Autoplay::OnFrameEnd() {
    if (_done) return;
    // Every level that loads is an attempt, even one that is cleared in the frame it loads.
    if (!_loaded.empty()) {
        BeginAttempt(_loaded);
        _loaded.clear();
    }
    if (!_playing) return;
    const float now = engine::Time::TimeSinceStart();
    if (Observer::levelCleared) return EndAttempt("cleared");
    if (_failed) return EndAttempt("failed");
    if (now - _startTime > LEVEL_TIMEOUT) return EndAttempt("timeout");
    if (now >= _nextSwipe && engine::InputState::QueuedPointerSamples() == 0) {
        Aim();
        _nextSwipe = now + 0.9f;
    }
}

bool Autoplay::Finish() {
    std::printf("autoplay: %d of %d levels played, %d cleared, %d given up, %d attempts\n", _played, _levels,
                _cleared, _gaveUp, _attempts);
    return _gaveUp == 0 && _played >= _levels;
}
