// A picture the GPU samples: sprites, icons, the font atlas, material textures. Pixels stay on
// the CPU side too, so headless runs and tests can read them; the device uploads on first use
// and again after Apply(). Content names a picture with "_file" (a PNG below the content folder,
// at most Image::MaxSide() pixels a side), read when the asset is enabled.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/render/Image.h"

#include <string>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
// What texture coordinates outside 0..1 sample: the edge pixels, or the picture again (tiling).
enum class TextureWrapMode { Clamp = 0, Repeat = 1 };

class Texture2D : public Asset {
public:
    Texture2D() = default;
    explicit Texture2D(Image image, std::string name = "Texture");
    // Reads a PNG (or anything stb_image reads). Throws RenderError.
    static std::unique_ptr<Texture2D> Load(const std::string& path);
    // A 1x1 white texture: what an untextured material samples.
    static Texture2D& White();

    int Width() const { return _image.Width(); }
    int Height() const { return _image.Height(); }
    const Image& Pixels() const { return _image; }
    Image& MutablePixels() { return _image; }
    // Marks the pixels changed so the GPU copy is refreshed.
    void Apply() { ++_version; }
    uint64_t Version() const { return _version; }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode f) { _filter = f, ++_version; }
    TextureWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode w) { _wrapMode = w, ++_version; }
    const std::string& File() const { return _file; }

    // Reads "_file"; throws ContentError naming the file when it is missing, damaged or too large.
    void OnEnable() override;

private:
    QUORVEL_REFLECTED
    Image _image;
    std::string _file;
    FilterMode _filter = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Clamp;
    uint64_t _version = 1;
};

} // namespace engine
