// Decodes the WAV files our clips ship as: 16-bit PCM, mono or stereo. Anything else is refused
// with a WavError that says what the file is and what a clip needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WavData {
    int channels = 1;
    int sampleRate = 0;
    std::vector<int16_t> samples; // interleaved, channels per frame

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class WavReader {
public:
    // `name` starts every error message ("audio/hit.wav: 8-bit samples; ...").
    static WavData Read(std::span<const uint8_t> bytes, const std::string& name);
};

} // namespace engine
