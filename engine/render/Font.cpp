/*
 * Rasterises characters 32 to 255 of a TrueType file into one 1024 by 1024 texture, and measures
 * text from the advances kept beside it. The constructor does all the reading and packing and
 * throws RenderError if a step it checks fails. The metrics it stores are pixels at the baked
 * size, so every measurement scales them by size / _bakedSize. Find and MeasureText then only read
 * that state.
 */
#include "engine/render/Font.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/ContentFiles.h"
#include "engine/render/RenderError.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace engine {

Font::Font(const std::string& path, float bakedSize) : _bakedSize(bakedSize) {
    if (!std::isfinite(bakedSize) || bakedSize < 1.0f || bakedSize > MAX_BAKED_SIZE)
        throw RenderError("Could not bake the font '" + path + "' at size " + std::to_string(bakedSize) +
                          ".");
    // A regular file of bounded size, as for every file content names: a device or a huge file
    // named as a font is refused unread.
    std::vector<unsigned char> ttf;
    try {
        ttf = ContentFiles::Read(path, path);
    } catch (const ContentError&) {
        throw RenderError("Could not read the font '" + path + "'.");
    }
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        throw RenderError("Could not read the font '" + path + "'.");
    float scale = stbtt_ScaleForPixelHeight(&info, bakedSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = float(ascent) * scale;
    _descent = float(descent) * scale;
    // The descent is negative, so subtracting it adds its depth: 1900, -500 and a gap of 100 make
    // 2500 font units before scaling.
    _lineHeight = float(ascent - descent + gap) * scale;

    const int size = 1024;
    std::vector<unsigned char> alpha(size_t(size) * size);
    std::vector<stbtt_packedchar> packed(LAST - FIRST + 1);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, alpha.data(), size, size, 0, 1, nullptr))
        throw RenderError("Could not bake the font '" + path + "'.");
    stbtt_PackSetOversampling(&pack, 1, 1);
    stbtt_PackFontRange(&pack, ttf.data(), 0, bakedSize, int(FIRST), int(packed.size()), packed.data());
    stbtt_PackEnd(&pack);

    // Glyphs stay in code point order, because Find indexes them by cp - FIRST.
    for (const auto& p : packed)
        _glyphs.push_back({float(p.x0), float(p.y0), float(p.x1), float(p.y1), p.xoff, p.yoff, p.xoff2,
                           p.yoff2, p.xadvance});
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.SetPixel(x, y, {255, 255, 255, alpha[size_t(y) * size + x]});
    _atlas = std::make_unique<Texture2D>(std::move(image), "Font " + path);
}

Font::~Font() = default;

Font& Font::Default() {
    static Font font(DEFAULT_PATH);
    return font;
}

const Font::Glyph* Font::Find(uint32_t cp) const {
    // Anything outside the baked range is drawn and measured as '?', entry 63 - 32 = 31.
    if (cp < FIRST || cp > LAST) cp = '?';
    return &_glyphs[cp - FIRST];
}

Vector2 Font::MeasureText(std::string_view utf8, float size) const {
    float scale = size / _bakedSize, x = 0, widest = 0;
    int lines = 1;
    Decode(utf8, [&](uint32_t cp) {
        if (cp == '\n') {
            widest = std::max(widest, x);
            x = 0;
            ++lines;
            return;
        }
        x += Find(cp)->advance * scale;
    });
    // The last line has no newline to close it, so its width is compared here. Empty text still
    // counts as one line high.
    return {std::max(widest, x), LineHeight(size) * float(lines)};
}

} // namespace engine
