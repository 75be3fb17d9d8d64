/*
 * Drives two lists of data assets through initialising, ticking and destructing. Every access goes
 * through Entry, so an unset element stops the running step with an error naming its list and
 * index. The _awake list is handled before _start in each frame and at teardown.
 */
#include "foundation/singletons/SOSInitializer.h"

#include "engine/core/Log.h"
#include "foundation/assets/MissingReferenceError.h"

#include <string>
#include <typeinfo>

namespace quorvel::Runtime {

SOSBase& SOSInitializer::Entry(const std::vector<engine::Ref<SOSBase>>& list, size_t index,
                               const char* listName) const {
    SOSBase* asset = list[index].Get();
    if (!asset)
        throw MissingReferenceError("SOSInitializer on '" + gameObject().Name() + "': entry " +
                                    std::to_string(index) + " of " + listName + " is not set");
    return *asset;
}

// Works in list order and stops at the first unset entry: with entry 1 of three missing, entry 0
// is already up and entry 2 is not reached.
void SOSInitializer::InitializeAll(const std::vector<engine::Ref<SOSBase>>& list, const char* listName) {
    for (size_t i = 0; i < list.size(); ++i) {
        SOSBase& asset = Entry(list, i, listName);
        if (asset.Initialize()) continue;
        const engine::TypeInfo* type = engine::TypeRegistry::Of(asset);
        engine::Log::Info("Scriptable Object Singleton of type " +
                              (type ? type->Name() : typeid(asset).name()) + " is already initialized",
                          &asset);
    }
}

void SOSInitializer::Awake() {
    InitializeAll(_awake, "_awake");
}

void SOSInitializer::Start() {
    InitializeAll(_start, "_start");
}

// Entries whose Initialize returned false are ticked as well, since no record of the result is
// kept.
void SOSInitializer::Update() {
    for (size_t i = 0; i < _awake.size(); ++i)
        Entry(_awake, i, "_awake").Update();
    for (size_t i = 0; i < _start.size(); ++i)
        Entry(_start, i, "_start").Update();
}

void SOSInitializer::OnDestroy() {
    // Teardown keeps the list order rather than reversing it.
    for (size_t i = 0; i < _awake.size(); ++i)
        Entry(_awake, i, "_awake").Destruct();
    for (size_t i = 0; i < _start.size(); ++i)
        Entry(_start, i, "_start").Destruct();
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::SOSInitializer, "SOSInitializer") {
    using quorvel::Runtime::SOSInitializer;
    type.Base<engine::Behaviour>()
        .Field<&SOSInitializer::_awake>("_awake")
        .Field<&SOSInitializer::_start>("_start")
        .Field<&SOSInitializer::_editorReferences>("_editorReferences");
}
