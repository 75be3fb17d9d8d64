/*
 * Both functions ask the engine afresh on each call and keep nothing, so a resized screen or a
 * newly active scene is picked up next time.
 */
#include "foundation/input/Utils.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"

namespace quorvel::Runtime {

engine::Vector2 Utils::ScreenResolution() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

void Utils::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().Name(),
                                    engine::LoadSceneMode::Single);
}

} // namespace quorvel::Runtime
