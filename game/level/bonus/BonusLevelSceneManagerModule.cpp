/*
 * A load request from the bonus level manager is passed on to the level loader, whose completion
 * action is replaced so that bonus levels can be treated apart. BeforeStartScenesLoad has to run
 * before a request can have effect, because it finds the loader and installs the action. Both
 * callbacks hold an engine::Ref to the module instead of a bare pointer, and check it when they
 * are called.
 */
#include "game/level/bonus/BonusLevelSceneManagerModule.h"

#include "game/level/BonusLevelManager.h"
#include "scenes/SceneManagementError.h"
#include "scenes/SceneManager.h"

namespace Game::Scripts::Runtime::Level {

namespace SM = quorvel::Runtime::SceneManagement;

void BonusLevelSceneManagerModule::OnEnable() {
    if (BonusLevelManager* bonus = _bonusLevelManager.Get()) {
        engine::Ref<BonusLevelSceneManagerModule> self(this);
        _loadToken = bonus->bonusLevelLoadRequest.Add([self] {
            if (BonusLevelSceneManagerModule* m = self.Get()) m->LoadBonusLevel();
        });
    }
}

// The subscription is a lambda, so it is removed by the token that OnEnable stored.
void BonusLevelSceneManagerModule::OnDisable() {
    if (BonusLevelManager* bonus = _bonusLevelManager.Get()) bonus->bonusLevelLoadRequest.Remove(_loadToken);
}

// A scene manager without a loader is a setup error and throws at once. The installed action
// outlives OnDisable; if the module itself is gone, it falls back to the default, so levels still
// complete.
void BonusLevelSceneManagerModule::BeforeStartScenesLoad(const std::vector<std::string>&) {
    SM::SceneManager* manager = Manager();
    SM::WorldGraphManager* loader = nullptr;
    if (!manager || !manager->TryGetModule(loader) || !loader) throw SM::SceneManagementError(MISSING_LOADER);
    _worldGraphManager = engine::Ref<SM::WorldGraphManager>(loader);
    engine::Ref<BonusLevelSceneManagerModule> self(this);
    loader->levelCompletionAction = [self](SM::WorldGraphResolver* resolver, SM::SceneHandle* loaded,
                                           SM::WorldGraphManager::References references) {
        if (BonusLevelSceneManagerModule* m = self.Get())
            m->CustomLevelCompletionAction(resolver, loaded, std::move(references));
        else
            SM::WorldGraphManager::DefaultLevelCompletionAction(resolver, loaded, std::move(references));
    };
}

// Before the loader has been found, or with no current bonus level, a request is dropped silently.
void BonusLevelSceneManagerModule::LoadBonusLevel() {
    SM::WorldGraphManager* loader = _worldGraphManager.Get();
    BonusLevelManager* bonus = _bonusLevelManager.Get();
    if (loader && bonus && bonus->CurrentBonusLevel()) loader->LoadLevel(bonus->CurrentBonusLevel());
}

void BonusLevelSceneManagerModule::CustomLevelCompletionAction(SM::WorldGraphResolver* resolver,
                                                               SM::SceneHandle* loadedHandle,
                                                               SM::WorldGraphManager::References references) {
    BonusLevelManager* bonus = _bonusLevelManager.Get();
    if (!bonus || !bonus->IsBonusLevel(loadedHandle)) {
        SM::WorldGraphManager::DefaultLevelCompletionAction(resolver, loadedHandle, std::move(references));
        return;
    }
    // Without a resolver the result is a failure, and then nextLevelGUID keeps its old value, as
    // it does when the result has no connected handle.
    SM::WorldGraphResolver::ResolveResult next =
        resolver ? resolver->Resolve(loadedHandle) : SM::WorldGraphResolver::ResolveResult::Fail();
    if (next && next.connectedHandle) references.nextLevelGUID.SetValue(next.connectedHandle->GetGUID());
}

} // namespace Game::Scripts::Runtime::Level

namespace L = Game::Scripts::Runtime::Level;

QUORVEL_TYPE_NAMED(L::BonusLevelSceneManagerModule, "BonusLevelSceneManagerModule") {
    type.Base<engine::Behaviour>().Field<&L::BonusLevelSceneManagerModule::_bonusLevelManager>(
        "_bonusLevelManager");
}
