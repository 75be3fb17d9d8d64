// Shared materials, per-renderer instances and property blocks, headless.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Renderers made here are given the address of `shared`, not a copy, so a change to it reaches
// each renderer that still has it in a slot.
struct MaterialTest : ::testing::Test {
    Engine engine;
    Material shared{Color::Red()};
    MeshRenderer& Make(const char* name) {
        auto& go = GameObject::Create(name);
        go.AddComponent<MeshFilter>(PrimitiveType::Cube);
        return go.AddComponent<MeshRenderer>(&shared);
    }
};

TEST_F(MaterialTest, InstanceChangesOnlyItsRenderer) {
    shared.SetName("Body");
    MeshRenderer& a = Make("A");
    MeshRenderer& b = Make("B");
    // The first call clones the shared material and puts the clone in the renderer's slot; later
    // calls return that same clone.
    Material* own = a.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own->Name(), "Body (Instance)");
    EXPECT_EQ(a.GetMaterial(), own) << "made once";
    EXPECT_EQ(a.SharedMaterial(), own) << "the instance takes the slot";
    // The colour goes to the clone, so both the shared material and the renderer B that still uses
    // it stay red.
    own->SetColor(Color::Blue());
    EXPECT_EQ(shared.GetColor(), Color::Red());
    EXPECT_EQ(b.SharedMaterial(), &shared);
    // Assigning a material puts it in as it is.
    a.SetMaterial(&shared);
    EXPECT_EQ(a.SharedMaterial(), &shared);
}

TEST_F(MaterialTest, NamedPropertiesAndDefaults) {
    Texture2D tex;
    // "_Color" and "_MainTex" are the same values that the unnamed GetColor() and MainTexture()
    // return, as the checks below show.
    shared.SetColor("_Color", Color::Green());
    shared.SetColor("_Tint", Color::Blue());
    shared.SetFloat("_Fade", 0.25f);
    shared.SetTexture("_MainTex", &tex);
    EXPECT_EQ(shared.GetColor(), Color::Green());
    EXPECT_EQ(shared.GetColor("_Tint"), Color::Blue());
    // Reading a name that was never set gives a default, white for colours and 0 for floats, and
    // does not create the property: HasProperty still says no afterwards.
    EXPECT_EQ(shared.GetColor("_Missing"), Color::White());
    EXPECT_FLOAT_EQ(shared.GetFloat("_Fade"), 0.25f);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(shared.MainTexture(), &tex);
    EXPECT_TRUE(shared.HasProperty("_Fade"));
    EXPECT_FALSE(shared.HasProperty("_Missing"));
    auto copy = Material::Instantiate(shared);
    EXPECT_EQ(copy->GetColor("_Tint"), Color::Blue());
    EXPECT_FLOAT_EQ(copy->GetFloat("_Fade"), 0.25f);
    // Transparent materials get queue 3000 from their mode alone, without a queue being set.
    EXPECT_EQ(Material(Color::White(), RenderMode::Transparent).RenderQueue(), 3000);
}

TEST_F(MaterialTest, PropertyBlocksPerRendererAndPerSlot) {
    MeshRenderer& r = Make("R");
    Material second{Color::White()};
    r.SetSharedMaterials({&shared, &second});
    EXPECT_FALSE(r.HasPropertyBlock());

    // `read` is reused on purpose for the calls below: each one must replace the block's contents,
    // not merge into them.
    MaterialPropertyBlock whole, slot1, read;
    whole.SetColor("_Color", Color::Blue());
    slot1.SetFloat("_Fade", 0.5f);
    r.SetPropertyBlock(whole);
    r.SetPropertyBlock(slot1, 1);
    EXPECT_TRUE(r.HasPropertyBlock());
    r.GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color::Blue());
    r.GetPropertyBlock(read, 1);
    EXPECT_FLOAT_EQ(read.GetFloat("_Fade"), 0.5f);
    // The blue read a moment ago is gone, so values left from an earlier call cannot leak into a
    // later one.
    EXPECT_FALSE(read.HasColor("_Color"));
    // The block set for the whole renderer is not reported under a slot; slot 0 has none of its
    // own and reads as empty.
    r.GetPropertyBlock(read, 0);
    EXPECT_TRUE(read.IsEmpty());
    // Blocks never touch the materials.
    EXPECT_EQ(shared.GetColor(), Color::Red());

    LogCapture log;
    // With two materials the valid slots are 0 and 1. A bad index is logged and ignored, not
    // thrown.
    r.SetPropertyBlock(slot1, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Material index 2 is out of range for the renderer 'R'."));
    r.GetPropertyBlock(read, 2);
    EXPECT_TRUE(read.IsEmpty());

    // Setting an empty block removes the one that was there. The whole-renderer block and the slot
    // block are separate, so both must be cleared before HasPropertyBlock turns false.
    r.SetPropertyBlock(MaterialPropertyBlock());
    r.SetPropertyBlock(MaterialPropertyBlock(), 1);
    EXPECT_FALSE(r.HasPropertyBlock());
}

TEST_F(MaterialTest, DrawItemsCarrySlotsAndBlocks) {
    MeshRenderer& r = Make("R");
    Material second{Color::White(), RenderMode::Transparent};
    // Three slots on a cube with one submesh: each slot gives one draw item, in slot order.
    r.SetSharedMaterials({&shared, &second, nullptr});
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::Blue());
    r.SetPropertyBlock(block, 1);
    DrawList list;
    ViewInfo view;
    view.forward = Vector3::Forward();
    r.Collect(view, list);
    // Fatal on a mismatch, because the lines below index the items.
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].material, &shared);
    EXPECT_EQ(list.items[1].material, &second);
    EXPECT_EQ(list.items[1].queue, 3000);
    EXPECT_NE(list.items[1].blocks[1], nullptr);
    EXPECT_EQ(list.items[2].material, &Material::Default()) << "an empty slot draws the default";
    EXPECT_EQ(list.items[2].submesh, 0) << "slots past the last submesh redraw it";
}

} // namespace
