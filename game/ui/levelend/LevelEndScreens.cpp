/*
 * Runs the screens that follow a level: the win choice, the multiplier offer, the revive countdown
 * and the rating prompt. The selector shows either the plain panel or the multiplier panel, whose
 * needle sweeps over zones that each carry a factor. Pressing the ad button freezes the factor,
 * and the reward callback later pays it and returns to the plain panel. The revive menu ends in
 * either a revive or a fail, with _over letting only the first outcome through. Callbacks hold
 * engine::Ref handles, so one that fires after its object is gone does nothing.
 */
#include "game/ui/levelend/LevelEndScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/integrations/RewardAdButton.h"
#include "game/integrations/StoreReviewManager.h"
#include "game/level/BonusLevelManager.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/ValueLabel.h"

#include <cmath>
#include <cstdio>

namespace Game::Scripts::Runtime::UI {

namespace {
std::string F0(float v) {
    char buffer[32];
    // Infinity and NaN print as 0. Other values are rounded, not cut off, so 4.6 gives 5.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::isfinite(v) ? static_cast<double>(v) : 0.0);
    return buffer;
}
} // namespace

// Win screen choice.

bool WinButtonsSelector::OffersMultiplier(int level, bool bonus) const {
    if (bonus || level < _minLevelRequired) return false;
    // A missing step counts as 1, which divides every level and so offers on each one from the
    // minimum up.
    const int step = _step.Get() ? _step.Get()->Value() : 1;
    if (step == -1) return true;
    // A step of 0 never offers (the remainder is the level itself, never 0 past the minimum).
    const int remainder = step == 0 ? level : level % step;
    // With a step of 3, level 6 leaves 0 and gets the offer, while level 7 leaves 1 and does not.
    return remainder == 0;
}

void WinButtonsSelector::OnEnable() {
    // Both panels are hidden first, so one left active earlier cannot show beside the new choice.
    HidePanels();
    const int level = _level.Get() ? _level.Get()->Value() : 1;
    const bool bonus = _bonusLevelManager.Get() && _bonusLevelManager.Get()->CurrentLevelIsBonus();
    if (OffersMultiplier(level, bonus)) {
        if (WinMultiplierPanel* ads = _adsPanel.Get()) ads->Enable();
    } else if (engine::GameObject* plain = _reguralPanel.Get()) {
        plain->SetActive(true);
    }
}

void WinButtonsSelector::OnDisable() {
    HidePanels();
}

void WinButtonsSelector::HidePanels() {
    if (engine::GameObject* plain = _reguralPanel.Get()) plain->SetActive(false);
    if (WinMultiplierPanel* ads = _adsPanel.Get()) ads->Disable();
}

void WinButtonsSelector::OpenReguralButton() {
    // Also called by RewardCallback once the video has paid, so the player goes on from the plain
    // panel.
    if (WinMultiplierPanel* ads = _adsPanel.Get()) ads->Disable();
    if (engine::GameObject* plain = _reguralPanel.Get()) plain->SetActive(true);
}

// Needle.

engine::Vector3 WinMultiplierTweener::ToDir(float angle) {
    // Turns the up vector around the z axis: 0 degrees points up and 90 points left. As
    // directions, 350 and -10 are the same, which spares the zone test any wrap-around handling.
    return engine::Quaternion::AngleAxis(angle, {0, 0, 1}) * engine::Vector3{0, 1, 0};
}

int WinMultiplierTweener::PaidMultiplier(float factor) {
    // Tested before the cast, because converting NaN or infinity to int is undefined. Fractions
    // are dropped and the result is at least 1: 2.9 pays 2 and 0.5 pays 1.
    if (!std::isfinite(factor)) return 1;
    return std::max(1, static_cast<int>(factor));
}

engine::Vector3 WinMultiplierTweener::UpdateProgress(float p) {
    // Unclamped, so an easing curve that overshoots carries the needle past the ends of its range.
    // From -80 to 80, a p of 0.25 gives -40.
    const float angle = engine::Mathf::LerpUnclamped(_rotationRange.x, _rotationRange.y, p);
    if (engine::ui::RectTransform* needle = _rotator.Get()) needle->SetZRotation(angle);
    return {0, 0, angle};
}

void WinMultiplierTweener::BeginTween() {
    currentMultiplier = 1;
    engine::ui::RectTransform* needle = _rotator.Get();
    if (!needle) return;
    UpdateProgress(0);
    // The sweep runs over the angle itself: Euler angles read back as 0..360 would swing the long way.
    engine::Ref<WinMultiplierTweener> self(this);
    // The tween is tied to the needle's object, which is also the object StopTween cancels on.
    engine::Tweens::Value(needle->gameObject(), 0, 1, _tweenDur,
                          [self](float p) {
                              if (WinMultiplierTweener* t = self.Get()) {
                                  // The needle has to turn first, because UpdateMultiplier reads
                                  // the factor from its current rotation.
                                  t->UpdateProgress(p);
                                  t->UpdateMultiplier();
                              }
                          })
        .SetEase(_tweenType)
        .SetLoopPingPong(-1);
}

void WinMultiplierTweener::StopTween() {
    if (engine::ui::RectTransform* needle = _rotator.Get()) engine::Tweens::Cancel(needle->gameObject());
}

void WinMultiplierTweener::UpdateMultiplier() {
    engine::ui::RectTransform* needle = _rotator.Get();
    if (!needle) return;
    const engine::Vector3 dir = ToDir(needle->transform().Rotation().EulerAngles().z);
    for (const Zone& zone : _zones) {
        // A zone starts at its angle and extends by its range. With angle 350 and range 40 the
        // centre is 370, that is 10, and a needle at 5 is 5 degrees off, within the 20 allowed.
        const engine::Vector3 centre = ToDir(zone.angle + zone.range * 0.5f);
        const float signedAngle = engine::Vector3::SignedAngle(dir, centre, {0, 0, 1});
        // Both bounds are strict, so a needle exactly on an edge is outside the zone. Where zones
        // overlap, the first in the list wins.
        if (signedAngle > -zone.range * 0.5f && signedAngle < zone.range * 0.5f) {
            currentMultiplier = zone.mult;
            // The offer shows what a paid video gives.
            if (engine::ui::Text* text = _multText.Get())
                text->SetText(std::to_string(PaidMultiplier(zone.mult) * (levelMoney ? levelMoney() : 0)));
            return;
        }
    }
    // Between zones the factor falls back to 1, which pays nothing extra.
    currentMultiplier = 1;
}

// Multiplier panel.

void WinMultiplierPanel::Awake() {
    engine::Ref<WinMultiplierPanel> self(this);
    if (auto* ad = _adButton.Get()) {
        ad->SetRewardAdCallback("finish_multiply", [self] {
            if (WinMultiplierPanel* p = self.Get()) p->RewardCallback();
        });
        // The factor is the one under the needle when the player asks for the video.
        // The ad button may not have woken yet: take its button from its object.
        if (auto* button = ad->gameObject().GetComponent<engine::ui::Button>())
            button->OnClick().listeners.Add([self] {
                if (WinMultiplierPanel* p = self.Get()) p->OnPressed();
            });
    }
}

void WinMultiplierPanel::OnPressed() {
    if (WinMultiplierTweener* t = _tweener.Get()) {
        // Copied at the press, so the payout does not depend on the needle later. The raw factor
        // is kept and rounded down only when it is paid.
        _captured = t->currentMultiplier;
        t->StopTween();
    }
}

int WinMultiplierPanel::GetLevelMoney() const {
    return _levelReward.Get() ? _levelReward.Get()->Value() : 0;
}

void WinMultiplierPanel::Enable() {
    gameObject().SetActive(true);
    // Back to 1, so a factor captured during an earlier showing cannot be paid again.
    _captured = 1;
    if (engine::GameObject* decline = _nButton.Get()) decline->SetActive(false);
    if (WinMultiplierTweener* t = _tweener.Get()) {
        engine::Ref<WinMultiplierPanel> self(this);
        // Set before the sweep starts, since UpdateMultiplier shows 0 as the offer while no money
        // source is attached.
        t->levelMoney = [self] { return self.Get() ? self.Get()->GetLevelMoney() : 0; };
        t->BeginTween();
    }
    StartRoutine(ShowDeclineLater());
}

engine::Routine WinMultiplierPanel::ShowDeclineLater() {
    // The decline button was hidden in Enable and returns only after this delay.
    co_await engine::WaitForSeconds(_nButtonAppearTime);
    if (engine::GameObject* decline = _nButton.Get()) decline->SetActive(true);
}

void WinMultiplierPanel::Disable() {
    if (WinMultiplierTweener* t = _tweener.Get()) t->StopTween();
    gameObject().SetActive(false);
}

void WinMultiplierPanel::RewardCallback() {
    const int m = WinMultiplierTweener::PaidMultiplier(_captured);
    const int total = GetLevelMoney();
    // Adds only what exceeds the level money: with 50 and a factor of 3 the currency grows by 100,
    // while the label shows the full 150. A factor of 1 adds nothing and plays no sound.
    if (auto* coins = _currency.Get()) coins->SetValue(coins->Value() + total * m - total);
    if (auto* label = _levelMoneyLabel.Get()) label->UpdateValue(static_cast<int32_t>(total * m));
    if (auto* sound = _coinSound.Get(); sound && total * m > total) sound->Invoke();
    // Done last, because this call disables the panel that is running the callback.
    if (WinButtonsSelector* selector = _selector.Get()) selector->OpenReguralButton();
}

// Revive.

void ReviveMenu::Awake() {
    engine::Ref<ReviveMenu> self(this);
    if (auto* ad = _adButton.Get())
        ad->SetRewardAdCallback("revive", [self] {
            if (ReviveMenu* m = self.Get()) m->Revive();
        });
}

void ReviveMenu::OnOpen() {
    // Cleared on each opening; otherwise the outcome of the last showing would block both buttons.
    _over = false;
    if (engine::GameObject* decline = _noThanksButton.Get()) decline->SetActive(false);
    engine::Ref<ReviveMenu> self(this);
    // The value runs from 1 down to 0 and is the share of time left. Reaching the end counts as a
    // refusal.
    engine::Tweens::Value(gameObject(), 1, 0, _timerDur, [self](float f) {
        if (ReviveMenu* m = self.Get()) m->Tick(f);
    }).SetOnComplete([self] {
        if (ReviveMenu* m = self.Get()) m->NoThanksCallback();
    });
}

void ReviveMenu::Tick(float f) {
    // For a duration of 5 and f at 0.4 the text shows 2 and the bar stands at 0.4.
    if (engine::ui::Text* text = _timerText.Get()) text->SetText(F0(_timerDur * f));
    if (auto* bar = _bar.Get()) bar->UpdateValueNonInterpolate(f);
    // The threshold is a share of elapsed time, not seconds: at 0.5 the button appears once half
    // the countdown has passed. The ActiveSelf test avoids activating it again on every tick.
    if (engine::GameObject* decline = _noThanksButton.Get();
        decline && !decline->ActiveSelf() && _noThanksBtnAppearAt <= 1 - f)
        decline->SetActive(true);
}

void ReviveMenu::OnClose() {
    // The countdown is tied to this object, so closing the menu ends it here.
    engine::Tweens::Cancel(gameObject());
}

void ReviveMenu::Revive() {
    // A video that pays after the countdown ended (or the menu closed) revives nobody.
    if (_over || !opened()) return;
    // Set before the event and the close, so whatever they trigger cannot bring about a second
    // outcome.
    _over = true;
    quorvel::Runtime::EventObject<>::TryInvoke(_reviveEvent);
    Close();
}

void ReviveMenu::NoThanksCallback() {
    if (_over) return;
    _over = true;
    // Here the menu closes before the events go out, with fail ahead of restart; Revive raises its
    // event first and closes afterwards.
    Close();
    quorvel::Runtime::EventObject<>::TryInvoke(_failEvent);
    quorvel::Runtime::EventObject<>::TryInvoke(_restartEvent);
}

// Rate us.

void RateUsMenu::OnOpen() {
    // A missing flag means not allowed, and a missing level number reads as 0.
    const bool allowed = _show.Get() && _show.Get()->Value();
    const int level = _levelNumber.Get() ? _levelNumber.Get()->Value() : 0;
    if (allowed && level == _showAtLevel && !shown) {
        engine::Log::Info("Rate us shown", this);
        shown = true;
        ShowNativeRateUs();
    }
    // Closes whether or not the prompt was requested, so the menu never waits for the player.
    Close();
}

void RateUsMenu::ShowNativeRateUs() {
    if (auto* review = Game::Integrations::StoreReviewManager::Instance()) review->ShowFlow();
}

} // namespace Game::Scripts::Runtime::UI

namespace GU = Game::Scripts::Runtime::UI;
using Zone = GU::WinMultiplierTweener::Zone;

QUORVEL_TYPE_NAMED(GU::WinButtonsSelector, "WinButtonsSelector") {
    type.Base<engine::Behaviour>()
        .Field<&GU::WinButtonsSelector::_reguralPanel>("_reguralPanel")
        .Field<&GU::WinButtonsSelector::_adsPanel>("_adsPanel")
        .Field<&GU::WinButtonsSelector::_level>("_level")
        .Field<&GU::WinButtonsSelector::_minLevelRequired>("_minLevelRequired")
        .Field<&GU::WinButtonsSelector::_step>("_step")
        .Field<&GU::WinButtonsSelector::_bonusLevelManager>("_bonusLevelManager")
        .Method<&GU::WinButtonsSelector::OpenReguralButton>("OpenReguralButton");
}
QUORVEL_TYPE_NAMED(Zone, "WinMultiplierTweener.Zone") {
    type.Field<&Zone::color>("color")
        .Field<&Zone::angle>("angle")
        .Field<&Zone::range>("range")
        .Field<&Zone::mult>("mult");
}
// currentMultiplier and levelMoney are not listed, as they are set at run time by the sweep and by
// the panel.
QUORVEL_TYPE_NAMED(GU::WinMultiplierTweener, "WinMultiplierTweener") {
    type.Base<engine::Behaviour>()
        .Field<&GU::WinMultiplierTweener::_rotator>("_rotator")
        .Field<&GU::WinMultiplierTweener::_rotationRange>("_rotationRange")
        .Field<&GU::WinMultiplierTweener::_zones>("_zones")
        .Field<&GU::WinMultiplierTweener::_tweenType>("_tweenType")
        .Field<&GU::WinMultiplierTweener::_tweenDur>("_tweenDur")
        .Field<&GU::WinMultiplierTweener::_multText>("_multText")
        .Field<&GU::WinMultiplierTweener::_debugRadius>("_debugRadius")
        .Field<&GU::WinMultiplierTweener::_debugProgress>("_debugProgress");
}
QUORVEL_TYPE_NAMED(GU::WinMultiplierPanel, "WinMultiplierPanel") {
    type.Base<engine::Behaviour>()
        .Field<&GU::WinMultiplierPanel::_adButton>("_adButton")
        .Field<&GU::WinMultiplierPanel::_selector>("_selector")
        .Field<&GU::WinMultiplierPanel::_tweener>("_tweener")
        .Field<&GU::WinMultiplierPanel::_levelReward>("_levelReward")
        .Field<&GU::WinMultiplierPanel::_nButton>("_nButton")
        .Field<&GU::WinMultiplierPanel::_currency>("_currency")
        .Field<&GU::WinMultiplierPanel::_levelMoneyLabel>("_levelMoneyLabel")
        .Field<&GU::WinMultiplierPanel::_coinSound>("_coinSound")
        .Field<&GU::WinMultiplierPanel::_nButtonAppearTime>("_nButtonAppearTime");
}
// Revive and NoThanksCallback are registered by name so that content can call them; the _over
// check makes repeated calls harmless.
QUORVEL_TYPE_NAMED(GU::ReviveMenu, "ReviveMenu") {
    type.Base<quorvel::Runtime::UI::Menu>()
        .Field<&GU::ReviveMenu::_reviveEvent>("_reviveEvent")
        .Field<&GU::ReviveMenu::_failEvent>("_failEvent")
        .Field<&GU::ReviveMenu::_restartEvent>("_restartEvent")
        .Field<&GU::ReviveMenu::_adButton>("_adButton")
        .Field<&GU::ReviveMenu::_bar>("_bar")
        .Field<&GU::ReviveMenu::_timerText>("_timerText")
        .Field<&GU::ReviveMenu::_noThanksButton>("_noThanksButton")
        .Field<&GU::ReviveMenu::_timerDur>("_timerDur")
        .Field<&GU::ReviveMenu::_noThanksBtnAppearAt>("_noThanksBtnAppearAt")
        .Method<&GU::ReviveMenu::Revive>("Revive")
        .Method<&GU::ReviveMenu::NoThanksCallback>("NoThanksCallback");
}
// The shown flag is not registered, so content cannot preset it through this list.
QUORVEL_TYPE_NAMED(GU::RateUsMenu, "RateUsMenu") {
    type.Base<quorvel::Runtime::UI::Menu>()
        .Field<&GU::RateUsMenu::_levelNumber>("_levelNumber")
        .Field<&GU::RateUsMenu::_showAtLevel>("_showAtLevel")
        .Field<&GU::RateUsMenu::_show>("_show");
}
