/*
 * Gives UI images a texture and the part of it to show. The texture is either loaded from _file in
 * OnEnable and owned here, or passed in by the caller; _texture points at it in both cases.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/RenderError.h"
#include "engine/render/Texture2D.h"

#include <filesystem>

namespace engine::ui {

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

// _owned stays empty, so the caller must keep the texture alive for as long as the sprite uses it.
Sprite::Sprite(Texture2D* texture) : _texture(texture) {}

Texture2D* Sprite::Texture() const {
    return _texture;
}

void Sprite::OnEnable() {
    // A texture already present is kept, so enabling again does not reload it.
    if (_file.empty() || _texture) return;
    std::filesystem::path path(_file);
    if (path.is_relative())
        if (AssetDatabase* db = AssetDatabase::Current())
            path = std::filesystem::path(db->ContentDir()) / path;
    try {
        _owned = Texture2D::Load(path.string());
        // If Load throws, this is not reached: _texture stays null and a later OnEnable tries
        // again.
        _texture = _owned.get();
    } catch (const RenderError& e) {
        Log::Error("Sprite " + Path() + ": " + e.what(), this);
    }
}

Rect Sprite::PixelRect() const {
    if (_rect.z > 0.0f && _rect.w > 0.0f) return Rect(_rect.x, _rect.y, _rect.z, _rect.w);
    if (!_texture) return {};
    return Rect(0.0f, 0.0f, static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height()));
}

Rect Sprite::UvRect() const {
    if (!_texture || _texture->Width() == 0 || _texture->Height() == 0) return Rect(0, 0, 1, 1);
    Rect r = PixelRect();
    float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    // In a 256 by 128 texture, the pixels (64, 32, 128, 64) become (0.25, 0.25, 0.5, 0.5).
    return Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::Sprite, "Sprite") {
    type.Base<engine::Asset>()
        .Field<&engine::ui::Sprite::_file>("_file")
        .Field<&engine::ui::Sprite::_rect>("_rect")
        .Field<&engine::ui::Sprite::_pivot>("_pivot")
        .Field<&engine::ui::Sprite::_border>("_border");
}
