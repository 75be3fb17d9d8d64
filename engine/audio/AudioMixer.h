// The game's mixer: its child assets are the mixer groups, a tree under one root (master with
// music, effects and UI below it), and chosen group volumes are exposed as named parameters in
// decibels that the game sets at run time (-80 switches a channel off, 0 on).
//
//     {"type": "AudioMixer", "children": [
//         {"name": "Master", "type": "AudioMixerGroup", "fields": {"_volumeParameter": "MasterVolume"}},
//         {"name": "Music", "type": "AudioMixerGroup",
//          "fields": {"_parent": {"$asset": "audio/Mixer#Master"}, "_volumeParameter": "MusicVolume"}}]}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/audio/AudioMixerGroup.h"

#include <string_view>
#include <vector>

namespace engine {

class AudioMixer : public Asset {
public:
    AudioMixer() = default;

    const std::vector<AudioMixerGroup*>& Groups() const { return _groups; }
    AudioMixerGroup* Root() const { return _root; }
    AudioMixerGroup* FindGroup(std::string_view name) const;

    // Sets an exposed volume; an unknown name is logged and changes nothing.
    bool SetFloat(std::string_view parameter, float decibels);
    bool TryGetFloat(std::string_view parameter, float& decibels) const;

    void OnChildrenLoaded(const std::vector<Asset*>& children) override;
    // Checks the tree: one root, parents inside this mixer, no cycles, each parameter once.
    void OnAfterDeserialize() override;

private:
    AudioMixerGroup* FindParameter(std::string_view parameter) const;

    std::vector<AudioMixerGroup*> _groups;
    AudioMixerGroup* _root = nullptr;
};

} // namespace engine
