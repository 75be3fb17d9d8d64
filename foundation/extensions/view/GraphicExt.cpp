/*
 * Builds one invisible sprite on first request and hands the same one to each image, through a
 * function-local static that holds the texture and sprite together.
 */
#include "foundation/extensions/view/GraphicExt.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace quorvel::Extensions {

namespace {
// Members are destroyed in reverse order, so the sprite goes before the texture it points at; keep
// the texture declared first.
struct Transparent {
    std::unique_ptr<engine::Texture2D> texture;
    std::unique_ptr<engine::ui::Sprite> sprite;
};
Transparent& Made() {
    static Transparent made;
    return made;
}
} // namespace

engine::ui::Sprite& GraphicExt::TransparentTexture() {
    Transparent& made = Made();
    if (!made.sprite) {
        // The sprite takes a raw pointer, so the texture must be made first and stay owned here.
        made.texture = std::make_unique<engine::Texture2D>(engine::Image(100, 100), "TransparentTexture");
        made.sprite = std::make_unique<engine::ui::Sprite>(made.texture.get());
        made.sprite->SetName("TransparentTexture");
        // Larger than any icon slot and centred, so an empty image covers what it stands for.
        made.sprite->SetRect(engine::Rect(-100.0f, -100.0f, 100.0f, 100.0f));
        made.sprite->SetPivot(engine::Vector2(0.5f, 0.5f));
    }
    return *made.sprite;
}

void GraphicExt::SetEmptyTexture(engine::ui::Image& image) {
    image.SetSprite(&TransparentTexture());
}

} // namespace quorvel::Extensions
