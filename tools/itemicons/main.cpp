// Renders the store's item icons from the item models, offscreen, into content/items/icons:
// for each weapon and skin of the store pages, <Name>.png (the model on a clear background) and
// the two closed-cell pictures, <Name>_locked.png and <Name>_locked_highlighted.png (its
// silhouette, dark and lit). The same content renders the same pictures on every run.
//
//     itemicons [--content DIR] [--out DIR] [--size PIXELS]
#include "engine/animation/HumanBodyBones.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "game/economy/items/Skin.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/items/Weapon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace Game::Scripts::Runtime;

// Both names are looked up through the AssetDatabase that main opens on the content directory, so
// they are relative to that and carry no extension.
const char* STORE_PAGES = "items/StorePages";
const char* HERO = "characters/prefabs/Hero";
// The clear colour, keyed out to transparency: no item uses this magenta.
const engine::Color32 KEY{255, 0, 255, 255};
// Flat and opaque: these replace the shading of every pixel the model covers, so the silhouettes
// show outline only.
const engine::Color32 LOCKED{38, 42, 54, 255};
const engine::Color32 LOCKED_HIGHLIGHTED{96, 112, 150, 255};

// Depth first, with the root itself tested before its children. When several nodes share a name,
// the first one met in child order wins; null means no node has it.
engine::Transform* FindNode(engine::Transform& root, std::string_view name) {
    if (root.gameObject().Name() == name) return &root;
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (engine::Transform* found = FindNode(root.GetChild(i), name)) return found;
    return nullptr;
}

// Frames everything the object draws, seen from the front (looking along -Z at the model).
void Frame(engine::Camera& camera, engine::GameObject& model) {
    // Starting from the first renderer's box keeps the default-built Bounds out of the union,
    // which would otherwise count as a box of its own.
    bool any = false;
    engine::Bounds bounds;
    for (engine::MeshRenderer* r : model.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!any) bounds = r->GetBounds();
        bounds.Encapsulate(r->GetBounds());
        any = true;
    }
    // The picture is square, so the larger of the two half sizes fits both ways. The 0.05 floor
    // keeps the view size above zero for a tiny or undrawn model. Half sizes of 0.5 by 0.2 give
    // 0.5, then 0.56 with the 12% margin.
    const float half = std::max({bounds.extents.x, bounds.extents.y, 0.05f});
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(half * 1.12f);
    // Ten units out on +Z and turned half round to look back. The projection is orthographic, so
    // this distance does not change the size of the picture.
    camera.transform().SetPosition(bounds.center + engine::Vector3(0, 0, 10));
    camera.transform().SetEulerAngles({0, 180, 0});
}

// Allows two steps of drift per channel between the colour asked for and the one read back, and
// ignores alpha. Against the key, 253,1,254 matches and 252,0,255 does not.
bool Same(engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// All three pictures start as copies of the shot and share one clear test per pixel, so their
// outlines agree exactly. An edge pixel that mixes model and key colour by more than the tolerance
// counts as model.
void WritePictures(const engine::Image& shot, const std::filesystem::path& out, const std::string& name) {
    engine::Image icon = shot, locked = shot, highlighted = shot;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const bool clear = Same(shot.Pixel(x, y), KEY);
            const engine::Color32 none{0, 0, 0, 0};
            if (clear) icon.SetPixel(x, y, none);
            locked.SetPixel(x, y, clear ? none : LOCKED);
            highlighted.SetPixel(x, y, clear ? none : LOCKED_HIGHLIGHTED);
        }
    icon.WritePng((out / (name + ".png")).string());
    locked.WritePng((out / (name + "_locked.png")).string());
    highlighted.WritePng((out / (name + "_locked_highlighted.png")).string());
}

// Gives back a new instance in the scene, which the caller must destroy. A weapon is its own
// prefab; a skin is shown on the hero's body.
engine::GameObject& Model(const Items::Item& item, engine::AssetDatabase& assets) {
    if (auto* weapon = dynamic_cast<const Items::Weapon*>(&item)) {
        if (!weapon->WeaponComponent()) throw std::runtime_error(item.Name() + " has no model");
        engine::GameObject& model = weapon->WeaponComponent()->Instantiate();
        // Held diagonally, as store cells show blades.
        model.transform().SetEulerAngles({0, 0, -40});
        return model;
    }
    // The reference form of the cast throws std::bad_cast for an item that is neither weapon nor
    // skin, and main's handler then ends the run.
    const auto& skin = dynamic_cast<const Items::Skin&>(item);
    auto* hero = assets.FindPrefab(HERO);
    if (!hero) throw std::runtime_error(std::string("no hero model at ") + HERO);
    engine::GameObject& model = hero->Instantiate();
    engine::Transform* body = model.transform().Find("Physical");
    if (!body) throw std::runtime_error("the hero model has no Physical body");
    // Only the body is pictured: no health bar, no animation rig.
    for (size_t i = 0; i < model.transform().ChildCount(); ++i)
        if (engine::Transform& part = model.transform().GetChild(i); &part != body) part.gameObject().SetActive(false);
    // Has to come before the decorations are attached: they become children of the body's bones,
    // and this loop would repaint them with the skin's material too.
    for (engine::MeshRenderer* r : body->gameObject().GetComponentsInChildren<engine::MeshRenderer>(false))
        r->SetSharedMaterial(skin.MainMaterial());
    for (const Items::BodypartDecoration& d : skin.Decorations()) {
        engine::Transform* bone = FindNode(*body, engine::HumanBoneName(d.bone));
        // A disabled decoration, an unknown bone or an empty prefab slot is passed over without an
        // error.
        if (!d.enabled || !bone || !d.decoration) continue;
        // Parented to the bone first, so the position and angles set next are offsets in the
        // bone's own space.
        engine::GameObject& decoration = d.decoration->Instantiate(bone);
        decoration.transform().SetLocalPosition(d.localPosition);
        decoration.transform().SetLocalEulerAngles(d.localRotation);
    }
    return model;
}

} // namespace

int main(int argc, char** argv) {
    std::string content = QUORVEL_CONTENT_DIR, out;
    // Pixels per side, held to 16..1024. Text that atoi cannot read as a number gives 0 and so
    // ends up as 16.
    int size = 256;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--content")
            content = argv[i + 1];
        else if (flag == "--out")
            out = argv[i + 1];
        else if (flag == "--size")
            size = std::clamp(std::atoi(argv[i + 1]), 16, 1024);
        else {
            std::fprintf(stderr, "usage: itemicons [--content DIR] [--out DIR] [--size PIXELS]\n");
            return 2;
        }
    }
    // Settled after the loop because the default depends on the content directory, which may be
    // given after other flags.
    if (out.empty()) out = (std::filesystem::path(content) / "items" / "icons").string();
    std::filesystem::create_directories(out);

    // Declared outside the try block so that it outlives the assets, window and renderer made
    // inside, also when an exception unwinds them.
    engine::Engine engine;
    try {
        // The icons being made are missing on a first run: that is not worth a line each.
        engine::LogCapture quiet;
        engine::AssetDatabase assets(content);
        auto* pages = assets.Find<Store::StorePageSettings>(STORE_PAGES);
        if (!pages) {
            std::fprintf(stderr, "itemicons: no store pages at %s in %s\n", STORE_PAGES, content.c_str());
            return 1;
        }
        auto window = engine::Window::OpenOffscreen(size, size);
        engine::SceneRenderer renderer(engine, *window, false);
        auto& cameraObject = engine::GameObject::Create("Icon Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        // Must stay the same colour WritePictures keys out, here rescaled from 0..255 to 0..1.
        camera.SetBackgroundColor({KEY.r / 255.0f, KEY.g / 255.0f, KEY.b / 255.0f, 1.0f});
        auto& light = engine::GameObject::Create("Icon Light");
        // The yaw is 20 degrees off the camera's 180, so the side in view is lit slightly from one
        // side. One light serves all items.
        light.transform().SetEulerAngles({40, 200, 0});
        light.AddComponent<engine::Light>();

        int made = 0;
        for (const Store::StorePage& page : pages->StorePages())
            for (const auto& item : page.Items()) {
                // Empty slots are skipped and not counted. An item listed twice is rendered twice,
                // and the later pictures replace the earlier ones of the same name.
                if (!item) continue;
                engine::GameObject& model = Model(*item.Get(), assets);
                Frame(camera, model);
                WritePictures(renderer.Capture(), out, item->Name());
                // All items use one scene and one camera, so this model has to be gone before the
                // next is captured.
                engine::Object::DestroyImmediate(&model);
                ++made;
            }
        std::printf("itemicons: %d items, 3 pictures each, %dx%d, into %s\n", made, size, size, out.c_str());
        engine.Shutdown();
    } catch (const std::exception& e) {
        // One failing item stops the whole run; pictures written before it stay on disk.
        std::fprintf(stderr, "itemicons: %s\n", e.what());
        return 1;
    }
    return 0;
}
