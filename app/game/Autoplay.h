// The bot: plays levels headless through the same scripted pointer a person's finger gives
// (never calling the launcher or a screen's code), retries a failed level, and reports every
// attempt as it goes (printed, and as JSON lines with --report). It goes through the screens as a
// person does, tapping their buttons: the start tap, the win screen (the multiplier video on even
// levels, "no thanks" on odd ones), gifts, chests, the bonus levels it is offered, revives on a
// first attempt, and the shop every few levels. Designers use it too: a level it cannot clear is
// a level to look at.
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/data/IEventBinder.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Replay {
struct Recording;
}

class Autoplay {
public:
    static constexpr int RETRIES = 3;
    static constexpr float LEVEL_TIMEOUT = 45.0f;   // game seconds
    static constexpr float SCREENS_TIMEOUT = 90.0f; // game seconds on the screens between two levels
    static constexpr int SHOP_EVERY = 4;            // levels between two visits to the shop
    static constexpr int ROOMS_EVERY = 3;           // and to the rooms
    static constexpr int DAY_EVERY = 10;            // levels a day: then the bot comes back the next day

    // A recording, when given, is told of the bot's restarts.
    Autoplay(engine::Engine& engine, engine::AssetDatabase& assets, int levels, const std::string& report,
             Replay::Recording* recording = nullptr);
    ~Autoplay();
    // False when the report cannot be written.
    bool Ok() const { return _ok; }
    // A long run plays on past a level it gave up on (that level counts as played, not cleared,
    // and starts again from a first attempt) instead of stopping there.
    void SetKeepGoing(bool on) { _keepGoing = on; }
    // Prints the summary line; true when every level played was cleared.
    bool Finish();

private:
    void OnFrameEnd();
    void BeginAttempt(const std::string& scenePath);
    void EndAttempt(const char* result);
    void Restart();
    void Aim();
    // One press on whatever screen is up; false when no screen wants one.
    bool PressScreens();
    bool Tap(const std::string& root, const std::string& path);
    bool Tap(engine::GameObject& object, const std::string& name);
    bool Shown(const std::string& root, const std::string& path) const;
    bool Video(const std::string& root, const std::string& video, const std::string& decline);
    // A video button that can play: shown and pressable (with no video to show it turns its
    // loading circle and takes no press).
    bool VideoReady(const std::string& root, const std::string& video) const;
    int Coins() const;
    int CompletedLevels() const;
    int Kills() const;

    engine::Engine& _engine;
    engine::AssetDatabase& _assets;
    int _levels;
    Replay::Recording* _recording;
    std::FILE* _report = nullptr;
    bool _ok = true;
    uint64_t _frameToken = 0, _loadToken = 0;
    bool _failed = false;
    quorvel::Runtime::Callback<> _onFailed{[this] { _failed = true; }};
    quorvel::Runtime::Callback<> _onStarted{[this] { OnStarted(); }};
    void OnStarted();
    // A level scene loaded since the last attempt began (a retry reloads the same one).
    std::string _loaded;

    // The attempt under way.
    bool _playing = false;
    bool _started = false; // the start screen was tapped
    bool _bonus = false;   // a bonus level: reported, not counted among the levels
    float _loadTime = 0;
    std::string _scene;
    int _levelNumber = 0;
    int _attempt = 0;
    bool _lastFailed = false;
    uint64_t _startFrame = 0;
    float _startTime = 0;
    int _coinsBefore = 0;
    int _enemies = 0;
    float _nextSwipe = 0;
    int _swipes = 0;
    engine::Vector3 _swipedFrom;              // where the hero was at the last swipe
    int _stuckSwipes = 0;                     // swipes in a row that left it there
    int _killsSeen = 0, _swipesSinceKill = 0; // a run of swipes that kill nothing changes the aim

    // The screens between levels.
    float _nextPress = 0;
    engine::Ref<engine::GameObject> _target; // what the next tap aims at, once it has settled
    float _screensSince = 0;
    int _shopVisitedAt = 0; // the level number of the last visit
    // A visit to the shop: the skins' page, one purchase when the coins allow it, closing, then one
    // upgrade on the upgrades screen that follows.
    enum class ShopStep { SkinsPage, Buy, Bought, Close, Upgraded };
    ShopStep _shopStep = ShopStep::SkinsPage;
    bool _upgradesDue = false;
    int _roomsVisitedAt = 0, _roomPresses = 0;
    float _roomsAt = 0;
    bool _revived = false;
    std::string _video; // the video button last pressed, this level
    float _videoAt = 0;

    // Totals.
    int _played = 0, _cleared = 0, _gaveUp = 0, _attempts = 0, _bonusCleared = 0, _presses = 0;
    bool _done = false, _stuck = false;
    bool _keepGoing = false;
};
