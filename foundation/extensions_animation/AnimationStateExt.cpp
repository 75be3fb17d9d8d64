/*
 * Starts an animation and sets a speed parameter to the reciprocal of the wanted duration, so 2
 * gives 0.5 and 0.25 gives 4; the two functions differ only in starting by state name or by
 * trigger.
 */
#include "foundation/extensions_animation/AnimationStateExt.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BoneMap.h" // Animator.h uses it inline

namespace quorvel::Extensions {

void AnimationStateExt::PlayWithDuration(engine::Animator& animator, std::string_view state,
                                         std::string_view speedParameter, float duration) {
    animator.Play(state);
    // The duration must not be 0, as it is the divisor.
    animator.SetFloat(speedParameter, 1.0f / duration);
}

void AnimationStateExt::PlayWithDurationByTrigger(engine::Animator& animator, std::string_view trigger,
                                                  std::string_view speedParameter, float duration) {
    animator.SetTrigger(trigger);
    animator.SetFloat(speedParameter, 1.0f / duration);
}

} // namespace quorvel::Extensions
