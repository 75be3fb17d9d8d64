/*
 * Walks the chunks of a RIFF/WAVE file held in memory, takes the layout from "fmt " and returns as
 * soon as "data" has been copied out. Other chunks are skipped by their size, and chunks after the
 * samples are not looked at. Every refusal goes through one lambda that throws, so the code after
 * a check can rely on it.
 */
#include "engine/audio/WavReader.h"

#include <cstring>

namespace engine {

namespace {

constexpr const char* WHAT_CLIPS_NEED = "clips must be 16-bit PCM, mono or stereo";

// Built byte by byte because WAV numbers are little-endian and may lie at unaligned addresses.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

WavData WavReader::Read(std::span<const uint8_t> bytes, const std::string& name) {
    auto fail = [&](const std::string& reason) { throw WavError(name + ": " + reason); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        fail("not a WAV file (no RIFF/WAVE header)");

    WavData out;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        std::string id(reinterpret_cast<const char*>(chunk), 4);
        size_t size = U32(chunk + 4);
        size_t body = at + 8;
        // Compared with the bytes left rather than adding size to body, which could overflow. The
        // loop condition keeps the subtraction from going below zero.
        if (size > bytes.size() - body) fail("truncated '" + id + "' chunk");
        if (id == "fmt ") {
            if (size < 16) fail("truncated 'fmt ' chunk");
            const uint8_t* f = bytes.data() + body;
            uint16_t format = U16(f);
            uint16_t channels = U16(f + 2);
            uint32_t rate = U32(f + 4);
            uint16_t bits = U16(f + 14);
            if (format != 1) fail("format " + std::to_string(format) + " is not PCM; " + WHAT_CLIPS_NEED);
            if (bits != 16) fail(std::to_string(bits) + "-bit samples; " + WHAT_CLIPS_NEED);
            if (channels != 1 && channels != 2)
                fail(std::to_string(channels) + " channels; " + WHAT_CLIPS_NEED);
            if (rate < 1000 || rate > 192000)
                fail("sample rate " + std::to_string(rate) + " Hz is out of range");
            out.channels = channels;
            out.sampleRate = static_cast<int>(rate);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) fail("the 'data' chunk comes before the 'fmt ' chunk");
            size_t frameBytes = 2 * static_cast<size_t>(out.channels);
            // Rounds down to whole frames: 10 bytes of stereo give 2 frames, and the last 2 bytes
            // are dropped.
            size_t frames = size / frameBytes;
            out.samples.resize(frames * static_cast<size_t>(out.channels));
            const uint8_t* d = bytes.data() + body;
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<int16_t>(U16(d + 2 * i));
            return out;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next starts 6 bytes after the
        // body.
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    fail(haveFormat ? "no 'data' chunk" : "no 'fmt ' chunk");
    return out;
}

} // namespace engine
