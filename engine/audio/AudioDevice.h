// The sound output the sources play on. One is open at a time; it follows the engine's frames
// (pushing each source's gain, pitch and position, then mixing the frame's audio where it does
// the mixing itself).
//
// Outputs: the system's default (or a named) device for a window; a silent device for headless
// runs, and whenever no device can be opened, so a missing sound card never stops the game;
// and OpenAL Soft's loopback device for tests, which mixes exactly one frame's worth of samples
// per engine frame and keeps them for inspection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;
class Engine;

enum class AudioOutput {
    Device,   // a sound card
    Silent,   // mixed in step with the frames and thrown away
    Loopback, // mixed in step with the frames and kept in Captured()
    None,     // no mixer at all (OpenAL itself failed): sources never play
};

struct AudioDeviceSettings {
    AudioOutput output = AudioOutput::Device;
    std::string deviceName; // empty: the system's default device
    int sampleRate = 48000; // of the silent and loopback mixers
    // Sounds heard at once; fewer when the device offers fewer. A source past them takes the voice
    // of the oldest finished sound, else of the quietest one playing.
    int maxVoices = 256;
};

class AudioDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioDevice {
public:
    static constexpr int CHANNELS = 2; // the silent and loopback mixers are stereo

    // Throws AudioDeviceError when another device is open. Hooks the current engine's frame end.
    explicit AudioDevice(const AudioDeviceSettings& settings = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    static AudioDevice* Current();

    // What is in use: Silent after a fallback.
    AudioOutput Output() const;
    int SampleRate() const;

    // One frame: pushes every source's settings, then mixes `unscaledDelta` seconds of audio on
    // the silent and loopback outputs. The engine's frame end calls it.
    void Update(float unscaledDelta);
    // Mixes `frames` more sample frames on the silent and loopback outputs.
    void Render(size_t frames);

    // Loopback: every mixed sample since the last clear, interleaved left/right, in [-1, 1].
    const std::vector<float>& Captured() const;
    void ClearCaptured();

    // Voices and buffers, for AudioSource and AudioClip.
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    void Pause(AudioSource& source);
    void UnPause(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    bool IsPaused(const AudioSource& source) const;
    float Offset(const AudioSource& source) const;
    // Gives the source's voice back (stopping it); it takes one again when it next plays.
    void Release(AudioSource& source);
    // Voices held by sources now.
    int VoicesInUse() const;
    void ForgetClip(const AudioClip& clip);

private:
    struct Impl;
    // Pushes a source's gain, pitch, loop and position to its voice.
    void Apply(const AudioSource& source);
    // Makes sure the source has a voice, taking one from another source when all are in use;
    // false only when the device gives none at all.
    bool Acquire(AudioSource& source);
    // The voice to take from another source: the oldest finished sound, else the quietest.
    size_t Victim() const;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
