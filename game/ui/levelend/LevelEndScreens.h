// The screens at the end of a level: the win screen's choice between the plain continue panel and
// the reward multiplier (a needle swinging over coloured zones, paid by a rewarded video), the
// revive menu counting down to the restart, and the one-time rate-us prompt.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"
#include "foundation/data/BoolObject.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventObject.h"
#include "ui/menus/Menu.h"

#include <functional>
#include <vector>

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui
namespace quorvel::Runtime::UI {
class ProgressBar;
class ValueLabel;
} // namespace quorvel::Runtime::UI
namespace Game::Integrations {
class RewardAdButton;
}
namespace Game::Scripts::Runtime::Level {
class BonusLevelManager;
}

namespace Game::Scripts::Runtime::UI {

class WinMultiplierPanel;

class WinButtonsSelector : public engine::Behaviour {
public:
    void OpenReguralButton();
    // Whether level `level` offers the multiplier (not a bonus level, at least the minimum, on the step).
    bool OffersMultiplier(int level, bool bonus) const;
    void OnEnable() override;
    // A closed choice takes its buttons with it: the next win screen's gift comes before them.
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    void HidePanels();

    engine::Ref<engine::GameObject> _reguralPanel;
    engine::Ref<WinMultiplierPanel> _adsPanel;
    engine::Ref<quorvel::Runtime::IntObject> _level;
    int32_t _minLevelRequired = 2;
    engine::Ref<quorvel::Runtime::IntObject> _step;
    engine::Ref<Level::BonusLevelManager> _bonusLevelManager;
};

class WinMultiplierTweener : public engine::Behaviour {
public:
    struct Zone {
        engine::Color color;
        float angle = 0;
        float range = 0;
        float mult = 1;
    };

    std::function<int()> levelMoney;
    float currentMultiplier = 1;

    void BeginTween();
    void StopTween();
    engine::Vector3 UpdateProgress(float p);
    void UpdateMultiplier();
    static engine::Vector3 ToDir(float angle);
    // What a paid video gives for a factor: the whole factor, and never less than the reward itself.
    static int PaidMultiplier(float factor);

    void OnDisable() override { StopTween(); }

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::RectTransform> _rotator;
    engine::Vector2 _rotationRange{-70, 70};
    std::vector<Zone> _zones;
    engine::Ease _tweenType = engine::Ease::InOutSine;
    float _tweenDur = 1.2f;
    engine::Ref<engine::ui::Text> _multText;
    float _debugRadius = 2;
    float _debugProgress = 0;
};

class WinMultiplierPanel : public engine::Behaviour {
public:
    void Enable();
    void Disable();
    int GetLevelMoney() const;
    void RewardCallback();
    float CapturedMultiplier() const { return _captured; }

    void Awake() override;

private:
    QUORVEL_REFLECTED
    engine::Routine ShowDeclineLater();
    void OnPressed();

    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
    engine::Ref<WinButtonsSelector> _selector;
    engine::Ref<WinMultiplierTweener> _tweener;
    // The level's coin reward as the kill report formed it (and already credited).
    engine::Ref<quorvel::Runtime::IntObject> _levelReward;
    engine::Ref<engine::GameObject> _nButton;
    engine::Ref<quorvel::Runtime::IntObject> _currency;
    engine::Ref<quorvel::Runtime::UI::ValueLabel> _levelMoneyLabel;
    // Rings as the video's extra coins are paid.
    engine::Ref<quorvel::Runtime::Audio::AudioEvent> _coinSound;
    float _nButtonAppearTime = 5;
    float _captured = 1;
};

class ReviveMenu : public quorvel::Runtime::UI::Menu {
public:
    void Revive();
    void NoThanksCallback();
    bool CountdownOver() const { return _over; }
    void Awake() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    QUORVEL_REFLECTED
    void Tick(float f);

    engine::Ref<quorvel::Runtime::EventObject<>> _reviveEvent;
    engine::Ref<quorvel::Runtime::EventObject<>> _failEvent;
    engine::Ref<quorvel::Runtime::EventObject<>> _restartEvent;
    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
    engine::Ref<quorvel::Runtime::UI::ProgressBar> _bar;
    engine::Ref<engine::ui::Text> _timerText;
    engine::Ref<engine::GameObject> _noThanksButton;
    float _timerDur = 10;
    float _noThanksBtnAppearAt = 0.3f;
    bool _over = false;
};

class RateUsMenu : public quorvel::Runtime::UI::Menu {
public:
    bool shown = false;
    void ShowNativeRateUs();

protected:
    void OnOpen() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::IntObject> _levelNumber;
    int32_t _showAtLevel = 4;
    engine::Ref<quorvel::Runtime::BoolObject> _show;
};

} // namespace Game::Scripts::Runtime::UI
