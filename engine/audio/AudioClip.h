// A sound the game plays: 16-bit samples, mono or stereo, read from a WAV file in content.
// Content names the file: {"type": "AudioClip", "fields": {"_file": "audio/hit.wav"}}.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public Asset {
    QUORVEL_REFLECTED
public:
    AudioClip() = default;
    ~AudioClip() override;

    // A clip made in code from interleaved samples (generated sounds, tests).
    static std::unique_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                             std::vector<int16_t> samples);

    // The WAV file, relative to the content folder.
    const std::string& File() const { return _file; }
    int Channels() const { return _data.channels; }
    int Frequency() const { return _data.sampleRate; }
    size_t SampleFrames() const { return _data.Frames(); }
    float Length() const;
    const std::vector<int16_t>& Samples() const { return _data.samples; }

    // Reads the file; a bad or missing file is a ContentError naming the asset's field.
    void OnEnable() override;

private:
    std::string _file;
    WavData _data;
};

} // namespace engine
