/*
 * Writes the calls a scene manager module gets at start-up to one shared journal, each line with
 * the probe's label, the call and the frame number. Both start-scene hooks also note whether the
 * start scene was loaded at that moment, so tests can check order and timing by comparing strings.
 * The registrations at the end give the types and their listed members names for reflection.
 */
#include "TestTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace scenetest {
namespace {

std::string Frame() {
    return "@" + std::to_string(engine::Time::FrameCount());
}

std::string StartSceneState() {
    return engine::SceneManager::GetSceneByPath("scenes/Start.scene.json").IsLoaded() ? " start-loaded"
                                                                                      : " start-missing";
}

} // namespace

std::vector<std::string>& Journal() {
    // Built on first use, so it is ready whatever order other files' static objects start in.
    static std::vector<std::string> journal;
    return journal;
}

void ProbeModule::Init(quorvel::Runtime::SceneManagement::SceneManager& owner) {
    SceneManagerModuleBase::Init(owner);
    Journal().push_back(_label + " Init" + Frame());
}

void ProbeModule::BeforeStartScenesLoad(const std::vector<std::string>& paths) {
    std::string joined;
    // Paths a and b give "[a,b]"; no paths give "[]".
    for (const auto& p : paths)
        joined += (joined.empty() ? "" : ",") + p;
    Journal().push_back(_label + " Before" + Frame() + " [" + joined + "]" + StartSceneState());
}

void ProbeModule::AfterAllStartScenesLoaded() {
    Journal().push_back(_label + " After" + Frame() + StartSceneState());
}

} // namespace scenetest

QUORVEL_TYPE_NAMED(scenetest::ProbeModule, "ProbeModule") {
    type.Base<quorvel::Runtime::SceneManagement::SceneManagerModuleBase>()
        .Field<&scenetest::ProbeModule::_label>("_label");
}
QUORVEL_TYPE_NAMED(scenetest::Recorder, "Recorder") {
    type.Base<engine::Behaviour>()
        .Method<&scenetest::Recorder::Activated>("Activated")
        .Method<&scenetest::Recorder::Deactivated>("Deactivated");
}
QUORVEL_TYPE_NAMED(scenetest::BannerProperty, "BannerProperty") {
    type.Base<quorvel::Runtime::SceneManagement::SceneHandleProperty>();
}
