/*
 * Tests the way of a sound from WAV bytes to the mixed output. WAV files are built in memory by
 * MakeWav and either decoded directly or written to a temporary content folder, from which an
 * AssetDatabase loads them as clips. Bad input must end in an exception whose whole text is
 * compared, so changing the wording of an error means changing the tables here. The last tests
 * play real and generated clips on the loopback device and count the sample frames heard.
 */
#include "tests/support/LoopbackFixture.h"
#include "tests/support/TempContent.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavReader.h"
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;
using namespace audiotest;

namespace {

// The defaults describe a valid clip, so a test names only the property it changes.
struct WavShape {
    uint16_t format = 1, channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t frames = 4;
    bool extraChunk = false; // a LIST chunk of odd length before the data
};

// Builds the header field by field, then a rising ramp of samples. Samples are written as 16 bits
// whatever `bits` says; the cases with another depth expect to be refused for their format.
std::string MakeWav(const WavShape& w) {
    std::string out;
    // WAV numbers are little-endian: the low byte goes first, and u32 sends its low half first for
    // the same reason.
    auto u16 = [&](uint32_t v) { out += char(v & 0xff), out += char((v >> 8) & 0xff); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    // Bytes in one sample frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4. The byte
    // rate and the data size below both follow from it.
    uint32_t block = w.channels * w.bits / 8;
    out += "RIFF";
    u32(0); // the size is not checked, as many writers get it wrong
    out += "WAVEfmt ";
    u32(16);
    u16(w.format), u16(w.channels), u32(w.rate), u32(w.rate * block), u16(block), u16(w.bits);
    if (w.extraChunk) {
        out += "LIST";
        // The stated size is 3, but RIFF chunks start at even offsets, so a padding byte follows
        // that the size leaves out. A reader that skips just 3 bytes would miss the data chunk.
        u32(3);
        out += "abc";
        out += '\0';
    }
    out += "data";
    u32(w.frames * block);
    // The ramp counts values, not frames, so stereo channels alternate: 1000 left, 2000 right,
    // 3000 left. The mask keeps the low 16 bits: value 66 would be 66000 and is stored as 464.
    for (uint32_t i = 0; i < w.frames * w.channels; ++i)
        u16(1000 * (i + 1) & 0xffff);
    return out;
}

// The bytes are passed as a view, so `bytes` must live until Read returns. The fixed name is the
// prefix expected in the error messages.
WavData Decode(const std::string& bytes) {
    return WavReader::Read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "test.wav");
}

TEST(WavReader, ReadsSixteenBitMonoAndStereo) {
    // The extra chunk stands between format and data, so the right samples also prove that unknown
    // chunks are skipped.
    WavData mono = Decode(MakeWav({.extraChunk = true}));
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.sampleRate, 22050);
    EXPECT_EQ(mono.samples, (std::vector<int16_t>{1000, 2000, 3000, 4000}));

    WavData stereo = Decode(MakeWav({.channels = 2, .rate = 44100, .frames = 2}));
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.Frames(), 2u);
    EXPECT_EQ(stereo.samples.size(), 4u);
}

TEST(WavReader, RefusesWhatIsNotASixteenBitPcmClip) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    // The header promises 100 * 2 = 200 data bytes, and 190 remain after the cut.
    std::string truncated = MakeWav({.frames = 100});
    truncated.resize(truncated.size() - 10);
    std::string noData = MakeWav({});
    // Without an extra chunk the data header starts at byte 36: 12 for RIFF, size and WAVE, 8 for
    // the format chunk's header and 16 for its body. The cut leaves a whole format and nothing
    // after it.
    noData.resize(36);
    const Case cases[] = {
        {"RIFX....WAVE", "test.wav: not a WAV file (no RIFF/WAVE header)"},
        {MakeWav({.bits = 8}), "test.wav: 8-bit samples; clips must be 16-bit PCM, mono or stereo"},
        {MakeWav({.bits = 24}), "test.wav: 24-bit samples; clips must be 16-bit PCM, mono or stereo"},
        {MakeWav({.format = 3, .bits = 32}),
         "test.wav: format 3 is not PCM; clips must be 16-bit PCM, mono or stereo"},
        {MakeWav({.channels = 6}), "test.wav: 6 channels; clips must be 16-bit PCM, mono or stereo"},
        {MakeWav({.rate = 0}), "test.wav: sample rate 0 Hz is out of range"},
        {truncated, "test.wav: truncated 'data' chunk"},
        {noData, "test.wav: no 'data' chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            Decode(c.bytes);
            // Reached only if Decode accepted the bytes. The failure doesn't throw, so the
            // remaining cases still run.
            ADD_FAILURE() << "expected a WAV error";
        } catch (const WavError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(AudioClipContent, ClipsLoadTheirFileAndBadFilesNameTheField) {
    struct Case {
        std::map<std::string, std::string> files;
        std::string message; // empty: loads
    };
    const char* clipAsset = R"({"type": "AudioClip", "fields": {"_file": "audio/a.wav"}})";
    // The good clip has 11025 frames at the default 22050 Hz, hence the 0.5 s checked below. An
    // error starts with the asset file and the path of the field in it; for a child asset that
    // path goes through its index, as in /children/0.
    const Case cases[] = {
        {{{"audio/a.wav", MakeWav({.channels = 2, .frames = 11025})}, {"audio/A.asset.json", clipAsset}}, ""},
        {{{"audio/a.wav", MakeWav({.bits = 8})}, {"audio/A.asset.json", clipAsset}},
         "audio/A.asset.json: /fields/_file: audio/a.wav: 8-bit samples; clips must be 16-bit PCM, mono or "
         "stereo"},
        {{{"audio/A.asset.json", clipAsset}}, "audio/A.asset.json: /fields/_file: no file 'audio/a.wav'"},
        // Named by content, a sound stays inside the content folder like every other file.
        {{{"audio/A.asset.json", R"({"type": "AudioClip", "fields": {"_file": "/dev/zero"}})"}},
         "audio/A.asset.json: /fields/_file: '/dev/zero' is not a path inside the content folder"},
        {{{"audio/A.asset.json", R"({"type": "AudioClip", "fields": {"_file": "../a.wav"}})"}},
         "audio/A.asset.json: /fields/_file: '../a.wav' is not a path inside the content folder"},
        {{{"audio/A.asset.json", R"({"type": "AudioClip"})"}},
         "audio/A.asset.json: /fields/_file: an audio clip needs a WAV file"},
        {{{"audio/Clips.asset.json", R"({"type": "AudioClip", "fields": {"_file": "audio/a.wav"},
              "children": [{"name": "Bad", "type": "AudioClip", "fields": {"_file": "nope.wav"}}]})"},
          {"audio/a.wav", MakeWav({})}},
         "audio/Clips.asset.json: /children/0/fields/_file: no file 'nope.wav'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Declared outside the try so that the folder outlives the database reading from it.
        TempContent content(c.files);
        try {
            AssetDatabase db(content.Dir());
            // Getting here means nothing was thrown, so a case that expects an error fails on its
            // non-empty message.
            EXPECT_EQ(c.message, "");
            AudioClip* clip = db.Find<AudioClip>("audio/A");
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->Channels(), 2);
            EXPECT_EQ(clip->Frequency(), 22050);
            EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The sounds the game ships: small, short, mono, and heard for exactly their length.
class ShippedSounds : public LoopbackTest {};

TEST_F(ShippedSounds, EachLoadsAndPlaysForItsLength) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(QUORVEL_CONTENT_DIR) / "audio";
    for (const char* name : {"hit", "explosion", "pickup", "coin", "win", "button"}) {
        SCOPED_TRACE(name);
        fs::path file = dir / (std::string(name) + ".wav");
        ASSERT_TRUE(fs::exists(file));
        // A limit of 16384 bytes, header included.
        EXPECT_LT(fs::file_size(file), 16u * 1024);
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        WavData data = WavReader::Read(bytes, name);
        EXPECT_EQ(data.channels, 1);
        int16_t peak = 0;
        for (int16_t s : data.samples)
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";

        auto clip = AudioClip::Create(name, data.channels, data.sampleRate, data.samples);
        EXPECT_GT(clip->Length(), 0.02f);
        EXPECT_LT(clip->Length(), 1.0f);
        AudioSource& source = NewSource(name);
        source.SetClip(clip.get());
        source.Play();
        // 61 game frames last a little over a second, which covers the longest clip allowed above.
        Block heard = Frames(61);
        EXPECT_FALSE(source.IsPlaying());
        // Resampled to the device's rate; the ends fade in and out, so count loosely there.
        double expected = clip->Length() * RATE;
        // Two percent either way: a clip of 0.5 s at 48000 Hz may sound for 24000 frames, give or
        // take 480.
        EXPECT_NEAR(static_cast<double>(heard.Sounding()), expected, 0.02 * expected);
        // The source holds a plain pointer to `clip`, which dies at the end of this round, so the
        // source goes first. It also leaves nothing behind for the next sound's count.
        Object::DestroyImmediate(&source.gameObject());
    }
}

TEST_F(ShippedSounds, SceneSourcesPlayTheirClipThroughTheirGroup) {
    TempContent content({
        {"audio/beep.wav", MakeWav({.rate = RATE, .frames = 4800})},
        {"audio/Beep.asset.json", R"({"type": "AudioClip", "fields": {"_file": "audio/beep.wav"}})"},
        {"audio/Mixer.asset.json", R"({"type": "AudioMixer", "children": [
            {"name": "Master", "type": "AudioMixerGroup"},
            {"name": "Effects", "type": "AudioMixerGroup",
             "fields": {"_parent": {"$asset": "audio/Mixer#Master"}, "_volume": -6.0206}}]})"},
        {"scenes/Level.scene.json", R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource",
            "fields": {"_clip": {"$asset": "audio/Beep"}, "_output": {"$asset": "audio/Mixer#Effects"},
                       "_volume": 0.5, "_pitch": 2, "_playOnAwake": true}}]}]})"},
        {"build.json", R"({"scenes": ["scenes/Level.scene.json"]})"},
    });
    AssetDatabase db(content.Dir());
    // Must come before LoadScene, which gets only a path and no database.
    db.InstallSceneLoading();
    Scene level = SceneManager::LoadScene("scenes/Level.scene.json");
    auto* source = level.GetRootGameObjects().at(0)->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Output(), db.Find<AudioMixerGroup>("audio/Mixer#Effects"));
    // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5; times the source's own volume of 0.5 that
    // gives 0.25.
    EXPECT_NEAR(source->EffectiveGain(), 0.25f, 1e-5f);
    // Nobody called Play: the sound was started by `_playOnAwake` during the load.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Frames(10).Sounding(), 2400u) << "4800 frames at pitch 2";
}

} // namespace
