/*
 * Runs the game's start-up from the init scene. Awake takes the settings, hooks the scene
 * notifications and starts a routine that collects the modules, lists the start scenes and loads
 * them, calling every live module between these steps. The module base class is implemented here
 * too; it keeps the owner that Init hands over.
 */
#include "scenes/SceneManager.h"

#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/assets/MissingReferenceError.h"
#include "scenes/LinearResolver.h"
#include "scenes/SceneManagerCore.h"
#include "scenes/SceneManagerModuleBase.h"

namespace quorvel::Runtime::SceneManagement {
namespace {

engine::EngineLocal<std::vector<std::string>> s_initiallyLoaded;

} // namespace

const std::vector<std::string>& SceneManager::InitiallyLoadedScenesPaths() {
    return s_initiallyLoaded.Get();
}

WorldGraphProjectSettings& SceneManager::Settings() const {
    WorldGraphProjectSettings* settings = _settings.Get();
    if (!settings)
        throw MissingReferenceError("The scene manager has no WorldGraphProjectSettings: the settings asset "
                                    "must be loaded before the init scene");
    return *settings;
}

void SceneManager::Awake() {
    _settings = WorldGraphProjectSettings::Get();
    // Hooked before the routine starts, so the notifications for the start scenes reach Core.
    Core::Init();
    StartRoutine(StartUp());
}

void SceneManager::OnDestroy() {
    Core::Destruct();
}

template <typename F> void SceneManager::ForEachModule(F&& call) {
    // A module added or removed by another module's call is seen by the next pass only.
    std::vector<Module> modules = _modules;
    // The copy keeps the loop valid if a call changes _modules. The component reference is tested
    // at each turn, so a module destroyed by an earlier one is skipped.
    for (Module& m : modules)
        if (m.component) call(*m.module);
}

void SceneManager::CollectModules(engine::GameObject& object) {
    // The children have not been woken yet while the init scene is opening, so their active
    // switches are read here instead of the engine's active-in-hierarchy state.
    if (!object.ActiveSelf()) return;
    // An object's own modules are added before those of its children, and children in sibling
    // order; all three passes call the modules in this order.
    for (const auto& component : object.Components())
        if (auto* module = dynamic_cast<ISceneManagerModule*>(component.get());
            module && !component->IsDestroying())
            _modules.push_back({engine::Ref<engine::Component>(component.get()), module});
    engine::Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        CollectModules(t.GetChild(i).gameObject());
}

engine::Routine SceneManager::StartUp() {
    CollectModules(gameObject());
    ForEachModule([this](ISceneManagerModule& m) { m.Init(*this); });

    _startScenes.clear();
    if (WorldGraphObject* initGraph = Settings().InitGraph()) {
        bool first = true; // the init scene itself
        // The chain begins with the entry scene, which is already open. For init, A and B only A
        // and B are kept. The graph must not be cyclic, or this loop never ends.
        for (SceneHandle* handle : LinearResolver::CollectScenes(*initGraph)) {
            if (!first) _startScenes.emplace_back(handle);
            first = false;
        }
    }

    std::vector<std::string>& initiallyLoaded = s_initiallyLoaded.Get();
    // Filled only while empty and before the start scenes are loaded, so those are not counted as
    // open at start.
    if (initiallyLoaded.empty())
        for (std::string path : Core::GetLoadedScenesPaths())
            initiallyLoaded.push_back(std::move(path));
    ForEachModule([&](ISceneManagerModule& m) { m.BeforeStartScenesLoad(initiallyLoaded); });

    Core::LoadScenesAdditive(_startScenes);
    // Waiting a frame lets the loads requested above take effect before the modules are told that
    // the scenes are there.
    co_await engine::NextFrame();

    ForEachModule([](ISceneManagerModule& m) { m.AfterAllStartScenesLoaded(); });
}

// A module that overrides Init must call this one, or Manager() returns null.
void SceneManagerModuleBase::Init(SceneManager& owner) {
    _owner = &owner;
}

SceneManager* SceneManagerModuleBase::Manager() const {
    return _owner.Get();
}

} // namespace quorvel::Runtime::SceneManagement

namespace SM = quorvel::Runtime::SceneManagement;

QUORVEL_TYPE_NAMED(SM::SceneManager, "SceneManager") {
    type.Base<engine::Behaviour>();
}
QUORVEL_TYPE_NAMED(SM::SceneManagerModuleBase, "SceneManagerModuleBase") {
    type.Base<engine::Behaviour>();
}
