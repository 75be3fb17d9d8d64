/*
 * Looks up mixer groups by name or by exposed parameter, sets and reads their volumes, and
 * validates the tree when the asset loads. OnChildrenLoaded must run before OnAfterDeserialize:
 * the first fills the group list from the child assets, the second walks that list to check
 * parents and find the root. The lookups scan the list and return the first match.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <cmath>
#include <set>
#include <string>

namespace engine {

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (AudioMixerGroup* g : _groups)
        if (g->Name() == name) return g;
    return nullptr;
}

AudioMixerGroup* AudioMixer::FindParameter(std::string_view parameter) const {
    // A group that exposes nothing has an empty parameter name, so without this an empty query
    // would match it.
    if (parameter.empty()) return nullptr;
    for (AudioMixerGroup* g : _groups)
        if (g->VolumeParameter() == parameter) return g;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    AudioMixerGroup* group = FindParameter(parameter);
    if (!group) {
        Log::Error("AudioMixer '" + Name() + "' exposes no parameter '" + std::string(parameter) + "'.",
                   this);
        return false;
    }
    if (!std::isfinite(decibels)) {
        Log::Error("AudioMixer '" + Name() + "' parameter '" + std::string(parameter) +
                       "' must be a finite number of decibels.",
                   this);
        return false;
    }
    group->SetVolume(decibels);
    return true;
}

bool AudioMixer::TryGetFloat(std::string_view parameter, float& decibels) const {
    AudioMixerGroup* group = FindParameter(parameter);
    if (!group) return false;
    decibels = group->Volume();
    return true;
}

void AudioMixer::OnChildrenLoaded(const std::vector<Asset*>& children) {
    std::string file = Path() + ".asset.json";
    _groups.clear();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* group = dynamic_cast<AudioMixerGroup*>(children[i]);
        if (!group)
            throw ContentError(file, "/children/" + std::to_string(i) + "/type",
                               "the children of a mixer are mixer groups");
        // Kept in child order, so an index in this list is also the index in the file's "children"
        // that errors point to.
        _groups.push_back(group);
    }
}

void AudioMixer::OnAfterDeserialize() {
    std::string file = Path() + ".asset.json";
    auto at = [&](size_t i, const char* field) {
        return "/children/" + std::to_string(i) + "/fields/" + field;
    };
    std::set<std::string, std::less<>> parameters;
    size_t roots = 0;
    for (size_t i = 0; i < _groups.size(); ++i) {
        AudioMixerGroup* g = _groups[i];
        if (AudioMixerGroup* parent = g->ParentGroup()) {
            if (parent->Parent() != this)
                throw ContentError(file, at(i, "_parent"),
                                   "the parent group '" + parent->Path() + "' is not in this mixer");
            // The count catches a loop above this group that does not contain it. With three
            // groups where A hangs under B, and B and C are each other's parent, the walk from A
            // goes B, C, B, C and the fourth step exceeds 3.
            size_t steps = 0;
            for (AudioMixerGroup* up = parent; up; up = up->ParentGroup())
                if (up == g || ++steps > _groups.size())
                    throw ContentError(file, at(i, "_parent"),
                                       "group '" + g->Name() + "' is its own ancestor");
        } else {
            _root = g;
            ++roots;
        }
        // Any number of groups may leave the name empty; only names in use have to differ.
        const std::string& p = g->VolumeParameter();
        if (!p.empty() && !parameters.insert(p).second)
            throw ContentError(file, at(i, "_volumeParameter"), "parameter '" + p + "' is exposed twice");
    }
    if (roots != 1)
        throw ContentError(file, "/children",
                           "a mixer needs exactly one root group (one without \"_parent\"), found " +
                               std::to_string(roots));
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::AudioMixer, "AudioMixer") {
    type.Base<engine::Asset>();
}
