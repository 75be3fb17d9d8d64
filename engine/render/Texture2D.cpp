/*
 * Fills a texture's CPU pixels from an image, a path or a content file, and registers the type for
 * reflection. Load leaves _file empty and uses the path as the name, so OnEnable has nothing more
 * to read for it.
 */
#include "engine/render/Texture2D.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/ContentFiles.h"

namespace engine {

Texture2D::Texture2D(Image image, std::string name) : _image(std::move(image)) {
    SetName(std::move(name));
}

std::unique_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    return std::make_unique<Texture2D>(Image::LoadFile(path), path);
}

void Texture2D::OnEnable() {
    // Pixels already present are kept, so enabling again doesn't read the file twice.
    if (_file.empty() || !_image.Empty()) return;
    // The header is read first, so a picture of more than Image::MaxSide() a side is refused unread.
    const std::vector<uint8_t> bytes = ContentFiles::Read(ContentFiles::Resolve(_file, *this), _file);
    std::string whyNot;
    if (!Image::Decode(bytes.data(), bytes.size(), _image, whyNot)) throw ContentError(_file, "", whyNot);
    ++_version;
}

// Built on first use and shared, so a change to it shows for every user.
Texture2D& Texture2D::White() {
    static Texture2D white = [] {
        Image image(1, 1);
        image.SetPixel(0, 0, {255, 255, 255, 255});
        return Texture2D(std::move(image), "White");
    }();
    return white;
}

} // namespace engine

QUORVEL_ENUM(engine::FilterMode, {{"Point", 0}, {"Bilinear", 1}});
QUORVEL_ENUM(engine::TextureWrapMode, {{"Clamp", 0}, {"Repeat", 1}});
QUORVEL_TYPE_NAMED(engine::Texture2D, "Texture2D") {
    type.Base<engine::Asset>().Field<&engine::Texture2D::_file>("_file").Field<&engine::Texture2D::_filter>(
        "_filter");
}
