// Playing an animator state so that it lasts a given time: the state's speed parameter is set to
// 1 / duration, so a clip authored one second long plays in `duration` seconds.
#pragma once

#include <string_view>

namespace engine {
class Animator;
}

namespace quorvel::Extensions {

struct AnimationStateExt {
    // Plays `state` and sets `speedParameter` to 1 / duration.
    static void PlayWithDuration(engine::Animator& animator, std::string_view state,
                                 std::string_view speedParameter, float duration);
    // Sets the trigger with id `triggerId` (Animator::StringToHash of its name) instead of playing
    // a state, and the speed parameter as above.
    static void PlayWithDuration(engine::Animator& animator, int triggerId, std::string_view speedParameter,
                                 float duration);
};

} // namespace quorvel::Extensions
