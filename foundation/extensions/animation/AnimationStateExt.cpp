/*
 * Starts an animation by state name or by trigger and then sets a speed parameter from the wanted
 * duration. The parameter has an effect on playback only where the animator's states use it as
 * their speed.
 */
#include "foundation/extensions/animation/AnimationStateExt.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BoneMap.h" // Animator.h uses it inline

namespace quorvel::Extensions {

void AnimationStateExt::PlayWithDuration(engine::Animator& animator, std::string_view state,
                                         std::string_view speedParameter, float duration) {
    animator.Play(state);
    // A duration of 2 gives speed 0.5, and 0.5 gives speed 2.
    animator.SetFloat(speedParameter, 1.0f / duration);
}

void AnimationStateExt::PlayWithDuration(engine::Animator& animator, int triggerId,
                                         std::string_view speedParameter, float duration) {
    animator.SetTrigger(triggerId);
    animator.SetFloat(speedParameter, 1.0f / duration);
}

} // namespace quorvel::Extensions
