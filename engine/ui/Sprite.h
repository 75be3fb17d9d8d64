// A picture for UI images: a PNG from the content folder (or a texture made in code), the part
// of it to show, and the border that a sliced image keeps unstretched.
//
//     {"type": "Sprite", "fields": {"_file": "ui/icons/Star.png", "_border": [8, 8, 8, 8]}}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace engine::ui {

class Sprite final : public Asset {
    QUORVEL_REFLECTED
public:
    Sprite();
    ~Sprite() override;
    // A sprite over the whole of a texture it does not own.
    explicit Sprite(Texture2D* texture);

    // Null when the file could not be read (logged once at load).
    Texture2D* Texture() const;
    // The shown part of the texture in pixels, origin bottom-left (the whole texture when unset).
    Rect PixelRect() const;
    // The same part as texture coordinates (0..1, origin bottom-left).
    Rect UvRect() const;
    // For a sprite made in code; a rectangle without area means the whole texture.
    void SetRect(const Rect& pixels) { _rect = Vector4(pixels.x, pixels.y, pixels.width, pixels.height); }
    // The point the sprite is placed and turned about, as a fraction of its rectangle (the
    // centre, (0.5, 0.5), unless content or code says otherwise).
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot) { _pivot = pivot; }
    // Left, bottom, right, top, in pixels.
    Vector4 Border() const { return _border; }
    void SetBorder(const Vector4& b) { _border = b; }

    void OnEnable() override;

private:
    std::string _file;
    Vector4 _rect; // x, y, width, height in pixels
    Vector2 _pivot{0.5f, 0.5f};
    Vector4 _border;
    std::unique_ptr<Texture2D> _owned;
    Texture2D* _texture = nullptr;
};

} // namespace engine::ui
