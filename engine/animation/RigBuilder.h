// Makes a humanoid character from a few proportions: the animated skeleton (an Animator and a
// BoneMap over plain nodes), the physical skeleton (the same nodes, eleven of them rigid bodies
// with colliders, masses and configurable joints limited and driven like a body's), and the
// renderers that show the physical one. The result is a prefab description, so the shipped
// characters are ordinary prefab files that the rigbuild tool writes from their *.rig.json.
//
// Every bone node sits at its joint's pivot with no rest rotation, so a bone's local rotation
// is directly what its joint is driven towards. Joint space: X (the knee and elbow hinge) is the
// character's right, Y its up. Only the eleven body bones move in the physical skeleton; the
// nodes between them (chest, neck, shoulders, hands, feet) ride rigidly on their body.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

class GameObject;
class Transform;

// Lengths in metres, mass in kilograms; the defaults make a 1.8 m adult.
struct RigDefinition {
    std::string name = "Character";
    float height = 1.8f; // floor to the top of the head
    float upperLegLength = 0.44f;
    float lowerLegLength = 0.42f;
    float upperArmLength = 0.30f;
    float lowerArmLength = 0.26f; // elbow to wrist; the hand adds a third of it
    float shoulderWidth = 0.40f;  // between the shoulder joints
    float hipWidth = 0.22f;       // between the hip joints
    float torsoDepth = 0.20f;
    float headRadius = 0.11f;
    float armRadius = 0.045f;
    float legRadius = 0.065f;
    float totalMass = 50.0f;
    // Drive of the strongest joints (hips, knees, spine), per 50 kg of character; arms and head
    // get a share of it.
    float driveSpring = 600.0f;
    float driveDamper = 30.0f;
    int layer = 0;
    // Content paths.
    std::string controller;   // the animated skeleton's AnimatorController; empty for none
    std::string bodyMaterial; // torso and upper arms
    std::string legMaterial;  // hips, legs and feet
    std::string skinMaterial; // head, forearms and hands
};

class RigBuilder {
public:
    static constexpr const char* ANIMATED = "Animated";
    static constexpr const char* PHYSICAL = "Physical";
    static constexpr int BODY_COUNT = 11;

    // Reads a *.rig.json document (members named as the definition's fields; all optional).
    // Throws ContentError naming `file` for an unknown member or a value of the wrong kind.
    static RigDefinition ReadDefinition(const nlohmann::json& document, const std::string& file);
    // The prefab document ({"root": ...}) of the character.
    static nlohmann::json Describe(const RigDefinition& definition);
    // Builds the character now (materials and controller resolved in the current asset
    // database), awake and enabled, under `parent` or at the root of the active scene.
    static GameObject& Build(const RigDefinition& definition, Transform* parent = nullptr);
};

} // namespace engine
