/*
 * Animates the chain by flipping the active flags of two models after a set number of updates;
 * Start shows one and hides the other, and Update flips both together, which keeps them opposite.
 */
#include "game/weapons/Chainsaw.h"

namespace Game::Characters {

void Chainsaw::Start() {
    if (auto* a = _chainsModelA.Get()) a->SetActive(true);
    if (auto* b = _chainsModelB.Get()) b->SetActive(false);
}

// The update that swaps is not counted: with an interval of 5, five updates count and the sixth
// swaps.
void Chainsaw::Update() {
    if (_frames < _changeInterval) {
        ++_frames;
        return;
    }
    if (auto* a = _chainsModelA.Get()) a->SetActive(!a->ActiveSelf());
    if (auto* b = _chainsModelB.Get()) b->SetActive(!b->ActiveSelf());
    _frames = 0;
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::Chainsaw, "Chainsaw") {
    using Game::Characters::Chainsaw;
    type.Base<Game::Characters::WeaponInstance>()
        .Field<&Chainsaw::_chainsModelA>("_chainsModelA")
        .Field<&Chainsaw::_chainsModelB>("_chainsModelB")
        .Field<&Chainsaw::_changeInterval>("_changeInterval")
        .Field<&Chainsaw::_frames>("_frames");
}
