// A body of several part renderers answers the Renderer calls for all of them: code that holds
// a plain Renderer* (skins, damage flashes) recolours the whole body and restores it.
#include "engine/render/BodyRenderer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TempContent.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A torso and an arm in the shirt, a head in the skin colour, under one body renderer.
struct BodyTest : ::testing::Test {
    // Members are initialised in the order they are declared, and the ones below depend on it: the
    // objects come after the engine, the parts after the root and their materials, and the body
    // renderer after its parts.
    Engine engine;
    // The tests compare materials by address; the colours matter only where one is changed or
    // read.
    Material shirt{Color::Blue()}, face{Color::Yellow()}, skin{Color::Red()}, dead{Color::Black()};
    GameObject& root = GameObject::Create("Hero");
    MeshRenderer* torso = Part("Torso", shirt, {0, 1, 0});
    MeshRenderer* arm = Part("Arm", shirt, {1, 1, 0});
    MeshRenderer* head = Part("Head", face, {0, 2, 0});
    // No list of parts is given here, so the renderer has to find the three on the root's children
    // itself.
    BodyRenderer& body = root.AddComponent<BodyRenderer>();

    // Called from the member initialisers above, so it may use only members declared before them.
    // The position is local to the root, which stays at the origin.
    MeshRenderer* Part(const char* name, Material& m, const Vector3& at) {
        auto& go = GameObject::Create(name);
        go.transform().SetParent(&root.transform(), false);
        go.transform().SetLocalPosition(at);
        go.AddComponent<MeshFilter>(PrimitiveType::Cube);
        return &go.AddComponent<MeshRenderer>(&m);
    }
};

} // namespace

TEST_F(BodyTest, MaterialsGoToEveryPartAndTheAuthoredLookComesBack) {
    ASSERT_EQ(body.Parts().size(), 3u);
    EXPECT_EQ(body.SharedMaterial(), &shirt) << "the body's material is its first part's";
    // The calls go through the base class, so they reach the parts only if BodyRenderer overrides
    // them.
    Renderer& asRenderer = body; // what skin code holds
    asRenderer.SetMaterial(&skin);
    for (MeshRenderer* part : {torso, arm, head})
        EXPECT_EQ(part->SharedMaterial(), &skin) << part->gameObject().Name();
    // Setting the material the body started with restores rather than paints: the head gets its
    // own face material back, not the shirt.
    asRenderer.SetMaterial(&shirt);
    EXPECT_EQ(torso->SharedMaterial(), &shirt);
    EXPECT_EQ(head->SharedMaterial(), &face) << "the accent is back";
    asRenderer.SetSharedMaterial(&dead);
    // Null restores too: each part returns from the dead material to the one it was made with.
    asRenderer.SetSharedMaterial(nullptr);
    EXPECT_EQ(head->SharedMaterial(), &face);
    EXPECT_EQ(arm->SharedMaterial(), &shirt);
}

TEST_F(BodyTest, OwnCopyIsSharedByTheBodyPartsAndRestoresAfterDeath) {
    Renderer& asRenderer = body;
    // Makes a copy of the shirt and puts it on the parts that wore the shirt, the torso and the
    // arm. The head wears a different material and keeps it.
    Material* own = asRenderer.GetMaterial(); // as a character keeps its default look
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shirt);
    EXPECT_EQ(asRenderer.GetMaterial(), own) << "made once";
    EXPECT_EQ(torso->SharedMaterial(), own);
    EXPECT_EQ(arm->SharedMaterial(), own);
    EXPECT_EQ(head->SharedMaterial(), &face);
    // Changing the copy must not reach the shirt, which other objects could be using.
    own->SetColor(Color::Green());
    EXPECT_EQ(shirt.GetColor(), Color::Blue()) << "the shared asset is untouched";
    asRenderer.SetMaterial(&dead);
    EXPECT_EQ(head->SharedMaterial(), &dead);
    // The copy now stands for the body's own look, so setting it restores the parts just as the
    // shirt does in the test above: the head returns to its face, not to the copy.
    asRenderer.SetMaterial(own); // revive
    EXPECT_EQ(torso->SharedMaterial(), own);
    EXPECT_EQ(head->SharedMaterial(), &face);
}

TEST_F(BodyTest, ExtraSlotIsAnOutlinePassOverEveryPart) {
    Material outline{Color::White()};
    Renderer& asRenderer = body;
    // The first slot repeats the body's current material, so each part keeps its own look there;
    // the second is added to each part as it is.
    asRenderer.SetSharedMaterials({asRenderer.SharedMaterial(), &outline});
    ASSERT_EQ(head->SharedMaterials().size(), 2u);
    // The head's surface is still its face, although the list passed in held the shirt.
    EXPECT_EQ(head->SharedMaterials()[0].Get(), &face);
    EXPECT_EQ(head->SharedMaterials()[1].Get(), &outline);
    EXPECT_EQ(torso->SharedMaterials()[1].Get(), &outline);
    MaterialPropertyBlock glow;
    glow.SetColor(Material::COLOR, Color::Red());
    // The index picks a material slot, so only the outline pass of each part is tinted.
    asRenderer.SetPropertyBlock(glow, 1);
    MaterialPropertyBlock got;
    head->GetPropertyBlock(got, 1);
    EXPECT_EQ(got.GetColor(Material::COLOR), Color::Red()) << "the outline pass of the head";
    // The block still holds the red from slot 1, so this call must overwrite it even when slot 0
    // has nothing set.
    head->GetPropertyBlock(got, 0);
    EXPECT_TRUE(got.IsEmpty()) << "not its surface";
    // A shorter list drops the outline slot, and the shirt in it again means each part's own look.
    asRenderer.SetSharedMaterials({&shirt});
    EXPECT_EQ(head->SharedMaterials().size(), 1u);
    EXPECT_EQ(head->SharedMaterial(), &face);
}

TEST_F(BodyTest, PropertyBlocksReachEveryLivePart) {
    MaterialPropertyBlock flash;
    flash.SetColor(Material::COLOR, Color::White());
    // The object is gone at once and arm now dangles, so nothing below may use it. The body still
    // has to skip the lost part when it passes calls on.
    Object::DestroyImmediate(&arm->gameObject()); // a limb cut off
    // Without an index the block applies to the whole renderer and is read back the same way.
    body.SetPropertyBlock(flash);
    for (MeshRenderer* part : {torso, head}) {
        MaterialPropertyBlock got;
        part->GetPropertyBlock(got);
        EXPECT_EQ(got.GetColor(Material::COLOR), Color::White());
    }
    MaterialPropertyBlock red, slot;
    red.SetColor(Material::COLOR, Color::Red());
    body.SetPropertyBlock(red, 0); // the surface of every part
    head->GetPropertyBlock(slot, 0);
    EXPECT_EQ(slot.GetColor(Material::COLOR), Color::Red());
    // The parts have one material each, so there is no slot 1. The torso must then report an empty
    // block, clearing the red that slot still holds from the head.
    body.SetPropertyBlock(red, 1); // no extra pass: nothing to reach, nothing said
    torso->GetPropertyBlock(slot, 1);
    EXPECT_TRUE(slot.IsEmpty());
    // The box covers the parts left: torso at y 1 and head at y 2, unit cubes.
    Bounds b = body.GetBounds();
    // The cubes reach 0.5 from their centres: 1 - 0.5 = 0.5 at the bottom and 2 + 0.5 = 2.5 at the
    // top.
    EXPECT_FLOAT_EQ(b.Min().y, 0.5f);
    EXPECT_FLOAT_EQ(b.Max().y, 2.5f);
    // The arm at x = 1 would have stretched the box to 1.5, so 0.5 shows that it no longer counts.
    EXPECT_FLOAT_EQ(b.Max().x, 0.5f);
}

TEST_F(BodyTest, CopyOfAWokenBodyKeepsItsAccents) {
    // Makes the body's own material before copying, so the copy is taken from a body whose parts
    // have already been changed.
    body.GetMaterial();
    GameObject& copy = GameObject::Instantiate(root);
    // The copied parts are looked up by name, since head and torso still point into the original.
    auto* head2 = copy.transform().Find("Head")->gameObject().GetComponent<MeshRenderer>();
    auto* torso2 = copy.transform().Find("Torso")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(head2->SharedMaterial(), &face);
    copy.GetComponent<BodyRenderer>()->SetMaterial(&skin);
    // The copy must drive its own parts: its head changes while the original's keeps its face.
    EXPECT_EQ(head2->SharedMaterial(), &skin);
    EXPECT_EQ(head->SharedMaterial(), &face) << "the original is its own body";
    EXPECT_EQ(torso2->SharedMaterial(), &skin);
    // The copy also has to know its head's original material, or this restore would leave it in
    // the skin or paint it like the torso.
    copy.GetComponent<BodyRenderer>()->SetMaterial(nullptr);
    EXPECT_EQ(head2->SharedMaterial(), &face);
}

TEST(BodyFromContent, PrefabListsItsPartsAndNamesTheBodyMaterial) {
    // Both children have a renderer in the shirt, but the body lists only A and names gold as its
    // own material, so the two end up looking different.
    TempContent content({
        {"m/Shirt.asset.json", R"({"type": "Material", "fields": {"_color": [0, 0, 1, 1]}})"},
        {"m/Gold.asset.json", R"({"type": "Material", "fields": {"_color": [1, 0.8, 0, 1]}})"},
        {"p/Body.prefab.json", R"({"root": {"name": "Body", "components": [
            {"type": "BodyRenderer", "fields": {"_materials": [{"$asset": "m/Gold"}],
                                                "_parts": [{"$object": "Body/A", "component": "MeshRenderer"}]}}],
            "children": [
              {"name": "A", "components": [{"type": "MeshFilter", "fields": {"_primitive": "Cube"}},
                                           {"type": "MeshRenderer", "fields": {"_materials": [{"$asset": "m/Shirt"}]}}]},
              {"name": "B", "components": [{"type": "MeshFilter", "fields": {"_primitive": "Cube"}},
                                           {"type": "MeshRenderer", "fields": {"_materials": [{"$asset": "m/Shirt"}]}}]}]}})"},
    });
    Engine engine;
    AssetDatabase db(content.Dir());
    GameObject& body = db.FindPrefab("p/Body")->Instantiate();
    auto* renderer = body.GetComponent<BodyRenderer>();
    ASSERT_NE(renderer, nullptr);
    // A list given in the content is taken as it is: B is not added, though it is a child with a
    // renderer.
    ASSERT_EQ(renderer->Parts().size(), 1u);
    auto* a = body.transform().Find("A")->gameObject().GetComponent<MeshRenderer>();
    auto* b = body.transform().Find("B")->gameObject().GetComponent<MeshRenderer>();
    // The test sets no material itself, so the gold must have been put on the part while the
    // prefab was instantiated, over the shirt written in its own entry.
    EXPECT_EQ(a->SharedMaterial(), db.Find<Material>("m/Gold"))
        << "the listed part wears the body's material";
    EXPECT_EQ(b->SharedMaterial(), db.Find<Material>("m/Shirt"))
        << "an unlisted renderer is not part of the body";
}
