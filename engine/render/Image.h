// An RGBA8 picture in memory, rows top to bottom: a screenshot, or pixels on their way to a texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height * 4) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _pixels.empty(); }
    // (0, 0) is the top-left pixel.
    Color32 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    std::vector<uint8_t>& Bytes() { return _pixels; }
    const std::vector<uint8_t>& Bytes() const { return _pixels; }

    // 64-bit FNV-1a over size and pixels: a short fingerprint to pin a picture in a test.
    uint64_t Hash() const;
    // Throws RenderError when the file cannot be written.
    void WritePng(const std::string& path) const;
    // Throws RenderError when the file is missing, not an image, or larger than MaxSide().
    static Image LoadFile(const std::string& path);
    // Decodes a PNG (or anything stb_image reads) held in memory. The header is read first, so a
    // picture larger than MaxSide() on either side is refused before any pixel is decoded. On
    // failure `out` is left alone and `whyNot` says what is wrong.
    static bool Decode(const uint8_t* data, size_t size, Image& out, std::string& whyNot);

    // Content pictures are at most this many pixels on a side, unless the limit is set otherwise.
    static constexpr int MAX_SIDE = 4096;
    static int MaxSide();
    static void SetMaxSide(int pixels);

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace engine
