/*
 * Tests how an audio device is opened, replaced by a silent one and closed, and what its sources
 * notice of that. The tests make their own device instead of using the loopback fixture, because a
 * second one can't be opened beside it. Game time is advanced by hand through the engine, in steps
 * of FRAME_TIME. Log lines are captured before the device is made, since its constructor already
 * reports the fallback.
 */
#include "tests/support/LoopbackFixture.h"

#include "engine/core/Log.h"

using namespace engine;
using namespace audiotest;

namespace {

AudioDeviceSettings Settings(AudioOutput output, std::string name = {}) {
    AudioDeviceSettings s;
    s.output = output;
    s.deviceName = std::move(name);
    s.sampleRate = RATE;
    return s;
}

// Plays a 0.1 s clip and runs the game on: the sound must start, end, and the frames go on.
void PlaysAndEnds(Engine& engine) {
    // 0.1 s is six game frames: after three the clip is halfway, and after seven it is over.
    // `clip` dies with this function, so the sound has to be finished by then.
    auto clip = ConstantClip(0.1f);
    AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(clip.get());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    engine.RunHeadless(3, FRAME_TIME);
    EXPECT_TRUE(source.IsPlaying()) << "halfway through";
    engine.RunHeadless(4, FRAME_TIME);
    EXPECT_FALSE(source.IsPlaying()) << "ended";
}

TEST(AudioDevice, AMissingDeviceFallsBackToSilenceAndSaysSoOnce) {
    Engine engine;
    LogCapture log;
    AudioDevice device(Settings(AudioOutput::Device, "No Such Sound Card"));
    EXPECT_EQ(device.Output(), AudioOutput::Silent);
    PlaysAndEnds(engine);
    engine.RunHeadless(30, FRAME_TIME);
    EXPECT_TRUE(device.Captured().empty()) << "silence is not kept";
    // Counted after 37 frames in all, so a message repeated per frame would show up here.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "No sound device could be opened; audio plays on a silent device."));
}

TEST(AudioDevice, AHeadlessRunPlaysSilentlyAndSaysSoOnce) {
    Engine engine;
    LogCapture log;
    AudioDevice device(Settings(AudioOutput::Silent));
    EXPECT_EQ(device.Output(), AudioOutput::Silent);
    EXPECT_EQ(device.SampleRate(), RATE);
    PlaysAndEnds(engine);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Audio plays on a silent device (headless run)."));
}

TEST(AudioDevice, TheDefaultDeviceOpensOrFallsBack) {
    Engine engine;
    LogCapture log;
    AudioDevice device;
    // Tests run on OpenAL Soft's null backend, a device that plays in real time to nowhere;
    // a machine without any device gets the silent one.
    if (device.Output() == AudioOutput::Silent)
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    else
        EXPECT_EQ(device.Output(), AudioOutput::Device);
    // Asserts nothing about playback: on a device that runs in real time, the outcome would depend
    // on the speed of the machine.
    engine.RunHeadless(3, FRAME_TIME);
}

TEST(AudioDevice, OnlyOneIsOpenAtATime) {
    AudioDevice first(Settings(AudioOutput::Loopback));
    EXPECT_EQ(AudioDevice::Current(), &first);
    try {
        AudioDevice second(Settings(AudioOutput::Loopback));
        FAIL() << "expected an audio device error";
    } catch (const AudioDeviceError& e) {
        EXPECT_STREQ(e.what(), "An audio device is already open.");
    }
    // The failed constructor must not have taken over or cleared the current device.
    EXPECT_EQ(AudioDevice::Current(), &first);
}

TEST(AudioDevice, SourcesOutliveTheDeviceAndPlayOnTheNextOne) {
    Engine engine;
    auto clip = ConstantClip(1.0f);
    AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(clip.get());
    // Held by pointer so that it can be closed in the middle of the test. Being declared last, it
    // is also destroyed before the clip and the engine.
    auto device = std::make_unique<AudioDevice>(Settings(AudioOutput::Loopback));
    source.Play();
    engine.Frame(FRAME_TIME);
    device.reset();
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    source.Play(); // no device: nothing to do, nothing breaks
    engine.Frame(FRAME_TIME);

    device = std::make_unique<AudioDevice>(Settings(AudioOutput::Loopback));
    // The new device doesn't resume old sounds; the source is started again by hand.
    source.Play();
    engine.Frame(FRAME_TIME);
    EXPECT_TRUE(source.IsPlaying());
    // Exactly one frame of sound: the new device's capture holds nothing from the first one.
    EXPECT_EQ(Block{device->Captured()}.Sounding(), FRAME_SAMPLES);
}

} // namespace
