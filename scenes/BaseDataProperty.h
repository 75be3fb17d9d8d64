// The display name and icon of a scene (level lists, the cheat menu).
#pragma once

#include "engine/core/Reflection.h"
#include "foundation/data/VariableRef.h"
#include "scenes/SceneHandleProperty.h"

#include <string>

namespace quorvel::Runtime::SceneManagement {

class BaseDataProperty : public SceneHandleProperty {
public:
    using Sprite = engine::Ref<engine::Asset>;

    const VariableRef<Sprite>& Icon() const { return _icon; }
    // The scene's display name (Name() stays the asset's own name).
    const VariableRef<std::string>& DisplayName() const { return _name; }

private:
    QUORVEL_REFLECTED
    VariableRef<Sprite> _icon;
    VariableRef<std::string> _name;
};

} // namespace quorvel::Runtime::SceneManagement
