#include "engine/assets/PersistentEvent.h"

#include "engine/core/Log.h"

namespace engine {

void PersistentEventBase::InvokeCalls(const void* dynamicArg, std::type_index argType) const {
    // A call may change this event's list (through a listener): walk a snapshot.
    const std::vector<PersistentCall> calls = _calls;
    for (const PersistentCall& call : calls) {
        Object* target = call.target.Get();
        if (!target || !call.method) continue; // a destroyed target counts as unset
        void* self = call.declaring->Self(*target);
        if (!call.method->argument) {
            call.method->invoke(self, nullptr);
        } else if (call.dynamic) {
            if (dynamicArg && call.method->argument->cppType == argType)
                call.method->invoke(self, dynamicArg);
            else
                Log::Error("Event call " + call.method->name + " expects a " + call.method->argument->name +
                           " argument that this event does not carry.");
        } else {
            call.method->invoke(self, call.argument.get());
        }
    }
}

} // namespace engine
