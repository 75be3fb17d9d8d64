/*
 * Checks the two ways physics meets content files: a settings asset that changes gravity and the
 * layer matrix, and the type and field names registered for components and assets. The first test
 * loads the asset into a running engine and drops a ball; the second only asks the type registry
 * and starts no engine.
 */
#include "PhysicsFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/support/TempContent.h"

using namespace engine;

using SettingsTest = PhysicsFixture;

TEST_F(SettingsTest, SettingsAssetSetsGravityAndTheLayerMatrix) {
    // The name must exist before the asset is loaded, because the asset refers to layer 8 as
    // "Ragdoll".
    LayerMask::SetLayerName(8, "Ragdoll");
    TempContent content(std::map<std::string, std::string>{
        {"settings/Physics.asset.json", R"({"type": "PhysicsSettings", "fields": {
        "_gravity": [0, -5, 0],
        "_ignoredLayerPairs": [{"layerA": "Ragdoll", "layerB": "Ragdoll"}, {"layerA": "9", "layerB": "0"},
                               {"layerA": "Nowhere", "layerB": "0"}]}})"}});
    // Listening starts before the database is built, so errors raised while loading are caught.
    LogCapture log;
    AssetDatabase db(content.Dir());
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -5, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 8));
    // The asset lists this pair as 9 and 0; asking in the other order shows that the matrix is
    // symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown layer 'Nowhere' in physics settings."));
    ASSERT_NE(PhysicsSettings::Active(), nullptr);

    Rigidbody& rb = Ball({0, 10, 0});
    Step(1);
    Step(10);
    // Eleven frames of 0.01 s at -5 give -0.55. The tolerance of 0.02 is less than the 0.05 gained
    // in one frame, so a skipped or extra step fails.
    EXPECT_NEAR(rb.Velocity().y, -5.0f * 0.11f, 0.02f);
}

TEST(PhysicsContentTypes, ComponentsRegisterTheirFields) {
    struct Case {
        const char* type;
        const char* field;
    } cases[] = {
        {"Rigidbody", "_mass"},
        {"Rigidbody", "_isKinematic"},
        {"BoxCollider", "_size"},
        {"BoxCollider", "_isTrigger"},
        {"SphereCollider", "_radius"},
        {"CapsuleCollider", "_direction"},
        {"PhysicMaterial", "_bounciness"},
        {"ConfigurableJoint", "_targetRotation"},
        {"ConfigurableJoint", "_angularXDrive"},
        {"ConfigurableJoint", "_connectedBody"},
        {"SpringJoint", "_spring"},
        {"FixedJoint", "_breakForce"},
        {"PhysicsSettings", "_ignoredLayerPairs"},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = TypeRegistry::Find(c.type);
        // Stops at an unknown type, as the next line dereferences t.
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_NE(t->FindField(c.field), nullptr) << c.type << "." << c.field;
    }
}
