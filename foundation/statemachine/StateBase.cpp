/*
 * Swaps in the callbacks a caller supplies; an empty argument keeps the current one, so Override
 * cannot clear a callback.
 */
#include "foundation/statemachine/StateBase.h"

namespace quorvel::Runtime {

void StateBase::Override(Callback start, Callback update, Callback fixedUpdate, Callback end) {
    if (start) onStateStart = std::move(start);
    if (update) onUpdate = std::move(update);
    if (fixedUpdate) onFixedUpdate = std::move(fixedUpdate);
    if (end) onStateEnd = std::move(end);
}

} // namespace quorvel::Runtime
