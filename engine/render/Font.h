// A TrueType font baked once into a texture atlas (Latin-1 range) at a fixed pixel size and
// scaled when drawn; text can be measured headless. The default is DejaVu Sans from the system's
// font package.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Glyphs are baked into one 1024-pixel atlas; past this size they no longer fit it.
    static constexpr float MAX_BAKED_SIZE = 256.0f;

    struct Glyph {
        float x0, y0, x1, y1;           // atlas pixels, y down
        float xoff, yoff, xoff2, yoff2; // from the pen position at the baked size, y down
        float advance;
    };

    // Throws RenderError when the file is missing or not a font.
    explicit Font(const std::string& path, float bakedSize = 48.0f);
    ~Font();
    static Font& Default();

    float BakedSize() const { return _bakedSize; }
    float Ascent(float size) const { return _ascent * size / _bakedSize; }
    float Descent(float size) const { return _descent * size / _bakedSize; } // negative
    float LineHeight(float size) const { return _lineHeight * size / _bakedSize; }
    // Width of the widest line and height of all lines at `size` pixels.
    Vector2 MeasureText(std::string_view utf8, float size) const;
    const Glyph* Find(uint32_t codepoint) const;
    const Texture2D& Atlas() const { return *_atlas; }

    // Calls `fn` with each code point; malformed bytes read as U+FFFD.
    template <typename F> static void Decode(std::string_view s, F&& fn) {
        for (size_t i = 0; i < s.size();) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
            if (extra < 0 || i + size_t(extra) >= s.size()) {
                fn(uint32_t(0xFFFD));
                ++i;
                continue;
            }
            uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
            bool ok = true;
            for (int k = 1; k <= extra; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
                ok = ok && (cc >> 6) == 2;
                cp = (cp << 6) | (cc & 0x3Fu);
            }
            fn(ok ? cp : uint32_t(0xFFFD));
            i += ok ? size_t(extra) + 1 : 1;
        }
    }

private:
    static constexpr uint32_t FIRST = 32, LAST = 255;
    float _bakedSize;
    float _ascent = 0, _descent = 0, _lineHeight = 0;
    std::vector<Glyph> _glyphs;
    std::unique_ptr<Texture2D> _atlas;
};

} // namespace engine
