/*
 * Tests a mixer tree read from content: how group volumes combine, how exposed parameters change
 * them, and which trees are refused at load. The fixture writes the mixer to a temporary folder,
 * loads it and plays constant clips through its groups, so the level of a single sample shows the
 * gain in force. A gain change takes one frame to glide in, so tests let a frame pass before they
 * measure. The parameterized tests at the end load broken mixers and compare the whole error text.
 */
#include "tests/support/LoopbackFixture.h"
#include "tests/support/TempContent.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <ostream>

using namespace engine;
using namespace audiotest;

namespace {

// The game's mixer: master over music, effects and UI.
const char* MIXER = R"({"type": "AudioMixer", "children": [
  {"name": "Master", "type": "AudioMixerGroup", "fields": {"_volumeParameter": "MasterVolume"}},
  {"name": "Music", "type": "AudioMixerGroup",
   "fields": {"_parent": {"$asset": "audio/Mixer#Master"}, "_volumeParameter": "MusicVolume"}},
  {"name": "Effects", "type": "AudioMixerGroup",
   "fields": {"_parent": {"$asset": "audio/Mixer#Master"}, "_volumeParameter": "EffectsVolume"}},
  {"name": "UI", "type": "AudioMixerGroup", "fields": {"_parent": {"$asset": "audio/Mixer#Master"}}}
]})";

class AudioMixerTest : public LoopbackTest {
protected:
    // The order of these members matters: the folder must exist before the database reads it, and
    // `mixer` refers to an asset found in that database.
    TempContent content{{{"audio/Mixer.asset.json", MIXER}}};
    AssetDatabase db{content.Dir()};
    AudioMixer& mixer = *db.Find<AudioMixer>("audio/Mixer");
    // One second is 60 game frames. The longest test here mixes 16, so a sound doesn't end by
    // itself although it doesn't loop.
    std::unique_ptr<AudioClip> clip = ConstantClip(1.0f);

    AudioSource& SourceIn(const char* group) {
        AudioSource& s = NewSource(group);
        s.SetClip(clip.get());
        s.SetOutput(mixer.FindGroup(group));
        s.Play();
        return s;
    }
    // The level heard once the device has glided to the current gains.
    float Settled() {
        // The first frame holds the glide and is dropped. Sample 400 is the middle of the next
        // one, where the level is steady.
        Frames(1);
        return Frames(1).Left(400);
    }
};

TEST_F(AudioMixerTest, TheTreeIsReadFromContent) {
    ASSERT_EQ(mixer.Groups().size(), 4u);
    // Master is the root because it alone has no `_parent`.
    EXPECT_EQ(mixer.Root(), mixer.FindGroup("Master"));
    EXPECT_EQ(mixer.FindGroup("Effects")->ParentGroup(), mixer.Root());
    EXPECT_EQ(mixer.FindGroup("Effects")->Mixer(), &mixer);
    EXPECT_EQ(mixer.FindGroup("Drums"), nullptr);
}

TEST_F(AudioMixerTest, MinusEightyDecibelsSilencesAGroupAndZeroRestoresIt) {
    AudioSource& effect = SourceIn("Effects");
    float full = Settled();
    ASSERT_GT(full, 0.1f);

    EXPECT_TRUE(mixer.SetFloat("EffectsVolume", -80.0f));
    // This frame still glides down from the old gain, so only the next one has to be silent.
    Frames(1);
    EXPECT_TRUE(Frames(1).Silent());
    EXPECT_TRUE(effect.IsPlaying()) << "a muted sound goes on, unheard";

    EXPECT_TRUE(mixer.SetFloat("EffectsVolume", 0.0f));
    // Compared exactly: the clip is constant and 0 dB is a gain of 1, so no error may remain from
    // having been muted.
    EXPECT_EQ(Settled(), full);
}

// Decibels add along the path, so gains multiply: +6.0206 dB over -12.0412 dB is 2 * 0.25 = 0.5.
TEST_F(AudioMixerTest, ASourceIsHeardAtTheProductOfTheGainsDownTheTree) {
    SourceIn("Effects");
    float full = Settled();
    struct Case {
        float master, effects, gain;
    };
    // -80 dB has to give a true zero. By the formula it would be 10^(-80 / 20) = 0.0001, ten times
    // the tolerance of 1e-5 used below.
    const Case cases[] = {
        {0, 0, 1},
        {-6.0206f, 0, 0.5f},
        {-6.0206f, -6.0206f, 0.25f},
        {6.0206f, -12.0412f, 0.5f},
        {-80, 0, 0},
        {0, -80, 0},
        {-20, 0, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " dB over " << c.effects << " dB");
        mixer.SetFloat("MasterVolume", c.master);
        mixer.SetFloat("EffectsVolume", c.effects);
        EXPECT_NEAR(mixer.FindGroup("Effects")->Gain(), c.gain, 1e-5f);
        // `full` was measured with both groups at 0 dB, so it stands for a gain of 1.
        EXPECT_NEAR(Settled(), c.gain * full, 1e-5f);
    }
}

TEST_F(AudioMixerTest, SwitchingOneChannelOffLeavesItsSiblings) {
    SourceIn("Music");
    float music = Settled();
    AudioSource& effect = SourceIn("Effects");
    // Silences the effect by its own volume, not by its group, so that the silence checked below
    // proves the music muted as well.
    effect.SetVolume(0.0f);
    mixer.SetFloat("MusicVolume", -80.0f);
    Frames(1);
    EXPECT_TRUE(Frames(1).Silent());

    effect.SetVolume(1.0f);
    // Both sources play the same clip, so the effect alone must reach the level the music had
    // alone.
    EXPECT_NEAR(Settled(), music, 1e-6f) << "effects at full, music muted";
}

TEST_F(AudioMixerTest, ParametersAreReadBackAndUnknownOnesAreRefused) {
    // Starts at a value that no step here would set, so a read that succeeds without writing would
    // be noticed.
    float db = 1;
    mixer.SetFloat("MusicVolume", -200.0f);
    ASSERT_TRUE(mixer.TryGetFloat("MusicVolume", db));
    EXPECT_EQ(db, AudioMixerGroup::MIN_VOLUME_DB) << "clamped";

    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("UIVolume", 0.0f)) << "UI does not expose its volume";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioMixer 'Mixer' exposes no parameter 'UIVolume'."));
    EXPECT_FALSE(mixer.TryGetFloat("UIVolume", db));
    // The refused call must not have changed the group either; 0 dB is the volume it was loaded
    // with.
    EXPECT_EQ(mixer.FindGroup("UI")->Volume(), 0.0f);
}

TEST_F(AudioMixerTest, DecibelsThatAreNotNumbersAreRefused) {
    SourceIn("Effects");
    mixer.SetFloat("EffectsVolume", -6.0f);
    float level = Settled();
    LogCapture log;
    // Minus infinity is refused like the others and not clamped to the minimum, unlike a finite
    // -200 dB.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        EXPECT_FALSE(mixer.SetFloat("EffectsVolume", bad)) << bad;
        // Goes to the group directly, past the parameter lookup, so this way in has to refuse the
        // value too.
        mixer.FindGroup("Effects")->SetVolume(bad);
        float db = 0;
        ASSERT_TRUE(mixer.TryGetFloat("EffectsVolume", db));
        EXPECT_EQ(db, -6.0f) << bad;
        EXPECT_EQ(Settled(), level) << bad;
    }
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "AudioMixer 'Mixer' parameter 'EffectsVolume' must be a finite number of decibels."));
}

// `name` also becomes the suffix of the test's name, so it must be unique and made of letters and
// digits only.
struct MixerErrorCase {
    const char* name;
    const char* mixer;
    const char* message;
    // ctest lists a case by its name, not a dump of its bytes.
    friend void PrintTo(const MixerErrorCase& c, std::ostream* os) { *os << c.name; }
};

class AudioMixerErrors : public ::testing::TestWithParam<MixerErrorCase> {};

TEST_P(AudioMixerErrors, NameTheGroupAndTheField) {
    // The second mixer is there in all cases but matters to one: a parent taken from it exists, so
    // the error must be about belonging to the wrong mixer and not about a missing asset.
    TempContent content({{"audio/Mixer.asset.json", GetParam().mixer},
                         {"audio/Other.asset.json", R"({"type": "AudioMixer", "children": [
                             {"name": "Master", "type": "AudioMixerGroup"}]})"}});
    EXPECT_EQ(ContentLoadError(content), GetParam().message);
}

// The index in a path counts from zero, so /children/1 is the second child. Cycle keeps Master as
// its single root, so the root count passes and the loop between A and B is what gets reported, at
// the first group in it. A parameter used twice is reported at its second use.
INSTANTIATE_TEST_SUITE_P(
    Content, AudioMixerErrors,
    ::testing::Values(
        MixerErrorCase{"NoGroups", R"({"type": "AudioMixer"})",
                       "audio/Mixer.asset.json: /children: a mixer needs exactly one root group (one without "
                       "\"_parent\"), found 0"},
        MixerErrorCase{"TwoRoots",
                       R"({"type": "AudioMixer", "children": [{"name": "A", "type": "AudioMixerGroup"},
                                                               {"name": "B", "type": "AudioMixerGroup"}]})",
                       "audio/Mixer.asset.json: /children: a mixer needs exactly one root group (one without "
                       "\"_parent\"), found 2"},
        MixerErrorCase{"Cycle", R"({"type": "AudioMixer", "children": [
              {"name": "Master", "type": "AudioMixerGroup"},
              {"name": "A", "type": "AudioMixerGroup", "fields": {"_parent": {"$asset": "audio/Mixer#B"}}},
              {"name": "B", "type": "AudioMixerGroup", "fields": {"_parent": {"$asset": "audio/Mixer#A"}}}]})",
                       "audio/Mixer.asset.json: /children/1/fields/_parent: group 'A' is its own ancestor"},
        MixerErrorCase{
            "ParentInAnotherMixer", R"({"type": "AudioMixer", "children": [
              {"name": "Master", "type": "AudioMixerGroup"},
              {"name": "Music", "type": "AudioMixerGroup", "fields": {"_parent": {"$asset": "audio/Other#Master"}}}]})",
            "audio/Mixer.asset.json: /children/1/fields/_parent: the parent group 'audio/Other#Master' "
            "is not in this mixer"},
        MixerErrorCase{
            "ParameterTwice", R"({"type": "AudioMixer", "children": [
              {"name": "Master", "type": "AudioMixerGroup", "fields": {"_volumeParameter": "Volume"}},
              {"name": "Music", "type": "AudioMixerGroup",
               "fields": {"_parent": {"$asset": "audio/Mixer#Master"}, "_volumeParameter": "Volume"}}]})",
            "audio/Mixer.asset.json: /children/1/fields/_volumeParameter: parameter 'Volume' is exposed "
            "twice"},
        MixerErrorCase{"ChildNotAGroup", R"({"type": "AudioMixer", "children": [
              {"name": "Master", "type": "AudioMixerGroup"}, {"name": "Hit", "type": "AudioClip"}]})",
                       "audio/Mixer.asset.json: /children/1/type: the children of a mixer are mixer groups"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
