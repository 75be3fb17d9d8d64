// Milliseconds per physics step for 1, 10 and 30 humanoid ragdolls of 11 capsules joined by
// driven configurable joints, standing on a floor, with every joint's target rotation set each
// step as the active ragdoll does. "Engine" times our layer's physics step (the frame loop's
// onPhysicsStep: transform sync, Bullet's step, write-back to transforms, contacts, breaks);
// "RawBullet" builds the same bodies, shapes, joints, filtering and solver settings directly.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Runs the same ragdolls through two physics paths and reports the cost of a step in each. Ours
// builds them from engine components and RawBullet from Bullet objects, both reading one table of
// bones, one placement rule and one target pose. Both take 50 untimed steps first, then time a
// loop that sets the joint targets and advances the world by STEP seconds. The pelvis heights are
// averaged at the end as a check that the two worlds behaved alike. A setting changed in one
// function has to be changed in the other, or the times no longer compare.
constexpr float STEP = 0.01f;
constexpr int SOLVER_ITERATIONS = 6;
// LIMIT is in degrees. Ours passes it on as it is, while RawBullet converts it to radians, 40
// becoming about 0.698.
constexpr float SPRING = 500, DAMPER = 20, LIMIT = 40;

// Positions are world positions in the standing pose, and a parent must come before its children
// in the table, because both builders look the parent up while making the child. No bone is
// rotated at the start, so a plain subtraction turns a world point into a bone's local point.
struct Bone {
    Vector3 center;
    // 0 lies along x and 1 stands along y. RawBullet builds a y capsule for anything but 0, so
    // another axis needs a new branch there.
    int direction; // capsule axis
    // The height includes both round ends. The pelvis, 0.40 high with radius 0.13, has a cylinder
    // of 0.40 - 0.26 = 0.14 between them.
    float radius, height, mass;
    int parent;    // -1: the pelvis
    Vector3 joint; // world position of the joint to the parent
};

// Pelvis, chest, head, arms (upper, lower) and legs (upper, lower), standing at the origin.
const Bone BONES[11] = {
    {{0, 1.0f, 0}, 0, 0.13f, 0.40f, 10, -1, {}},
    {{0, 1.35f, 0}, 1, 0.13f, 0.45f, 10, 0, {0, 1.12f, 0}},
    {{0, 1.72f, 0}, 1, 0.10f, 0.26f, 4, 1, {0, 1.58f, 0}},
    {{-0.35f, 1.48f, 0}, 0, 0.06f, 0.35f, 2, 1, {-0.18f, 1.48f, 0}},
    {{-0.68f, 1.48f, 0}, 0, 0.05f, 0.33f, 1.5f, 3, {-0.52f, 1.48f, 0}},
    {{0.35f, 1.48f, 0}, 0, 0.06f, 0.35f, 2, 1, {0.18f, 1.48f, 0}},
    {{0.68f, 1.48f, 0}, 0, 0.05f, 0.33f, 1.5f, 5, {0.52f, 1.48f, 0}},
    {{-0.1f, 0.70f, 0}, 1, 0.08f, 0.45f, 6, 0, {-0.1f, 0.92f, 0}},
    {{-0.1f, 0.28f, 0}, 1, 0.06f, 0.45f, 4, 7, {-0.1f, 0.48f, 0}},
    {{0.1f, 0.70f, 0}, 1, 0.08f, 0.45f, 6, 0, {0.1f, 0.92f, 0}},
    {{0.1f, 0.28f, 0}, 1, 0.06f, 0.45f, 4, 9, {0.1f, 0.48f, 0}},
};

// Rows of six, 2 units apart: ragdoll 7 stands at x = 2, z = 2. The arms reach 0.68 + 0.165 =
// 0.845 to each side, so neighbours start clear of one another. The lift of 0.05 puts the lowest
// capsule end at 0.28 - 0.225 + 0.05 = 0.105 above the floor's top at y = 0.
Vector3 Place(int ragdoll) {
    return {2.0f * static_cast<float>(ragdoll % 6), 0.05f, 2.0f * static_cast<float>(ragdoll / 6)};
}

// The pose the drives chase: a slow wave, the same in both worlds.
Quaternion Target(int bone, int step) {
    // The swing stays within 20 degrees on x and 10 on y, inside LIMIT, so the drives do not chase
    // a pose that the limits forbid. The bone number shifts the phase, so the joints do not move
    // in unison.
    float a = 20.0f * std::sin(0.05f * static_cast<float>(step) + static_cast<float>(bone));
    return Quaternion::Euler(a, 0.5f * a, 0);
}

void Ours(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    Engine engine;
    auto& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    std::vector<ConfigurableJoint*> joints;
    std::vector<Rigidbody*> pelvises;
    for (int r = 0; r < count; ++r) {
        GameObject* objects[11];
        std::vector<Collider*> colliders;
        for (int i = 0; i < 11; ++i) {
            const Bone& b = BONES[i];
            auto& go = GameObject::Create("Bone");
            // The parent is already in objects because the table lists it first. The position is
            // set after parenting, since the table holds world positions and not offsets from the
            // parent.
            if (b.parent >= 0) go.transform().SetParent(&objects[b.parent]->transform(), false);
            go.transform().SetPosition(b.center + Place(r));
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.SetRadius(b.radius);
            capsule.SetHeight(b.height);
            capsule.SetDirection(b.direction);
            colliders.push_back(&capsule);
            auto& rb = go.AddComponent<Rigidbody>();
            rb.SetMass(b.mass);
            rb.SetSolverIterations(SOLVER_ITERATIONS);
            rb.SetMaxAngularVelocity(1e6f);
            objects[i] = &go;
            if (b.parent < 0) pelvises.push_back(&rb);
            // The pelvis has no joint, which leaves ten joints for eleven bones.
            if (b.parent < 0) continue;
            auto& j = go.AddComponent<ConfigurableJoint>();
            j.SetConnectedBody(objects[b.parent]->GetComponent<Rigidbody>());
            // The anchor is relative to the bone's own centre: for the left lower arm, -0.52 +
            // 0.68 = 0.16 along x.
            j.SetAnchor(b.joint - b.center);
            j.SetXMotion(ConfigurableJointMotion::Locked);
            j.SetYMotion(ConfigurableJointMotion::Locked);
            j.SetZMotion(ConfigurableJointMotion::Locked);
            j.SetAngularXMotion(ConfigurableJointMotion::Limited);
            j.SetAngularYMotion(ConfigurableJointMotion::Limited);
            j.SetAngularZMotion(ConfigurableJointMotion::Limited);
            j.SetLowAngularXLimit({-LIMIT, 0, 0});
            j.SetHighAngularXLimit({LIMIT, 0, 0});
            j.SetAngularYLimit({LIMIT, 0, 0});
            j.SetAngularZLimit({LIMIT, 0, 0});
            j.SetRotationDriveMode(RotationDriveMode::Slerp);
            j.SetSlerpDrive({SPRING, DAMPER, std::numeric_limits<float>::max()});
            joints.push_back(&j);
        }
        // The ragdoll's bones never collide with each other.
        for (Collider* a : colliders)
            for (Collider* b : colliders)
                if (a != b) Physics::IgnoreCollision(*a, *b);
    }
    // The counter runs on from the warm-up into the timed loop, so the target wave continues
    // without a jump.
    int step = 0;
    for (; step < 50; ++step) {
        // Joints were added in table order, ten to a ragdoll, so i % 10 picks the same bone in
        // each of them; 0 is the chest. RawBullet numbers its joints the same way, which keeps the
        // targets equal.
        for (size_t i = 0; i < joints.size(); ++i)
            joints[i]->SetTargetRotation(Target(static_cast<int>(i % 10), step));
        engine.Frame(STEP);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < joints.size(); ++i)
            joints[i]->SetTargetRotation(Target(static_cast<int>(i % 10), step));
        // The warm-up ran whole frames, but here the physics step is invoked by itself, so the
        // rest of the frame stays out of the time. Setting the targets is timed in both
        // benchmarks.
        engine.onPhysicsStep.Invoke(STEP);
        ++step;
    }
    state.counters["bodies"] = 11.0 * count;
    // Where the pelvises ended up: the two worlds should tell the same story.
    double height = 0;
    for (Rigidbody* p : pelvises)
        height += p->Position().y;
    state.counters["pelvisY"] = height / count;
}

// Same-ragdoll pairs are rejected the way our layer's ignored pairs are.
struct SameRagdollFilter : btOverlapFilterCallback {
    // A bone carries its ragdoll's number and the floor carries -1. Two bones of ragdoll 3 are
    // rejected, bones of 3 and 4 are kept, and the floor is kept against any bone whichever side
    // it arrives on. Bullet asks this callback in place of its own group and mask test.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
        return oa->getUserIndex() < 0 || oa->getUserIndex() != ob->getUserIndex();
    }
};

void RawBullet(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps plain pointers to the four objects above, so they are declared first and
    // destroyed after it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    SameRagdollFilter filter;
    // Set before anything is added, so that the filter already applies when the first overlapping
    // pairs are found.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = SOLVER_ITERATIONS;

    // Bullet takes half extents, so this is the same 100 x 1 x 100 box as in Ours.
    btBoxShape floorShape(btVector3(50, 0.5f, 50));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setUserIndex(-1);
    world.addCollisionObject(&floor);

    // Bodies point to their shapes and joints to their bodies. Declared in this order, they are
    // destroyed in reverse, users before what they use.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    const float limit = LIMIT * 3.14159265f / 180.0f;
    for (int r = 0; r < count; ++r) {
        btRigidBody* bones[11];
        for (int i = 0; i < 11; ++i) {
            const Bone& b = BONES[i];
            float cylinder = b.height - 2 * b.radius;
            std::unique_ptr<btCollisionShape> shape;
            if (b.direction == 0)
                shape = std::make_unique<btCapsuleShapeX>(b.radius, cylinder);
            else
                shape = std::make_unique<btCapsuleShape>(b.radius, cylinder);
            btVector3 inertia;
            shape->calculateLocalInertia(b.mass, inertia);
            Vector3 c = b.center + Place(r);
            btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setUserIndex(r);
            // Bullet multiplies the velocity by (1 - damping)^dt. With this value, about 0.0488,
            // one step multiplies it by 1 / (1 + 0.05 * STEP), about 0.9995. The value depends on
            // STEP, so it has to be derived again if the step changes.
            body->setDamping(0, 1.0f - std::pow(1.0f + 0.05f * STEP, -1.0f / STEP));
            body->setSleepingThresholds(0.1f, 0.1f);
            body->setFriction(0.6f);
            world.addRigidBody(body.get());
            bones[i] = body.get();
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
            if (b.parent < 0) continue;
            const Bone& p = BONES[b.parent];
            // Both frames name the same world point. For the chest that is y = 1.12 - 1.35 = -0.23
            // in the child and 1.12 - 1.0 = 0.12 in the pelvis, so the joint starts with no error
            // to correct.
            btTransform inChild(
                btQuaternion::getIdentity(),
                btVector3(b.joint.x - b.center.x, b.joint.y - b.center.y, b.joint.z - b.center.z));
            btTransform inParent(
                btQuaternion::getIdentity(),
                btVector3(b.joint.x - p.center.x, b.joint.y - p.center.y, b.joint.z - p.center.z));
            // The child is body A and the parent body B. RO_XYZ has to match the Euler order that
            // drive extracts below.
            auto j = std::make_unique<btGeneric6DofSpring2Constraint>(*bones[i], *bones[b.parent], inChild,
                                                                      inParent, RO_XYZ);
            // Axes 0 to 2 are linear, and equal lower and upper limits lock them; 3 to 5 are
            // angular.
            for (int axis = 0; axis < 3; ++axis)
                j->setLimit(axis, 0, 0);
            for (int axis = 3; axis < 6; ++axis) {
                j->setLimit(axis, -limit, limit);
                j->enableSpring(axis, true);
                j->setStiffness(axis, SPRING);
                j->setDamping(axis, DAMPER);
            }
            // False leaves collisions between the joined bodies enabled here; the filter already
            // rejects them as bones of one ragdoll.
            world.addConstraint(j.get(), false);
            joints.push_back(std::move(j));
        }
    }
    auto drive = [&](int step) {
        for (size_t i = 0; i < joints.size(); ++i) {
            Quaternion q = Target(static_cast<int>(i % 10), step);
            btVector3 euler;
            btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)),
                                                             euler);
            for (int k = 0; k < 3; ++k)
                joints[i]->setEquilibriumPoint(3 + k, euler[k]);
            // A sleeping body would not follow its new target, so the child is woken each step.
            joints[i]->getRigidBodyA().activate();
        }
    };
    int step = 0;
    for (; step < 50; ++step) {
        drive(step);
        // With zero substeps allowed, Bullet takes one step of exactly the time passed in, without
        // saving up or interpolating time.
        world.stepSimulation(STEP, 0, STEP);
    }
    for (auto _ : state) {
        drive(step);
        world.stepSimulation(STEP, 0, STEP);
        ++step;
    }
    double height = 0;
    // Bodies were added eleven to a ragdoll with the pelvis first, so this stride visits the
    // pelvises.
    for (size_t i = 0; i < bodies.size(); i += 11)
        height += bodies[i]->getCenterOfMassPosition().y();
    state.counters["pelvisY"] = height / count;
    // The world outlives the vectors declared after it and would be left with pointers to deleted
    // objects. Joints go first, because they refer to the bodies.
    for (auto& j : joints)
        world.removeConstraint(j.get());
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
    state.counters["bodies"] = 11.0 * count;
}

} // namespace

BENCHMARK(Ours)->Name("Ragdolls/Engine")->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(RawBullet)->Name("Ragdolls/RawBullet")->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
