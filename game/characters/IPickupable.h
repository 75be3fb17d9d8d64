// Something the hero collects by touching it (keys, coins); it adds its own amount to its own
// counter.
#pragma once

namespace Game::Characters {

class IPickupable {
public:
    virtual void Pickup() = 0;

protected:
    ~IPickupable() = default;
};

} // namespace Game::Characters
