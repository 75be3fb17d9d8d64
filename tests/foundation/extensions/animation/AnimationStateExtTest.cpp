/*
 * Drives an Animator through AnimationStateExt::PlayWithDuration, which makes a state last a
 * wanted number of seconds by writing a float parameter that scales its speed. The fixture builds
 * a controller with a looping-by-default Idle and a one-shot Attack that share one clip, joined by
 * a trigger transition. One form of the call takes a state name and enters the state at once. The
 * other takes a trigger hash and leaves the change to the next Evaluate.
 */
#include "foundation/extensions/animation/AnimationStateExt.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BoneMap.h" // Animator.h uses it inline
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;
using quorvel::Extensions::AnimationStateExt;

namespace {

struct AnimationStateExtTest : ::testing::Test {
    Engine engine;
    AnimationClip clip;
    AnimatorController controller;
    Animator* animator = nullptr;

    AnimationStateExtTest() {
        // A clip of exactly one second makes the expected speed simply 1 / duration.
        clip.SetLength(1.0f);
        AnimatorState idle;
        idle.name = "Idle";
        idle.clip = &clip;
        AnimatorState attack;
        attack.name = "Attack";
        attack.clip = &clip;
        attack.loop = false;
        // Playback of this state is scaled by the parameter, so PlayWithDuration can change its
        // length without touching the shared clip.
        attack.speedParameter = "AttackSpeed";
        controller.AddState(idle);
        controller.AddState(attack);
        AnimatorParameter speed;
        speed.name = "AttackSpeed";
        speed.type = AnimatorParameterType::Float;
        speed.defaultFloat = 1;
        controller.AddParameter(speed);
        AnimatorParameter go;
        go.name = "Attack";
        go.type = AnimatorParameterType::Trigger;
        controller.AddParameter(go);
        AnimatorTransition t;
        t.from = "Idle";
        t.to = "Attack";
        t.trigger = "Attack";
        controller.AddTransition(t);
        animator = &GameObject::Create("Hero").AddComponent<Animator>();
        animator->SetController(&controller);
    }
};

TEST_F(AnimationStateExtTest, AOneSecondClipLastsTheGivenDuration) {
    AnimationStateExt::PlayWithDuration(*animator, "Attack", "AttackSpeed", 0.25f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 4.0f);
    // At speed 4, 0.125 s of time advances the one-second clip by 0.5.
    animator->Evaluate(0.125f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4) << "half the duration is half the clip";
}

TEST_F(AnimationStateExtTest, TheTriggerFormLeavesTheStateToItsTransition) {
    // The hash names the trigger here, not the state; both happen to be called "Attack". The speed
    // is already 1 / 0.5 = 2 before the transition has run.
    AnimationStateExt::PlayWithDuration(*animator, Animator::StringToHash("Attack"), "AttackSpeed", 0.5f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 2.0f);
    animator->Evaluate(0.01f);
    EXPECT_TRUE(animator->IsInState("Attack"));
}

} // namespace
