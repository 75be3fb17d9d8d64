// An invisible picture for UI images that must keep their rectangle (and still catch the
// pointer) but show nothing.
#pragma once

namespace engine::ui {
class Image;
class Sprite;
} // namespace engine::ui

namespace quorvel::Extensions {

class GraphicExt {
public:
    // A sprite over a fully transparent 100 × 100 texture, made on first use and kept for the
    // program (it belongs to no content folder).
    static engine::ui::Sprite& TransparentTexture();
    static void SetEmptyTexture(engine::ui::Image& image);
};

} // namespace quorvel::Extensions
