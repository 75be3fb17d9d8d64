// The audio manager playing events on pooled sources through OpenAL Soft's loopback device.
#include "audio/AudioManager.h"
#include "audio/AudioCanceller.h"
#include "audio/AudioEvent.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Transform.h"
#include "foundation/data/BoolObject.h"
#include "tests/support/LoopbackFixture.h"
#include "tests/support/TempContent.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

using namespace engine;
using namespace quorvel::Runtime;
using namespace quorvel::Runtime::Audio;

namespace {

// Drives an audio manager over content written as JSON: an event asks for a sound, the manager
// gives it a source from the pool of the event's mixer group, and the assertions read the pool's
// lists, the mixer's decibel parameters or the rendered loopback frames. The fixture builds the
// content, looks up the assets and initialises the manager, after which a test moves time with
// Tick, so that finished or cancelled sources go back to their pool. The last test plays the
// shipped events in the same way from a copied folder.
const char* MIXER = R"({"type": "AudioMixer", "children": [
    {"name": "Master", "type": "AudioMixerGroup"},
    {"name": "Music", "type": "AudioMixerGroup",
     "fields": {"_parent": {"$asset": "audio/Mixer#Master"}, "_volumeParameter": "MusicVolume"}},
    {"name": "Effects", "type": "AudioMixerGroup",
     "fields": {"_parent": {"$asset": "audio/Mixer#Master"}, "_volumeParameter": "EffectsVolume"}}]})";

// Music and Effects are listed in _groups and so have pools; Master is not, and the Stray event
// routed to it depends on that to raise. Each setting ties a BoolObject to a mixer parameter,
// where off gives the low end of the range, -80, and on gives the high end, 0.
const char* MANAGER = R"({"type": "AudioManager", "fields": {
    "_mixer": {"$asset": "audio/Mixer"},
    "_groups": [{"$asset": "audio/Mixer#Music"}, {"$asset": "audio/Mixer#Effects"}],
    "_settings": [
        {"channelEnabled": {"_referenceType": "DataObject", "_dataObject": {"$asset": "audio/MusicOn"}},
         "parameter": "MusicVolume", "range": [-80, 0]},
        {"channelEnabled": {"_referenceType": "DataObject", "_dataObject": {"$asset": "audio/EffectsOn"}},
         "parameter": "EffectsVolume", "range": [-80, 0]}],
    "_events": [{"$asset": "audio/Hit"}, {"$asset": "audio/Song"}, {"$asset": "audio/Stray"}]}})";

// Members are built in the order written: the content first, then the database that reads it, then
// the references into that database. The destructor body runs before any of them goes, so Destruct
// still finds the assets and clips alive.
struct AudioManagerTest : audiotest::LoopbackTest {
    TempContent content{{
        {"build.json", R"({"scenes": []})"},
        {"audio/Mixer.asset.json", MIXER},
        {"audio/MusicOn.asset.json", R"({"type": "BoolObject", "fields": {"_value": true}})"},
        {"audio/EffectsOn.asset.json", R"({"type": "BoolObject", "fields": {"_value": true}})"},
        {"audio/Stop.asset.json", R"({"type": "AudioCancellerObject"})"},
        {"audio/Hit.asset.json", R"({"type": "AudioEvent", "fields": {"_invokeData": {
            "_volume": [0.8, 1.0], "_pitch": [0.9, 1.1], "_mixerGroup": {"$asset": "audio/Mixer#Effects"},
            "_cancellers": [{"$asset": "audio/Stop"}]}}})"},
        {"audio/Song.asset.json", R"({"type": "AudioEvent", "fields": {"_invokeData": {
            "_mixerGroup": {"$asset": "audio/Mixer#Music"}}}})"},
        {"audio/Stray.asset.json", R"({"type": "AudioEvent", "fields": {"_invokeData": {
            "_mixerGroup": {"$asset": "audio/Mixer#Master"}}}})"},
        {"audio/AudioManager.asset.json", MANAGER},
    }};
    AssetDatabase db{content.Dir()};
    AudioManager& manager = *db.Find<AudioManager>("audio/AudioManager");
    AudioEvent& hit = *db.Find<AudioEvent>("audio/Hit");
    AudioEvent& song = *db.Find<AudioEvent>("audio/Song");
    // The fixture owns both clips and events only get pointers to them. The short one lets a test
    // see sources finish; the long one is still playing after the few ticks a test makes.
    std::unique_ptr<AudioClip> shortClip = audiotest::ConstantClip(0.05f);
    std::unique_ptr<AudioClip> longClip = audiotest::ConstantClip(2.0f);

    AudioManagerTest() {
        AudioClip* s = shortClip.get();
        AudioClip* l = longClip.get();
        // SetClips takes a span, so the single pointer needs a named variable that can be viewed
        // as an array of one.
        hit.SetClips(std::span(&s, 1));
        song.SetClips(std::span(&l, 1));
        EXPECT_TRUE(manager.Initialize());
    }
    ~AudioManagerTest() override { manager.Destruct(); }
    // The manager ticks once a frame, as its initializer does.
    void Tick(int frames = 1) {
        // The frame is rendered before Update, so a clip that ends in it can be returned to the
        // pool in the same tick.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            manager.Update();
        }
    }
    AudioSourcePool& Effects() {
        return *manager.PoolOf(db.Find<AudioMixer>("audio/Mixer")->FindGroup("Effects"));
    }
    // Audio sources on the effects pool's object.
    size_t EffectsSources() {
        // A pool's object is the child named after its group with "_pool" added. Its sources are
        // components there whether in use or free, so this counts the sources ever made, not those
        // playing.
        return manager.SourcesParent()
            ->Find("Effects_pool")
            ->gameObject()
            .GetComponents<AudioSource>()
            .size();
    }
};

TEST_F(AudioManagerTest, EachPlayTakesAVolumeAndPitchInsideItsRanges) {
    EXPECT_EQ(manager.SourcesParent()->gameObject().Name(), "audio");
    EXPECT_NE(manager.SourcesParent()->Find("Effects_pool"), nullptr);
    // Both start outside the volume range of 0.8 to 1.0, so the first draw replaces them.
    float lowest = 2, highest = 0;
    for (int i = 0; i < 30; ++i) {
        hit.Invoke();
        const AudioSource& source = *Effects().InUse().back().source;
        ASSERT_TRUE(source.IsPlaying());
        ASSERT_GE(source.Volume(), 0.8f);
        ASSERT_LE(source.Volume(), 1.0f);
        ASSERT_GE(source.Pitch(), 0.9f);
        ASSERT_LE(source.Pitch(), 1.1f);
        lowest = std::min(lowest, source.Volume());
        highest = std::max(highest, source.Volume());
        Tick(4);
    }
    // A fixed volume would give a spread of 0 and the range allows at most 0.2, so thirty draws
    // must cover over half of it.
    EXPECT_GT(highest - lowest, 0.1f) << "each play draws anew";
    hit.Invoke();
    EXPECT_FALSE(Frames(1).Silent()) << "heard through the loopback device";
}

TEST_F(AudioManagerTest, ThePoolNeverExceedsItsSizeListsNoSourceTwiceAndReusesFinishedOnes) {
    // No tick runs between the plays, so nothing can be returned and the eleventh call meets a
    // pool whose ten sources are all in use.
    for (int i = 0; i < 11; ++i)
        hit.Invoke();
    AudioSourcePool& pool = Effects();
    EXPECT_EQ(pool.InUse().size(), 10u);
    EXPECT_EQ(EffectsSources(), 10u) << "the eleventh sound takes the newest source";
    // The set drops repeats: ten distinct pointers from ten entries show that the source taken
    // over did not get a second entry.
    std::set<const AudioSource*> distinct;
    for (const auto& e : pool.InUse())
        distinct.insert(e.source.Get());
    EXPECT_EQ(distinct.size(), 10u);
    EXPECT_TRUE(pool.InUse().back().source->IsPlaying());

    Tick(10); // the short clips end
    EXPECT_TRUE(pool.InUse().empty());
    EXPECT_EQ(pool.Free().size(), 10u);
    const AudioSource* lastFreed = pool.Free().back().source.Get();
    hit.Invoke();
    EXPECT_EQ(pool.InUse().back().source.Get(), lastFreed) << "last freed, first reused";
    EXPECT_EQ(EffectsSources(), 10u);
}

TEST_F(AudioManagerTest, CancelStopsEveryPlayingSoundThatListsItOnTheNextFrame) {
    AudioClip* l = longClip.get(); // long sounds, so only the canceller can end them
    hit.SetClips(std::span(&l, 1));
    auto& stop = *db.Find<AudioCancellerObject>("audio/Stop");
    hit.Invoke();
    hit.Invoke();
    song.Invoke();
    Tick();
    ASSERT_EQ(Effects().InUse().size(), 2u);
    // Both Hit plays list Stop in their content and the song lists no canceller, so two of the
    // three sounds end. The tick is needed because the manager acts on the cancellation in Update.
    stop.Cancel();
    Tick();
    EXPECT_TRUE(Effects().InUse().empty()) << "both stopped and returned";
    EXPECT_FALSE(stop.Cancelled()) << "restored once it stopped something";
    EXPECT_EQ(manager.PoolOf(song.Data().MixerGroup())->InUse().size(), 1u) << "the music plays on";

    // A play that ignores the first cancellation survives the check that stops the older ones.
    hit.Invoke();
    Tick();
    IAudioEventCanceller* mine[] = {&stop};
    // The cancellers passed here are the ones this play ignores, for one cancellation. The entries
    // in use go from two to one at the first Cancel, which ends the older play, and to none at the
    // second.
    hit.Invoke(true, mine);
    stop.Cancel();
    Tick();
    EXPECT_EQ(Effects().InUse().size(), 1u);
    stop.Cancel();
    Tick();
    EXPECT_TRUE(Effects().InUse().empty());
}

TEST_F(AudioManagerTest, TheEffectsSwitchSilencesEffectsAndNotMusic) {
    auto& mixer = *db.Find<AudioMixer>("audio/Mixer");
    auto& effectsOn = *db.Find<BoolObject>("audio/EffectsOn");
    AudioClip* l = longClip.get();
    hit.SetClips(std::span(&l, 1));
    song.Invoke();
    hit.Invoke();
    // Hides the fixture's database of the same name, so the lookups have to come before it. The
    // value 1 lies outside the -80 to 0 range.
    float db = 1;
    // The mixer follows within SetValue itself: no tick runs before the parameters are read.
    effectsOn.SetValue(false);
    ASSERT_TRUE(mixer.TryGetFloat("EffectsVolume", db));
    EXPECT_EQ(db, -80.0f);
    ASSERT_TRUE(mixer.TryGetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    // As an amplitude -80 dB would be 10^(-80/20) = 0.0001, yet exactly 0 is expected: the bottom
    // of the range counts as silence. The music at 0 dB keeps a factor of 1.
    EXPECT_EQ(Effects().InUse().back().source->EffectiveGain(), 0.0f);
    EXPECT_GT(manager.PoolOf(song.Data().MixerGroup())->InUse().back().source->EffectiveGain(), 0.5f);
    EXPECT_FALSE(Frames(1).Silent()) << "the music is still heard";
    effectsOn.SetValue(true);
    ASSERT_TRUE(mixer.TryGetFloat("EffectsVolume", db));
    EXPECT_EQ(db, 0.0f);
}

TEST_F(AudioManagerTest, AnEventWhoseGroupHasNoPoolRaisesAndPlaysNothing) {
    try {
        db.Find<AudioEvent>("audio/Stray")->Invoke();
        // Reached only if Invoke returns normally. An exception of another type passes the catch,
        // and gtest reports it as a failure.
        FAIL() << "no exception";
    } catch (const AudioManagerError& e) {
        EXPECT_STREQ(e.what(), "AudioMixerGroup Master not assigned in AudioManager");
    }
    // The fixture's constructor has already made the first call.
    EXPECT_FALSE(manager.Initialize()) << "a second initialisation is refused";
}

// The shipped audio folder on its own: every event the game raises has a pool and a clip.
TEST(ShippedAudio, EveryShippedEventPlaysOnItsGroup) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart. The directory is cleared first because an
    // earlier process with the same id may have left one.
    fs::path dir = fs::temp_directory_path() / ("quorvel-audio-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(QUORVEL_CONTENT_DIR) / "audio", dir / "audio", fs::copy_options::recursive);
    {
        // The inner block destroys the database, the device and the engine, in that order, before
        // the directory they read from is removed.
        Engine engine;
        AudioDeviceSettings settings;
        settings.output = AudioOutput::Loopback;
        AudioDevice device(settings);
        AssetDatabase db(dir.string());
        auto& manager = *db.Find<AudioManager>("audio/AudioManager");
        ASSERT_TRUE(manager.Initialize());
        const char* names[] = {"Hit",  "Death", "Explosion", "Saw",    "Pickup",
                               "Coin", "Win",   "Lose",      "Button", "Music"};
        for (const char* name : names) {
            // Adds the event's name to each failure message, as the assertions are the same for
            // all ten.
            SCOPED_TRACE(name);
            AudioEvent* event = db.Find<AudioEvent>(std::string("audio/events/") + name);
            ASSERT_NE(event, nullptr);
            ASSERT_TRUE(event->Data().HasClips());
            event->Invoke();
            // No frame runs between the plays, so the sound just started is the last entry in its
            // group's list.
            const auto& playing = manager.PoolOf(event->Data().MixerGroup())->InUse();
            ASSERT_FALSE(playing.empty());
            EXPECT_TRUE(playing.back().source->IsPlaying());
        }
        manager.Destruct();
    }
    fs::remove_all(dir);
}

} // namespace
