/*
 * Derives a humanoid rig from body proportions and expresses it as a JSON scene tree.
 * ReadDefinition turns a proportions document into a definition, Skeleton turns that into one flat
 * bone list, and SkeletonOf expands the list twice: into bare nodes to animate, and into nodes
 * with bodies, joints, colliders and meshes. Describe joins both under one root, and Build hands
 * the result to the scene loader. The list's order matters throughout: the hips come first and
 * parents precede their children. Cross-references use ids computed from a base plus the bone's
 * value, so both ends must use the same formula.
 */
#include "engine/animation/RigBuilder.h"

#include "engine/animation/HumanBodyBones.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

using json = nlohmann::json;
using B = HumanBodyBones;

namespace {

// Ids inside the prefab: bone objects of each skeleton and the physical bodies.
constexpr int ANIMATED_ID = 100, PHYSICAL_ID = 200, BODY_ID = 300;

// Centers are relative to the bone's node, not to the character.
struct Shape {
    enum class Kind { Box, Sphere, Capsule } kind;
    Vector3 center;
    Vector3 size; // box edges; x = radius and y = height for the round ones
    const std::string* material;
};

struct Bone {
    B bone;
    int parent;       // index in the list, -1 for the skeleton's root
    Vector3 position; // in the character's space, standing at the origin facing +Z
    std::vector<Shape> shapes;
    // Bodies only.
    float massShare = 0.0f;
    // Joint limits in degrees. X has separate low and high bounds because knees and elbows bend
    // one way; Y and Z take a single limit each.
    float lowX = 0, highX = 0, limitY = 0, limitZ = 0;
    float driveShare = 0.0f;
    bool IsBody() const { return massShare > 0.0f; }
};

// Millimetres and grams are plenty; rounding keeps the written prefabs readable.
double Round(float v) {
    // Works in double so the float's error digits vanish: 0.1f, which is 0.10000000149 as a
    // double, is written as 0.1.
    return std::round(double(v) * 1e4) / 1e4;
}

json Vec(const Vector3& v) {
    return json::array({Round(v.x), Round(v.y), Round(v.z)});
}

// The skeleton both halves share, from the proportions. Left is -X.
std::vector<Bone> Skeleton(const RigDefinition& d) {
    // Heights are stacked from the ground up to the hips and from the crown down to the neck; the
    // torso is what remains between. With height 1.8, both leg lengths 0.4 and head radius 0.1:
    // ankle 0.081, hip joint 0.881, hips 0.931, head 1.59, neck 1.527, torso 0.596.
    const float foot = 0.045f * d.height; // ankle height
    const float hipJoint = foot + d.lowerLegLength + d.upperLegLength;
    const float hips = hipJoint + 0.05f;
    const float head = d.height - 2.1f * d.headRadius;
    const float neck = head - 0.035f * d.height;
    const float torso = neck - hips;
    const float shoulder = neck - 0.03f;
    const float hand = d.lowerArmLength / 3.0f;
    // Upper arms hang at half the shoulder width, so this leaves a gap of 0.015 between the torso
    // box and each arm capsule.
    const float torsoWidth = d.shoulderWidth - 2.0f * d.armRadius - 0.03f;
    const Shape::Kind box = Shape::Kind::Box, sphere = Shape::Kind::Sphere, capsule = Shape::Kind::Capsule;
    // Shapes keep these pointers into the definition, so it must outlive the bone list.
    const std::string* body = &d.bodyMaterial;
    const std::string* legs = &d.legMaterial;
    const std::string* skin = &d.skinMaterial;

    std::vector<Bone> bones;
    // Returns the new bone's index for use as a parent. Since a parent must be added to have an
    // index, parents land before their children, which SkeletonOf relies on. The body fields stay
    // zero, so a bone is no body until makeBody runs.
    auto add = [&](B bone, int parent, Vector3 at, std::vector<Shape> shapes = {}) {
        bones.push_back({bone, parent, at, std::move(shapes)});
        return static_cast<int>(bones.size()) - 1;
    };
    // Takes an index, not a reference: a later add may reallocate the list and leave a kept
    // reference dangling.
    auto makeBody = [&](int index, float mass, float lowX, float highX, float y, float z, float drive) {
        Bone& b = bones[index];
        b.massShare = mass;
        b.lowX = lowX;
        b.highX = highX;
        b.limitY = y;
        b.limitZ = z;
        b.driveShare = drive;
    };

    int h = add(B::Hips, -1, {0, hips, 0},
                {{box, {0, -0.02f, 0}, {d.hipWidth + 2 * d.legRadius, 0.16f, d.torsoDepth}, legs}});
    // The hips have no body above them and so get no joint, which leaves the zero limits and drive
    // unused.
    makeBody(h, 0.15f, 0, 0, 0, 0, 0);
    float spineY = hips + 0.15f * torso;
    // The box reaches from the spine up to the neck, covering Chest and UpperChest, which get no
    // shape or body of their own.
    int s = add(B::Spine, h, {0, spineY, 0},
                {{box, {0, (neck - spineY) / 2, 0}, {torsoWidth, neck - spineY, d.torsoDepth}, body}});
    makeBody(s, 0.25f, -30, 30, 30, 25, 1.0f);
    int c = add(B::Chest, s, {0, hips + 0.45f * torso, 0});
    int uc = add(B::UpperChest, c, {0, hips + 0.7f * torso, 0});
    int n = add(B::Neck, uc, {0, neck, 0});
    int hd =
        add(B::Head, n, {0, head, 0}, {{sphere, {0, 1.05f * d.headRadius, 0}, {d.headRadius, 0, 0}, skin}});
    makeBody(hd, 0.08f, -40, 40, 60, 30, 0.25f);

    for (float side : {-1.0f, 1.0f}) {
        bool left = side < 0;
        float x = side * d.shoulderWidth / 2;
        int sh = add(left ? B::LeftShoulder : B::RightShoulder, uc, {side * 0.05f, shoulder, 0});
        int ua = add(left ? B::LeftUpperArm : B::RightUpperArm, sh, {x, shoulder, 0},
                     {{capsule, {0, -d.upperArmLength / 2, 0}, {d.armRadius, d.upperArmLength, 0}, body}});
        makeBody(ua, 0.03f, -50, 150, 60, 85, 0.3f);
        float elbow = shoulder - d.upperArmLength;
        // The capsule runs past the wrist to stand in for the hand, which has no shape: a lower
        // arm of 0.27 gives 0.09 more, 0.36 in all.
        float forearm = d.lowerArmLength + hand;
        int la = add(left ? B::LeftLowerArm : B::RightLowerArm, ua, {x, elbow, 0},
                     {{capsule, {0, -forearm / 2, 0}, {0.85f * d.armRadius, forearm, 0}, skin}});
        makeBody(la, 0.02f, -5, 140, 45, 5, 0.15f);
        add(left ? B::LeftHand : B::RightHand, la, {x, elbow - d.lowerArmLength, 0});
    }
    for (float side : {-1.0f, 1.0f}) {
        bool left = side < 0;
        float x = side * d.hipWidth / 2;
        // The extra leg radius in the length is split over both ends, so the capsule overlaps the
        // hip and the knee by half a radius each.
        int ul = add(left ? B::LeftUpperLeg : B::RightUpperLeg, h, {x, hipJoint, 0},
                     {{capsule,
                       {0, -d.upperLegLength / 2, 0},
                       {d.legRadius, d.upperLegLength + d.legRadius, 0},
                       legs}});
        makeBody(ul, 0.12f, -30, 100, 30, 35, 1.0f);
        float knee = hipJoint - d.upperLegLength;
        int ll =
            add(left ? B::LeftLowerLeg : B::RightLowerLeg, ul, {x, knee, 0},
                {{capsule, {0, -d.lowerLegLength / 2, 0}, {0.85f * d.legRadius, d.lowerLegLength, 0}, legs}});
        // The sign is opposite to the elbow's -5 to 140, as knees fold the other way about the
        // same X axis.
        makeBody(ll, 0.07f, -130, 5, 10, 5, 0.6f);
        // The box hangs from the ankle by exactly the ankle height, so its sole rests at y 0. It
        // has a collider but no body of its own.
        int f = add(left ? B::LeftFoot : B::RightFoot, ll, {x, foot, 0},
                    {{box, {0, -foot / 2, 0.04f}, {1.6f * d.legRadius, foot, 0.24f}, legs}});
        add(left ? B::LeftToes : B::RightToes, f, {x, 0.02f, 0.13f});
    }
    return bones;
}

// Finds the nearest ancestor with a body, skipping bones without one; the bone itself is not
// considered. An upper arm passes shoulder, UpperChest and Chest and connects to Spine. The hips
// give -1.
int BodyOf(const std::vector<Bone>& bones, int index) {
    for (int i = bones[index].parent; i >= 0; i = bones[i].parent)
        if (bones[i].IsBody()) return i;
    return -1;
}

json MaterialList(const std::string& path) {
    // No path means an empty list, not a reference to an asset without a name.
    if (path.empty()) return json::array();
    return json::array({json{{"$asset", path}}});
}

json ColliderOf(const Shape& s) {
    switch (s.kind) {
    case Shape::Kind::Box:
        return {{"type", "BoxCollider"}, {"fields", {{"_center", Vec(s.center)}, {"_size", Vec(s.size)}}}};
    case Shape::Kind::Sphere:
        return {{"type", "SphereCollider"},
                {"fields", {{"_center", Vec(s.center)}, {"_radius", Round(s.size.x)}}}};
    case Shape::Kind::Capsule:
        return {{"type", "CapsuleCollider"},
                {"fields",
                 {{"_center", Vec(s.center)},
                  {"_radius", Round(s.size.x)},
                  {"_height", Round(s.size.y)},
                  {"_direction", 1}}}};
    }
    return {};
}

// A child that draws the shape with a built-in mesh.
json VisualOf(const Shape& s, int layer) {
    const char* primitive = "Cube";
    Vector3 scale = s.size;
    if (s.kind == Shape::Kind::Sphere) {
        primitive = "Sphere";
        // The factors suit meshes of diameter 1, with the capsule 2 tall: radius 0.05 and height
        // 0.3 become a scale of 0.1, 0.15, 0.1.
        scale = Vector3::One() * (2 * s.size.x);
    } else if (s.kind == Shape::Kind::Capsule) {
        primitive = "Capsule";
        scale = {2 * s.size.x, s.size.y / 2, 2 * s.size.x};
    }
    return {{"name", "Mesh"},
            {"layer", layer},
            {"position", Vec(s.center)},
            {"scale", Vec(scale)},
            {"components",
             {{{"type", "MeshFilter"}, {"fields", {{"_primitive", primitive}}}},
              {{"type", "MeshRenderer"}, {"fields", {{"_materials", MaterialList(*s.material)}}}}}}};
}

json Drive(float spring, float damper) {
    return {{"positionSpring", Round(spring)}, {"positionDamper", Round(damper)}};
}

json JointOf(const Bone& b, const Bone& connected, const RigDefinition& d) {
    // Spring and damper grow with the character's mass, and 50 leaves them unscaled. At total mass
    // 75 the head's share of 0.25 gives 0.375, so a spring of 1000 becomes 375.
    float scale = b.driveShare * d.totalMass / 50.0f;
    json drive = Drive(d.driveSpring * scale, d.driveDamper * scale);
    auto limit = [](float degrees) { return json{{"limit", Round(degrees)}}; };
    return {{"type", "ConfigurableJoint"},
            {"fields",
             {{"_connectedBody", {{"$id", BODY_ID + static_cast<int>(connected.bone)}}},
              {"_axis", Vec(Vector3::Right())},
              {"_secondaryAxis", Vec(Vector3::Up())},
              {"_xMotion", "Locked"},
              {"_yMotion", "Locked"},
              {"_zMotion", "Locked"},
              {"_angularXMotion", "Limited"},
              {"_angularYMotion", "Limited"},
              {"_angularZMotion", "Limited"},
              {"_lowAngularXLimit", limit(b.lowX)},
              {"_highAngularXLimit", limit(b.highX)},
              {"_angularYLimit", limit(b.limitY)},
              {"_angularZLimit", limit(b.limitZ)},
              {"_angularXDrive", drive},
              {"_angularYZDrive", drive},
              {"_slerpDrive", drive}}}};
}

// One skeleton: its root object with the bone map and animator, the bones below it.
json SkeletonOf(const std::vector<Bone>& bones, const RigDefinition& d, bool physical, float totalShare) {
    // Bone values end at 54, so bases 100 apart never collide: Head, value 10, is node 110 when
    // animated, node 210 when physical and body 310.
    const int idBase = physical ? PHYSICAL_ID : ANIMATED_ID;
    std::vector<json> nodes(bones.size());
    json map = json::array();
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        // Plain subtraction is enough because no node is given a rotation, so all local axes line
        // up with the character's.
        Vector3 local = b.position - (b.parent >= 0 ? bones[b.parent].position : Vector3::Zero());
        json node = {{"name", HumanBoneName(b.bone)},
                     {"id", idBase + static_cast<int>(b.bone)},
                     {"layer", d.layer},
                     {"position", Vec(local)}};
        if (physical) {
            json components = json::array();
            if (b.IsBody()) {
                // Dividing by the sum of the shares makes the masses add up to totalMass, apart
                // from rounding, even though the shares sum to 0.96: at 48 the hips weigh 48 *
                // 0.15 / 0.96 = 7.5.
                components.push_back(
                    {{"type", "Rigidbody"},
                     {"id", BODY_ID + static_cast<int>(b.bone)},
                     {"fields", {{"_mass", Round(d.totalMass * b.massShare / totalShare)}}}});
                if (int connected = BodyOf(bones, static_cast<int>(i)); connected >= 0)
                    components.push_back(JointOf(b, bones[connected], d));
            }
            json visuals = json::array();
            for (const Shape& s : b.shapes) {
                components.push_back(ColliderOf(s));
                visuals.push_back(VisualOf(s, d.layer));
            }
            if (!components.empty()) node["components"] = components;
            if (!visuals.empty()) node["children"] = visuals;
        }
        map.push_back(
            {{"bone", HumanBoneName(b.bone)}, {"transform", {{"$id", idBase + static_cast<int>(b.bone)}}}});
        nodes[i] = std::move(node);
    }
    // Children after their parents in the list: attach from the end.
    for (size_t i = bones.size(); i-- > 1;) {
        // Going backwards, a node has received all its own children before it is moved into its
        // parent; going forwards, they would be attached to a moved-from node. The loop stops at
        // index 1, as the hips have no parent.
        json& parent = nodes[bones[i].parent];
        if (!parent.contains("children")) parent["children"] = json::array();
        auto& children = parent["children"];
        // Inserting in front of the bones already attached undoes the backward order, while
        // skipping the meshes keeps those first: the physical hips end up with Mesh, Spine,
        // LeftUpperLeg, RightUpperLeg.
        children.insert(children.begin() + static_cast<long>(std::count_if(
                                               children.begin(), children.end(),
                                               [](const json& c) { return c["name"] == "Mesh"; })),
                        std::move(nodes[i]));
    }
    json animator = {{"type", "Animator"}, {"fields", json::object()}};
    // Only the animated half receives an update mode and a controller; the physical half's
    // Animator is written with no fields set.
    if (!physical) {
        animator["fields"]["_updateMode"] = "AnimatePhysics";
        if (!d.controller.empty()) animator["fields"]["_controller"] = {{"$asset", d.controller}};
    }
    return {{"name", physical ? RigBuilder::PHYSICAL : RigBuilder::ANIMATED},
            {"layer", d.layer},
            {"components", {{{"type", "BoneMap"}, {"fields", {{"_bones", map}}}}, animator}},
            {"children", {std::move(nodes[0])}}};
}

} // namespace

json RigBuilder::Describe(const RigDefinition& d) {
    // Both halves are expanded from this one list, so their bones and rest positions match.
    std::vector<Bone> bones = Skeleton(d);
    float totalShare = 0.0f;
    for (const Bone& b : bones)
        totalShare += b.massShare;
    json root = {
        {"name", d.name},
        {"layer", d.layer},
        {"children", {SkeletonOf(bones, d, false, totalShare), SkeletonOf(bones, d, true, totalShare)}}};
    return {{"root", root}};
}

RigDefinition RigBuilder::ReadDefinition(const json& doc, const std::string& file) {
    // Members absent from the document keep the definition's defaults. The tables below point into
    // this object, so a matched value is written straight to its field.
    RigDefinition d;
    if (!doc.is_object()) throw ContentError(file, "", "expected an object of proportions");
    struct Number {
        const char* name;
        float* value;
    };
    const Number numbers[] = {
        {"height", &d.height},
        {"upperLegLength", &d.upperLegLength},
        {"lowerLegLength", &d.lowerLegLength},
        {"upperArmLength", &d.upperArmLength},
        {"lowerArmLength", &d.lowerArmLength},
        {"shoulderWidth", &d.shoulderWidth},
        {"hipWidth", &d.hipWidth},
        {"torsoDepth", &d.torsoDepth},
        {"headRadius", &d.headRadius},
        {"armRadius", &d.armRadius},
        {"legRadius", &d.legRadius},
        {"totalMass", &d.totalMass},
        {"driveSpring", &d.driveSpring},
        {"driveDamper", &d.driveDamper},
    };
    struct Text {
        const char* name;
        std::string* value;
    };
    const Text texts[] = {{"name", &d.name},
                          {"controller", &d.controller},
                          {"bodyMaterial", &d.bodyMaterial},
                          {"legMaterial", &d.legMaterial},
                          {"skinMaterial", &d.skinMaterial}};
    for (auto& [key, value] : doc.items()) {
        const std::string at = "/" + key;
        bool known = false;
        for (const Number& n : numbers)
            if (key == n.name) {
                // The type is checked first, so a string or null is reported with file and member
                // instead of failing inside the JSON conversion. Zero is refused as well.
                if (!value.is_number() || value.get<float>() <= 0.0f)
                    throw ContentError(file, at, "expected a positive number");
                *n.value = value.get<float>();
                known = true;
            }
        for (const Text& t : texts)
            if (key == t.name) {
                if (!value.is_string()) throw ContentError(file, at, "expected a string");
                *t.value = value.get<std::string>();
                known = true;
            }
        if (key == "layer") {
            // A number written as 3.0 is refused too, since the parser stores it as floating
            // point.
            if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
                throw ContentError(file, at, "a layer is 0 to 31");
            d.layer = value.get<int>();
            known = true;
        }
        // A misspelled name stops the load here; otherwise the default would silently stay in
        // effect.
        if (!known) throw ContentError(file, at, "unknown member '" + key + "'");
    }
    return d;
}

GameObject& RigBuilder::Build(const RigDefinition& definition, Transform* parent) {
    // The description names physics and render types by their content names only; touching each
    // module keeps its library (and so its registrations) loaded where the linker drops unused ones.
    (void)Physics::Gravity();
    (void)Material::Default();
    json document = Describe(definition);
    // The rig joins its parent's scene; without a parent a default-constructed Scene is passed on.
    Scene scene = parent ? parent->gameObject().scene() : Scene();
    return SceneFile::BuildTree(document["root"], scene, parent, definition.name + " (rig)",
                                AssetDatabase::Current());
}

} // namespace engine
