/*
 * Builds and reads the bone lookup of a skin. BuildDictionary maps each bone to an index into
 * _decorations, and TryGetDecoration follows that index to the entry. The map must be rebuilt
 * whenever _decorations changes, or its indices no longer match the list.
 */
#include "game/economy/items/Skin.h"

#include "engine/core/Log.h"

namespace Game::Scripts::Runtime::Items {

Skin& Skin::None() {
    // Built on the first call and then shared, so a change made through the returned reference is
    // seen by later callers.
    static Skin* none = [] {
        static Skin skin;
        skin.SetName("DefaultSkin");
        skin.BuildDictionary();
        return &skin;
    }();
    return *none;
}

void Skin::BuildDictionary() {
    _decorationsDictionary.clear();
    for (size_t i = 0; i < _decorations.size(); ++i) {
        const engine::HumanBodyBones bone = _decorations[i].bone;
        if (_decorationsDictionary.count(bone)) {
            engine::Log::Error("Duplicated entry with key " + std::string(engine::HumanBoneName(bone)), this);
            continue;
        }
        _decorationsDictionary.emplace(bone, i);
    }
}

bool Skin::TryGetDecoration(engine::HumanBodyBones bone, BodypartDecoration& out) const {
    auto found = _decorationsDictionary.find(bone);
    if (found == _decorationsDictionary.end() || !_decorations[found->second].enabled) {
        // Clears the caller's entry on a miss, so a variable reused over several bones does not
        // keep the previous decoration.
        out = BodypartDecoration{};
        return false;
    }
    out = _decorations[found->second];
    return true;
}

} // namespace Game::Scripts::Runtime::Items
