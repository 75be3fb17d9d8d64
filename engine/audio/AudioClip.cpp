#include "engine/audio/AudioClip.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/ContentFiles.h"
#include "engine/audio/AudioDevice.h"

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
    const std::string file = ContentFiles::AssetFile(*this);
    const std::string field = ContentFiles::FieldPath(*this);
    if (_file.empty()) throw ContentError(file, field, "an audio clip needs a WAV file");
    // Inside the content folder and of a bounded size, like every file content names: "/dev/zero"
    // or a path out of the folder used to be read as given.
    const std::vector<uint8_t> bytes = ContentFiles::Read(ContentFiles::Resolve(_file, *this), _file);
    try {
        _data = WavReader::Read(bytes, _file);
    } catch (const WavError& e) {
        throw ContentError(file, field, e.what());
    }
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::AudioClip, "AudioClip") {
    type.Base<engine::Asset>().Field<&engine::AudioClip::_file>("_file");
}
