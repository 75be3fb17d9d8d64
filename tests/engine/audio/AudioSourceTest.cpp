/*
 * Tests a single source's playback, gain, pitch and position, and how many sources share the
 * device's voices. A test changes a source, lets the loopback device mix a number of game frames
 * and examines the block it gets back. The figures rest on 800 sample frames per game frame, so
 * the fixture's 0.1 s clip is 4800 sample frames or six game frames. Clips of constant level make
 * a single sample enough to read the gain, once the frame that glides to it has passed.
 */
#include "tests/support/LoopbackFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace audiotest;

namespace {

class AudioSourceTest : public LoopbackTest {
protected:
    std::unique_ptr<AudioClip> clip = ConstantClip(0.1f); // six frames of sound
    // Refers to a component owned by its game object. The initializer already needs the device and
    // engine of the base class, which is constructed first.
    AudioSource& source = NewSource();
    AudioSourceTest() { source.SetClip(clip.get()); }
};

TEST_F(AudioSourceTest, PlayingSourceProducesSamplesAndStoppedOneSilence) {
    EXPECT_TRUE(Frames(1).Silent()) << "nothing plays before Play";

    source.Play();
    Block playing = Frames(1);
    ASSERT_EQ(playing.Frames(), FRAME_SAMPLES);
    // Every sample frame of the first block sounds, so playback starts at the block's beginning
    // and without a delay.
    EXPECT_EQ(playing.Sounding(), FRAME_SAMPLES);
    EXPECT_GT(playing.Peak(), 0.1f);
    EXPECT_EQ(playing.Left(400), playing.Right(400)) << "a 2D sound is centred";
    EXPECT_TRUE(source.IsPlaying());

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Frames(2).Silent());
}

TEST_F(AudioSourceTest, IsPlayingTurnsFalseWhenTheClipEnds) {
    source.Play();
    Block sound = Frames(5);
    EXPECT_TRUE(source.IsPlaying()) << "0.1 s clip, 5/60 s in";
    EXPECT_EQ(sound.Sounding(), sound.Frames());
    Block end = Frames(1);
    // The state must change in the same frame that mixes the end, not one frame later: 5 * 800 =
    // 4000 sample frames are gone, and this frame takes the last 800.
    EXPECT_FALSE(source.IsPlaying()) << "the sixth frame mixes the clip's last sample";
    EXPECT_EQ(end.Sounding(), FRAME_SAMPLES);
    EXPECT_TRUE(Frames(1).Silent());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);

    source.Play(); // a finished source plays again from the start
    // Ten frames mix 8000 sample frames, of which just the clip's 4800 may sound: it is played
    // whole and once.
    EXPECT_EQ(Frames(10).Sounding(), clip->SampleFrames());
}

TEST_F(AudioSourceTest, PitchScalesTheDuration) {
    struct Case {
        float pitch;
        size_t frames; // sample frames heard
    };
    for (Case c : {Case{1.0f, 4800}, Case{2.0f, 2400}, Case{0.5f, 9600}}) {
        SCOPED_TRACE(c.pitch);
        source.SetPitch(c.pitch);
        source.Play();
        // The slowest case needs 9600 sample frames, which is 12 of these 20 game frames.
        EXPECT_EQ(Frames(20).Sounding(), c.frames);
        EXPECT_FALSE(source.IsPlaying());
    }
    // At pitch 2 the 0.1 s clip ends in the third frame.
    source.SetPitch(2.0f);
    source.Play();
    Frames(2);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeScalesTheLevelAndChangesApplyNextFrame) {
    source.Play();
    float full = Frames(1).Left(400);
    source.SetVolume(0.25f);
    Frames(1); // the device glides to a new gain over one mix
    EXPECT_NEAR(Frames(1).Left(400), 0.25f * full, 1e-6f);
    source.SetVolume(0.0f);
    Frames(1);
    EXPECT_TRUE(Frames(1).Silent());
}

TEST_F(AudioSourceTest, VolumesAndPitchesThatAreNotNumbersAreRefused) {
    // Nine frames are mixed in this test, more than the clip's six, so it has to loop.
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    // The comma operator runs two frames for their effect only, then reads the level from a third.
    float half = (Frames(2), Frames(1).Left(400));
    LogCapture log;
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        source.SetVolume(bad);
        source.SetPitch(bad);
        EXPECT_EQ(source.Volume(), 0.5f) << bad;
        // The pitch is checked through its getter, since a constant clip sounds the same at
        // another pitch.
        EXPECT_EQ(source.Pitch(), 1.0f) << bad;
        Frames(1);
        EXPECT_EQ(Frames(1).Left(400), half) << bad;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "An audio source's volume must be a finite number."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "An audio source's pitch must be a finite number."));
}

// A level plays pooled sources all along: stopping, disabling or finishing a sound must leave a
// voice for the next one, far past the device's count of voices.
TEST_F(AudioSourceTest, StoppedDisabledAndFinishedSourcesLeaveVoicesForOthers) {
    std::vector<AudioSource*> sources;
    // No frame runs in this loop, so nothing finishes by itself: a voice must come free at once on
    // Stop or SetActive. One source in three is left playing, 200 of the 600.
    for (int i = 0; i < 600; ++i) {
        AudioSource& s = NewSource("Pooled");
        s.SetClip(clip.get());
        s.Play();
        ASSERT_TRUE(s.IsPlaying()) << "source " << i;
        if (i % 3 == 0) s.Stop();
        if (i % 3 == 1) s.gameObject().SetActive(false);
        sources.push_back(&s);
    }
    EXPECT_LE(device.VoicesInUse(), 200) << "only the sources left playing hold voices";
    Frames(10); // the rest finish
    LogCapture log;
    for (int i = 0; i < 600; ++i) {
        AudioSource& s = NewSource("Late");
        s.SetClip(clip.get());
        s.Play();
        // Looks at the newest source only, as an older one may have had to give up its voice by
        // now.
        ASSERT_TRUE(s.IsPlaying()) << "late source " << i;
    }
    EXPECT_GT(Frames(1).Peak(), 0.1f);
    EXPECT_FALSE(
        log.Contains(LogLevel::Error, "The audio device has no voice left; further sounds are not heard."));
}

// Makes its own device to limit it to three voices, so it can't use the fixture, which already has
// one open.
TEST(AudioVoices, WhenAllArePlayingTheQuietestGivesItsVoice) {
    Engine engine;
    AudioDeviceSettings settings;
    settings.output = AudioOutput::Loopback;
    settings.maxVoices = 3;
    AudioDevice device(settings);
    auto clip = ConstantClip(1.0f);
    auto play = [&](float volume) -> AudioSource& {
        AudioSource& s = GameObject::Create("Loop").AddComponent<AudioSource>();
        s.SetClip(clip.get());
        s.SetLoop(true);
        s.SetVolume(volume);
        s.Play();
        return s;
    };
    AudioSource &loud = play(1.0f), &quiet = play(0.2f), &middle = play(0.6f);
    engine.Frame(FRAME_TIME);
    // The three voices are taken by volumes 1.0, 0.2 and 0.6, so the newcomer at 0.4 must displace
    // the one at 0.2.
    AudioSource& late = play(0.4f);
    EXPECT_TRUE(late.IsPlaying());
    EXPECT_FALSE(quiet.IsPlaying()) << "the quietest sound gave its voice";
    EXPECT_TRUE(loud.IsPlaying());
    EXPECT_TRUE(middle.IsPlaying());
    EXPECT_EQ(device.VoicesInUse(), 3);
    // A finished sound goes before any playing one, however quiet: the oldest finished first.
    AudioSource& once = GameObject::Create("Once").AddComponent<AudioSource>();
    // 0.01 s is shorter than a game frame of 1/60 s, so a single frame finishes it.
    auto blip = ConstantClip(0.01f);
    once.SetClip(blip.get());
    // As loud as the loudest: a choice by volume alone would take the voice of `late` at 0.4
    // instead of this finished one.
    once.SetVolume(1.0f);
    // Frees a voice for `once`, so that starting it doesn't displace a playing sound.
    middle.Stop();
    once.Play();
    engine.Frame(FRAME_TIME);
    EXPECT_FALSE(once.IsPlaying());
    // Quieter than both sounds still playing, and yet it must start, because the finished sound's
    // voice is to be had.
    AudioSource& next = play(0.1f);
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_TRUE(loud.IsPlaying());
    EXPECT_TRUE(late.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingOutlastsTheClipAndPauseHoldsThePlace) {
    source.SetLoop(true);
    source.Play();
    // Twelve frames are two rounds of the clip, and all samples must sound: there is no gap where
    // it starts over.
    EXPECT_EQ(Frames(12).Sounding(), 12 * FRAME_SAMPLES);
    EXPECT_TRUE(source.IsPlaying());

    source.SetLoop(false);
    source.Play();
    Frames(2);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_TRUE(Frames(3).Silent());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // The remaining four frames of the clip, then silence.
    EXPECT_EQ(Frames(6).Sounding(), 4 * FRAME_SAMPLES);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheObjectSilencesIt) {
    source.Play();
    Frames(1);
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    // Only two of the clip's six frames have run, so the silence comes from disabling and not from
    // the clip's end.
    EXPECT_TRUE(Frames(1).Silent());

    LogCapture log;
    source.Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot play a disabled audio source."));
    EXPECT_TRUE(Frames(1).Silent());

    AudioSource& other = NewSource("Other");
    other.SetClip(clip.get());
    // Looping rules out that the silence below is just the clip having ended.
    other.SetLoop(true);
    other.Play();
    Frames(1);
    Object::Destroy(&other.gameObject());
    // The frame in which the destruction takes effect is left unchecked.
    Frames(1);
    EXPECT_TRUE(Frames(1).Silent());
}

TEST_F(AudioSourceTest, AClipThatGoesAwayStopsItsSources) {
    source.SetLoop(true);
    source.Play();
    Frames(1);
    // SetClip was given a plain pointer, so destroying the clip has to reach the sources using it
    // and clear theirs.
    clip.reset();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Clip(), nullptr);
    EXPECT_TRUE(Frames(1).Silent());
    source.Play(); // no clip: nothing happens
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SpatialSourcesFadeWithDistanceAndPanToTheirSide) {
    GameObject& ears = GameObject::Create("Ears");
    ears.AddComponent<AudioListener>();
    ears.transform().SetPosition({10, 0, 0});
    source.SetLoop(true);
    // The test mixes eight frames, so the six-frame clip must loop. The source is not spatial yet:
    // `flat` is its level regardless of where the listener stands.
    source.Play();
    Frames(1);
    float flat = Frames(1).Left(400);

    source.SetSpatial(true);
    // With the inverse distance law the gain is the minimum distance over the actual one, so 4 m
    // gives 1 / 4.
    source.SetDistances(1.0f, 100.0f);
    // Ahead of the listener (+Z) at 4 m: centred, at a quarter of the level (inverse distance).
    source.transform().SetPosition({10, 0, 4});
    Frames(1);
    Block ahead = Frames(1);
    EXPECT_NEAR(ahead.Left(400), ahead.Right(400), 1e-6f);
    EXPECT_NEAR(ahead.Left(400), 0.25f * flat, 1e-4f);

    // To the listener's right.
    source.transform().SetPosition({12, 0, 0});
    Frames(1);
    Block right = Frames(1);
    // Only the ratio of the two sides is compared, as the level itself has dropped with the 2 m of
    // distance.
    EXPECT_GT(right.Right(400), 2 * right.Left(400));

    // Turning the listener round puts it on the left.
    ears.transform().SetEulerAngles({0, 180, 0});
    Frames(1);
    Block turned = Frames(1);
    EXPECT_GT(turned.Left(400), 2 * turned.Right(400));
}

TEST_F(AudioSourceTest, StereoClipsKeepTheirChannels) {
    // Samples are interleaved, left then right: index 2 * i is the left one of frame i, and the
    // odd ones stay zero.
    std::vector<int16_t> leftOnly(4800 * 2, 0);
    for (size_t i = 0; i < 4800; ++i)
        leftOnly[2 * i] = 16000;
    auto stereo = AudioClip::Create("left", 2, RATE, std::move(leftOnly));
    source.SetClip(stereo.get());
    source.Play();
    Block b = Frames(1);
    EXPECT_GT(b.Left(400), 0.1f);
    // The right side needs to be clearly quieter, not silent, so a little mixing between the sides
    // is allowed.
    EXPECT_LT(b.Right(400), 0.5f * b.Left(400));
}

} // namespace
