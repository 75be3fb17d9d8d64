/*
 * Exercises the ads manager and the scene components that ask it for videos, against a mediation
 * SDK whose outcome the fixture chooses. A request goes from a button, point or direct call
 * through the manager to the mediation, and its reward or close comes back some frames later, so
 * the tests step frames between asking and checking. Refusals are told apart by their log
 * messages, which is why several tests clear the log before asking again. The derived fixtures
 * differ in the outcome they choose and in the objects they add to the scene.
 */
#include "tests/game/integrations/IntegrationsFixture.h"

#include "engine/core/Transform.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/ReviewService.h"
#include "engine/ui/Button.h"
#include "foundation/data/BoolObject.h"
#include "game/integrations/EnvironmentDiscoverer.h"
#include "game/integrations/InterstitialPoint.h"
#include "game/integrations/RewardAdButton.h"
#include "game/integrations/StoreReviewManager.h"

using namespace integrationstest;
using engine::LogLevel;

namespace {

class AdsTest : public IntegrationsFixture {};

TEST_F(AdsTest, InterstitialsWaitForTheLevelAndForTheTimeSinceTheLastOne) {
    // Level 2 is refused and level 3 below is accepted, which pins the first level with
    // interstitials.
    SetLevel(2);
    ads->TryToShowInterstitial("af_level_win");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level is to low for inter"));
    EXPECT_TRUE(AdMediation::Get().Shown().empty());

    SetLevel(3);
    // An interstitial has to be loaded explicitly and needs a frame to become ready.
    ads->TryLoadInterstitial();
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Inter ready"));
    ads->TryShowWinInterstitial();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Showing inter"));
    ASSERT_EQ(AdMediation::Get().Shown().size(), 1u);
    EXPECT_EQ(AdMediation::Get().Shown()[0].placement, "af_level_win");
    Frames(6); // the video plays, closes, and the next one loads
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Inter closed"));

    // With the 16 s further down, this brackets the required pause: 100 frames are 10 s and still
    // too short, and 60 more are enough.
    Frames(100); // 10 s later
    log.Clear();
    ads->TryToShowInterstitial("af_level_win");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Not enough time passed for inter"));
    EXPECT_EQ(AdMediation::Get().Shown().size(), 1u);

    Frames(60); // 16 s after the close
    // An earlier "Showing inter" is still in the log; without clearing it, the check below would
    // pass whatever this request did.
    log.Clear();
    ads->TryToShowInterstitial("af_level_win");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Showing inter"));
    EXPECT_EQ(AdMediation::Get().Shown().size(), 2u);
}

TEST_F(AdsTest, TheFirstRequestLogsTheTimeSinceTheStartSentinel) {
    SetLevel(3);
    // Level and time both let this request through, so it gets as far as the readiness check and
    // stops there, because nothing has been loaded. Only the start of the first line is compared,
    // leaving the rest of its text free.
    ads->TryToShowInterstitial("x");
    EXPECT_TRUE(HasLineStarting(log, LogLevel::Info, "Trying to show inter. Time passed: 2147483648"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstitial is not ready yet!"));
}

TEST_F(AdsTest, ARewardedVideoPaysOnceAndHoldsBackTheNextInterstitial) {
    SetLevel(5);
    int paid = 0;
    // Both requests add to the same counter, so a final value of 1 also proves that the refused
    // one was not kept for later.
    ads->ShowRewardedVideo("revive", [&] { ++paid; });
    EXPECT_TRUE(ads->RewardedVideoInProgress());
    ads->ShowRewardedVideo("revive", [&] { ++paid; }); // the video is playing: none is available
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded video is not ready yet!"));
    Frames(6);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(ads->RewardedVideoInProgress());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded video callback reseted."));

    // Level 5 is high enough and an interstitial is loaded, so the time since the rewarded video
    // is the one thing left to refuse it. The pause is thus shared between both kinds of video.
    ads->TryLoadInterstitial();
    Frames(50); // 5 s after the video closed
    ads->TryShowWinInterstitial();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Not enough time passed for inter"));
}

// One way a video can end: how many frames to wait for the request to finish, and how often the
// reward is then due. PrintTo is the hook the test framework looks for, and makes a failure show
// the name instead of raw bytes.
struct HandshakeCase {
    const char* name;
    AdOutcome outcome;
    int framesToEnd;
    int expectedPaid;
    friend void PrintTo(const HandshakeCase& c, std::ostream* os) { *os << c.name; }
};

class RewardedHandshake : public ::testing::WithParamInterface<HandshakeCase>, public IntegrationsFixture {
protected:
    // The framework sets the parameter before it constructs the fixture, so GetParam() can be used
    // this early. It has to be, because the base constructor configures the ads and loads the
    // scene.
    RewardedHandshake() : IntegrationsFixture(GetParam().outcome) {}
};

// Whatever the video does, the request ends and the next one is accepted.
TEST_P(RewardedHandshake, EndsTheRequestSoTheNextIsAccepted) {
    int paid = 0;
    ads->ShowRewardedVideo("finish_multiply", [&] { ++paid; });
    ASSERT_TRUE(ads->RewardedVideoInProgress());
    Frames(GetParam().framesToEnd);
    EXPECT_EQ(paid, GetParam().expectedPaid);
    EXPECT_FALSE(ads->RewardedVideoInProgress());
    // The next video needs a moment to load; asked too early, the request would be turned down for
    // lack of a video and say nothing about the one before.
    Frames(2);
    ads->ShowRewardedVideo("finish_multiply", [&] { ++paid; });
    EXPECT_TRUE(ads->RewardedVideoInProgress());
}

class SilentNetwork : public IntegrationsFixture {
protected:
    SilentNetwork() : IntegrationsFixture(AdOutcome::NeverCloses) {}
};

TEST_F(SilentNetwork, ARequestWaitsForItsCloseUntilTheTimeout) {
    ads->ShowRewardedVideo("revive", [] {});
    Frames(10); // the video is gone and the next has loaded, but no close came
    // A video is available again, so this refusal comes from the request still pending. That
    // explains the message "already requested" where a missing video would give "not ready yet".
    ads->ShowRewardedVideo("revive", [] {});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded video is already requested"));
    // Together with the 10 frames above this makes 91 s, just past the 90 s after which the
    // manager gives up waiting and frees the request.
    Frames(900);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Rewarded video closed event never arrived; request reseted."));
    EXPECT_FALSE(ads->RewardedVideoInProgress());
}

// Six frames are 0.6 s, enough for the 0.5 s video to end, and 905 frames are 90.5 s, just beyond
// the timeout. The last function turns the case name into part of the test name, so names must be
// unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ads, RewardedHandshake,
                         ::testing::Values(HandshakeCase{"RewardThenClose", AdOutcome::Reward, 6, 1},
                                           HandshakeCase{"CloseWithoutReward", AdOutcome::Close, 6, 0},
                                           // 90 s of real time with no closed event
                                           HandshakeCase{"ClosedNeverArrives", AdOutcome::NeverCloses, 905,
                                                         0}),
                         [](const auto& info) { return std::string(info.param.name); });

class NoVideos : public IntegrationsFixture {
protected:
    // With no video to offer, the button stays in its loading state. The circle and the icon are
    // children referred to by path, so the names in the fields and in the children list must
    // agree.
    NoVideos()
        : IntegrationsFixture(AdOutcome::Unavailable, R"(, {"name": "Offer", "components": [
            {"type": "Image"}, {"type": "Button"}, {"type": "RewardAdButton", "fields": {
                "_loadingCircle": {"$object": "Offer/Loading"}, "_videoIcon": {"$object": "Offer/Icon"}}}],
            "children": [{"name": "Loading"}, {"name": "Icon"}]})") {}
};

TEST_F(NoVideos, TheButtonSpinsItsLoadingCircleAndARequestIsRefused) {
    auto* offer = engine::GameObject::Find("Offer");
    ASSERT_NE(offer, nullptr);
    auto* button = offer->GetComponent<engine::ui::Button>();
    auto* loading = offer->transform().Find("Loading");
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(loading->gameObject().ActiveSelf());
    EXPECT_FALSE(offer->transform().Find("Icon")->gameObject().ActiveSelf());
    // The angle between two rotations is at most 180 degrees, so the wait has to stay short: 1 s
    // gives 60, but 4 s would be 240 degrees and measure as 120.
    const auto before = loading->LocalRotation();
    Frames(10);
    EXPECT_NEAR(engine::Quaternion::Angle(before, loading->LocalRotation()), 60.0f, 0.5f); // 1 s at 60°/s

    ads->ShowRewardedVideo("revive", [] {});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded video is not ready yet!"));
    EXPECT_FALSE(ads->RewardedVideoInProgress());
}

class OfferButton : public IntegrationsFixture {
protected:
    OfferButton()
        : IntegrationsFixture(AdOutcome::Reward, R"(, {"name": "Offer", "components": [
            {"type": "Image"}, {"type": "Button"}, {"type": "RewardAdButton", "fields": {
                "_loadingCircle": {"$object": "Offer/Loading"}, "_videoIcon": {"$object": "Offer/Icon"}}}],
            "children": [{"name": "Loading"}, {"name": "Icon"}]})") {}
    // Looks the object up by name each time and dereferences the result unchecked, so it relies on
    // the scene above holding an Offer with this component.
    RewardAdButton& Offer() { return *engine::GameObject::Find("Offer")->GetComponent<RewardAdButton>(); }
};

TEST_F(OfferButton, PaysTheActionSetWhenTheVideoPays) {
    RewardAdButton& offer = Offer();
    // The fixture's first frame has loaded a video, so the button can be pressed at once.
    EXPECT_TRUE(offer.GetButton()->Interactable());
    EXPECT_TRUE(engine::GameObject::Find("Offer/Icon")->ActiveSelf());
    int first = 0, second = 0;
    offer.SetRewardAdCallback("revive", [&] { ++first; });
    offer.GetButton()->Press();
    EXPECT_EQ(AdMediation::Get().Shown().back().placement, "revive");
    EXPECT_FALSE(offer.GetButton()->Interactable()); // the video is playing: none available
    // The action is replaced while the video is playing. The reward goes to whichever action is
    // set when the video pays, so the second counter rises and the first stays at 0.
    offer.SetRewardAdCallback("revive", [&] { ++second; });
    Frames(6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(OfferButton, AButtonNeverConfiguredFailsLoudlyAndFreesTheRequest) {
    // No action was set, yet the press still starts a video. The error is logged when the reward
    // arrives, and the request must end all the same or later ones would be refused.
    Offer().GetButton()->Press();
    Frames(6);
    EXPECT_TRUE(HasLineHolding(log, LogLevel::Error,
                               "Ad invoked with default onSuccess action, before using "
                               "button set data with SetRewardAdCallback method."));
    EXPECT_FALSE(ads->RewardedVideoInProgress());
}

TEST_F(AdsTest, TurningAdsOffHidesTheBannerAndSilencesInterstitials) {
    SetLevel(4);
    ads->ShowBanner();
    EXPECT_TRUE(AdMediation::Get().BannerDisplayed());
    // One switch controls both kinds of ad. The banner is checked in the mediation and in the
    // manager, since the two keep their own answer and must agree.
    ads->ToggleIntersAndBanners();
    EXPECT_FALSE(AdMediation::Get().BannerDisplayed());
    EXPECT_FALSE(ads->BannerDisplayed());
    ads->TryLoadInterstitial();
    Frames(1);
    log.Clear();
    ads->TryShowWinInterstitial();
    // With ads off the manager still logs that it is showing one, but nothing reaches the
    // mediation, so the empty list below is the real evidence.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Showing inter"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Interstitial is not ready yet!"));
    EXPECT_TRUE(AdMediation::Get().Shown().empty());
    // Switching back on brings the banner back without another ShowBanner call.
    ads->ToggleIntersAndBanners();
    EXPECT_TRUE(AdMediation::Get().BannerDisplayed());
    EXPECT_TRUE(ads->BannerDisplayed());
}

TEST_F(AdsTest, AWindowShowsAPanelThatPaysOnlyAfterItsCountdown) {
    // Replaces the fixture's settings after the scene is up: the video is now a panel that stays
    // open until it is closed, with a 3 s countdown.
    AdMediation::Get().Configure({.outcome = AdOutcome::Reward, .videoSeconds = 3, .panel = true});
    int paid = 0;
    ads->ShowRewardedVideo("revive", [&] { ++paid; });
    EXPECT_TRUE(engine::sdk::AdOverlay::IsOpen());
    Frames(10);
    engine::sdk::AdOverlay::PressClose(); // skipped after 1 s
    EXPECT_EQ(paid, 0);
    // Lets the close be handled and the next video load before asking again.
    Frames(2);
    EXPECT_FALSE(engine::sdk::AdOverlay::IsOpen());
    ads->ShowRewardedVideo("revive", [&] { ++paid; });
    // 31 frames are 3.1 s, just past the countdown, so closing now pays. The total of 1 also
    // confirms that the skipped video did not pay late.
    Frames(31);
    engine::sdk::AdOverlay::PressClose();
    EXPECT_EQ(paid, 1);
}

class Points : public IntegrationsFixture {
protected:
    // PointA and PointB differ in the mode they answer to, and PointB also waits 1 s before
    // asking. Unset answers to mode A like PointA but has no placement, so a request from it can
    // fail for that reason alone.
    Points()
        : IntegrationsFixture(AdOutcome::Reward, R"(,
            {"name": "PointA", "components": [{"type": "InterstitialPoint", "fields": {
                "_currentMode": {"$asset": "data/ABString"}, "_modeIdentifier": {"$asset": "data/Modes#A"},
                "_placemnt": "after_store"}}]},
            {"name": "PointB", "components": [{"type": "InterstitialPoint", "fields": {
                "_currentMode": {"$asset": "data/ABString"}, "_modeIdentifier": {"$asset": "data/Modes#B"},
                "_placemnt": "after_rooms", "_delay": {"enabled": true, "value": 1.0}}}]},
            {"name": "Unset", "components": [{"type": "InterstitialPoint", "fields": {
                "_currentMode": {"$asset": "data/ABString"}, "_modeIdentifier": {"$asset": "data/Modes#A"}}}]})") {
    }
    void Request(const char* name) {
        engine::GameObject::Find(name)->GetComponent<InterstitialPoint>()->RequestInterstitial();
    }
};

TEST_F(Points, OnlyThePointOfTheCurrentModeAsks) {
    SetLevel(9);
    Request("PointB"); // mode is "A"
    // Two seconds is twice PointB's delay, so a request that was merely postponed would have
    // appeared by now.
    Frames(20);
    EXPECT_FALSE(HasLineStarting(log, LogLevel::Info, "inter mode: "));
    Request("PointA");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "inter mode: A is active, requesting inter."));
    Request("Unset");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NULL_PLACEMENT on object: Unset"));

    // The mode is read from this object when a point is asked, so changing the value is enough to
    // hand over from A to B. The starting value "A" is the A/B manager's default, not the asset's
    // own empty text.
    Find<quorvel::Runtime::StringObject>("data/ABString").SetValue("B");
    log.Clear();
    Request("PointB");
    EXPECT_FALSE(HasLineStarting(log, LogLevel::Info, "inter mode: "));
    // Ten frames would land right on the 1 s delay; the eleventh leaves room for rounding in the
    // summed frame times.
    Frames(11); // after its delay
    EXPECT_TRUE(log.Contains(LogLevel::Info, "inter mode: B is active, requesting inter."));
}

} // namespace
