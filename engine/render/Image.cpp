#include "engine/render/Image.h"

#include "engine/render/RenderError.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine {

Color32 Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    const uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

uint64_t Image::Hash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (int shift = 0; shift < 32; shift += 8)
        mix(uint8_t(_width >> shift)), mix(uint8_t(_height >> shift));
    for (uint8_t b : _pixels)
        mix(b);
    return h;
}

void Image::WritePng(const std::string& path) const {
    if (Empty() || !stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4))
        throw RenderError("Could not write the screenshot '" + path + "'.");
}

Image Image::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw RenderError("Could not read the image '" + path + "'.");
    Image image(w, h);
    std::memcpy(image._pixels.data(), data, image._pixels.size());
    stbi_image_free(data);
    return image;
}

} // namespace engine
