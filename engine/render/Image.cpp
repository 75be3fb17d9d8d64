/*
 * Gives bounds-checked access to RGBA pixels, hashes them, writes them as PNG, and decodes
 * pictures from a file or from memory. Both decoders read the size from the header and check it
 * against a shared limit before decoding, so an oversized picture is refused before its pixels are
 * allocated. They differ in how they fail: LoadFile throws, while Decode returns false with a
 * reason.
 */
#include "engine/render/Image.h"

#include "engine/render/RenderError.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>

namespace engine {

// Outside the image this reads as transparent black, and SetPixel does nothing.
Color32 Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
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
    // Mixing in the size keeps a 2x8 and a 4x4 image with the same bytes apart.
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

namespace {
int g_maxSide = Image::MAX_SIDE;
} // namespace

int Image::MaxSide() {
    return g_maxSide;
}

void Image::SetMaxSide(int pixels) {
    // Zero and negative limits become 1.
    g_maxSide = pixels > 0 ? pixels : 1;
}

Image Image::LoadFile(const std::string& path) {
    const int limit = MaxSide();
    int w = 0, h = 0, n = 0;
    if (!stbi_info(path.c_str(), &w, &h, &n)) throw RenderError("Could not read the image '" + path + "'.");
    if (w > limit || h > limit)
        throw RenderError("The image '" + path + "' is " + std::to_string(w) + "x" + std::to_string(h) +
                          ", larger than " + std::to_string(limit) + "x" + std::to_string(limit) + ".");
    // The final 4 asks for RGBA whatever the file holds, matching the four bytes per pixel copied
    // below.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw RenderError("Could not read the image '" + path + "'.");
    Image image(w, h);
    std::memcpy(image._pixels.data(), data, image._pixels.size());
    stbi_image_free(data);
    return image;
}

bool Image::Decode(const uint8_t* data, size_t size, Image& out, std::string& whyNot) {
    const int limit = MaxSide();
    int w = 0, h = 0, n = 0;
    // The decoder takes the length as an int, so larger sizes are refused before the cast.
    if (size == 0 || size > size_t(INT32_MAX) || !stbi_info_from_memory(data, int(size), &w, &h, &n)) {
        whyNot = "not a readable image";
        return false;
    }
    if (w <= 0 || h <= 0 || w > limit || h > limit) {
        whyNot = "the image is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                 std::to_string(limit) + "x" + std::to_string(limit);
        return false;
    }
    unsigned char* pixels = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!pixels) {
        whyNot = std::string("the image data is damaged (") + stbi_failure_reason() + ")";
        return false;
    }
    Image image(w, h);
    std::memcpy(image._pixels.data(), pixels, image._pixels.size());
    stbi_image_free(pixels);
    // out is assigned only here, so a failed decode leaves it untouched.
    out = std::move(image);
    return true;
}

} // namespace engine
