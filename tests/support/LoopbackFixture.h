// A test engine with the audio device on OpenAL Soft's loopback output: every engine frame
// mixes exactly FRAME_SAMPLES sample frames, kept for measuring.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace audiotest {

constexpr int RATE = 48000;
constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr size_t FRAME_SAMPLES = 800; // RATE * FRAME_TIME

// A clip holding one constant level, so the mixed output shows the gain applied to it exactly.
inline std::unique_ptr<engine::AudioClip> ConstantClip(float seconds, float level = 0.5f, int channels = 1) {
    size_t frames = static_cast<size_t>(std::lround(seconds * RATE));
    std::vector<int16_t> samples(frames * channels, static_cast<int16_t>(std::lround(level * 32767)));
    return engine::AudioClip::Create("constant", channels, RATE, std::move(samples));
}

struct Block {
    std::vector<float> samples; // interleaved stereo
    size_t Frames() const { return samples.size() / 2; }
    float Peak() const {
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }
    bool Silent() const { return Peak() == 0.0f; }
    // Sample frames with anything on either channel.
    size_t Sounding() const {
        size_t n = 0;
        for (size_t i = 0; i < Frames(); ++i)
            if (samples[2 * i] != 0.0f || samples[2 * i + 1] != 0.0f) ++n;
        return n;
    }
    float Left(size_t frame) const { return samples[2 * frame]; }
    float Right(size_t frame) const { return samples[2 * frame + 1]; }
};

class LoopbackTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::AudioDevice device{LoopbackSettings()};

    static engine::AudioDeviceSettings LoopbackSettings() {
        engine::AudioDeviceSettings settings;
        settings.output = engine::AudioOutput::Loopback;
        settings.sampleRate = RATE;
        return settings;
    }

    engine::AudioSource& NewSource(const char* name = "Speaker") {
        return engine::GameObject::Create(name).AddComponent<engine::AudioSource>();
    }
    // Runs engine frames and returns what they mixed.
    Block Frames(int count) {
        device.ClearCaptured();
        for (int i = 0; i < count; ++i)
            engine.Frame(FRAME_TIME);
        return Block{device.Captured()};
    }
};

} // namespace audiotest
