// A part of a character's behaviour, found by the character when it starts and initialised in
// two passes: Init may touch only the module's own fields and the character's authored ones;
// LateInit may use every other module.
#pragma once

namespace Game::Characters {

class Character;

class ICharacterModule {
public:
    virtual void Init(Character& owner) = 0;
    virtual void LateInit() = 0;

protected:
    ~ICharacterModule() = default;
};

} // namespace Game::Characters
