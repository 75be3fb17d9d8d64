#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/AudioDevice.h"

#include <filesystem>

namespace engine {

AudioClip::~AudioClip() {
    // Sources still holding this clip's samples on the device let go of them first.
    if (AudioDevice* device = AudioDevice::Current()) device->ForgetClip(*this);
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<int16_t> samples) {
    if (channels != 1 && channels != 2)
        throw WavError(name + ": " + std::to_string(channels) +
                       " channels; clips must be 16-bit PCM, mono or stereo");
    if (sampleRate < 1000 || sampleRate > 192000)
        throw WavError(name + ": sample rate " + std::to_string(sampleRate) + " Hz is out of range");
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->_data.channels = channels;
    clip->_data.sampleRate = sampleRate;
    clip->_data.samples = std::move(samples);
    clip->_data.samples.resize(clip->_data.Frames() * static_cast<size_t>(channels));
    return clip;
}

float AudioClip::Length() const {
    return _data.sampleRate > 0 ? static_cast<float>(_data.Frames()) / static_cast<float>(_data.sampleRate)
                                : 0.0f;
}

void AudioClip::OnEnable() {
    // Where this asset sits in its file, for the error message.
    const std::string& path = Path();
    std::string file = path.substr(0, path.find('#')) + ".asset.json";
    std::string field = "/fields/_file";
    if (Asset* parent = Parent()) {
        const auto& siblings = parent->Children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == this) field = "/children/" + std::to_string(i) + field;
    }
    if (_file.empty()) throw ContentError(file, field, "an audio clip needs a WAV file");
    AssetDatabase* db = AssetDatabase::Current();
    std::filesystem::path full =
        db ? std::filesystem::path(db->ContentDir()) / _file : std::filesystem::path(_file);
    try {
        _data = WavReader::ReadFile(full.string(), _file);
    } catch (const WavError& e) {
        throw ContentError(file, field, e.what());
    }
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::AudioClip, "AudioClip") {
    type.Base<engine::Asset>().Field<&engine::AudioClip::_file>("_file");
}
