/*
 * Checks which shader property a PropertyBlockSetter uses, which material slot its writes land in
 * and where its reads come from. The fixture instantiates one prefab whose children carry
 * different setter set-ups, and the tests fetch a setter by child name. Written values are then
 * read back through the MeshRenderer's property blocks, while GetColor is compared with the
 * colours of the material assets.
 */
#include "tests/support/ContentFixture.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/propertyblocks/PropertyBlockSetter.h"

using quorvel::Runtime::Other::PropertyBlockSetter;

namespace {

// Colour names no kind and is expected to resolve to _Color; its _materialId of 1 selects the
// second material, Blue. Bare has no renderer, which the error test relies on.
const char* SHARDS = R"({"root": {"name": "Shards", "children": [
  {"name": "Colour", "components": [{"type": "MeshRenderer", "fields": {"_materials": [{"$asset": "Red"}, {"$asset": "Blue"}]}},
     {"type": "PropertyBlockSetter", "fields": {"_materialId": 1}}]},
  {"name": "Texture", "components": [{"type": "MeshRenderer"}, {"type": "PropertyBlockSetter", "fields": {"_basePropertyType": "_MainTex"}}]},
  {"name": "Fade", "components": [{"type": "MeshRenderer"},
     {"type": "PropertyBlockSetter", "fields": {"_basePropertyType": "Custom", "_propertyName": "_Fade"}}]},
  {"name": "Bare", "components": [{"type": "PropertyBlockSetter"}]}]}})";

struct PropertyBlockSetterTest : ContentFixture {
    PropertyBlockSetterTest() {
        UseContent({{"Red.asset.json", R"({"type": "Material", "fields": {"_color": [1, 0, 0, 1]}})"},
                    {"Blue.asset.json", R"({"type": "Material", "fields": {"_color": [0, 0, 1, 1]}})"},
                    {"Shards.prefab.json", SHARDS}});
        shards = &db->FindPrefab("Shards")->Instantiate().transform();
    }
    // The name must be a child that carries a PropertyBlockSetter, since both lookups are
    // dereferenced unchecked.
    PropertyBlockSetter& Setter(const char* name) {
        return *shards->Find(name)->gameObject().GetComponent<PropertyBlockSetter>();
    }
    engine::Transform* shards = nullptr;
};

TEST_F(PropertyBlockSetterTest, ThePropertyComesFromTheKindOrTheGivenName) {
    EXPECT_EQ(Setter("Colour").Property(), "_Color");
    EXPECT_EQ(Setter("Texture").Property(), "_MainTex");
    EXPECT_EQ(Setter("Fade").Property(), "_Fade");
}

TEST_F(PropertyBlockSetterTest, ValuesGoToTheBlockOfOneSlotAndReadsToTheSharedMaterial) {
    PropertyBlockSetter& colour = Setter("Colour");
    auto& renderer = *colour.gameObject().GetComponent<engine::MeshRenderer>();
    colour.SetColor(engine::Color(0, 1, 0, 1));
    colour.SetFloat("_Fade", 0.25f);
    engine::MaterialPropertyBlock slot, whole;
    renderer.GetPropertyBlock(slot, 1);
    renderer.GetPropertyBlock(whole);
    EXPECT_EQ(slot.GetColor("_Color"), engine::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(slot.GetFloat("_Fade"), 0.25f);
    EXPECT_TRUE(whole.IsEmpty()) << "only the slot's block";
    EXPECT_EQ(colour.GetColor(1), engine::Color(0, 0, 1, 1)) << "the shared material, not the block";
    EXPECT_EQ(colour.GetColor(0), engine::Color(1, 0, 0, 1));
    // Two materials make 0 and 1 the valid slots, so 7 yields the white fallback.
    EXPECT_EQ(colour.GetColor(7), engine::Color::White()) << "no such slot";

    // Without a name the value goes to the setter's own property, _Fade, and with no _materialId
    // set it lands in slot 0.
    Setter("Fade").SetFloat(0.5f);
    engine::MaterialPropertyBlock fade;
    Setter("Fade").gameObject().GetComponent<engine::MeshRenderer>()->GetPropertyBlock(fade, 0);
    EXPECT_FLOAT_EQ(fade.GetFloat("_Fade"), 0.5f);
}

TEST_F(PropertyBlockSetterTest, WithoutARendererASetterLogsAndDoesNothing) {
    Setter("Bare").SetColor(engine::Color::Red());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PropertyBlockSetter: no renderer on 'Bare'"));
    // Reading without a renderer gives the same white as a slot that does not exist.
    EXPECT_EQ(Setter("Bare").GetColor(0), engine::Color::White());
}

} // namespace
