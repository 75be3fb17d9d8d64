/*
 * Breaks a string into lines, measures them and writes one textured rectangle per visible glyph.
 * Lines returns a cached list and calls Wrap only when a setter has marked it dirty or the
 * wrapping width has changed. PopulateMesh places those lines by the alignment, and
 * PreferredHeight counts them. Measuring and drawing both take glyphs from ResolvedFont and scale
 * them from the baked size to _fontSize, so the widths agree with what is drawn.
 */
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void Text::SetFont(FontAsset* f) {
    _font = f;
    _dirty = true;
}

void Text::SetFontSize(int size) {
    // A negative size becomes 0, at which PopulateMesh draws nothing.
    _fontSize = std::max(0, size);
    _dirty = true;
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    _horizontalOverflow = m;
    _dirty = true;
}

const Font& Text::ResolvedFont() const {
    FontAsset* asset = _font.Get();
    return asset ? asset->Get() : Font::Default();
}

const Texture2D* Text::MainTexture() const {
    // Must be the atlas of the font PopulateMesh uses, as the glyph texture coordinates refer to
    // it.
    return &ResolvedFont().Atlas();
}

float Text::Advance(uint32_t codepoint) const {
    const Font& font = ResolvedFont();
    const Font::Glyph* g = font.Find(codepoint);
    // An advance of 16 in a font baked at 32 gives 7 at size 14. A missing glyph counts as 0, just
    // as PopulateMesh skips it without moving on.
    return g ? g->advance * static_cast<float>(_fontSize) / font.BakedSize() : 0.0f;
}

float Text::LineHeight() const {
    // Wrap does not use the line spacing, so changing it needs no new wrapping.
    return ResolvedFont().LineHeight(static_cast<float>(_fontSize)) * _lineSpacing;
}

const std::vector<Text::Line>& Text::Lines() const {
    // A width of -1 stands for no limit: Wrap then breaks only at newlines.
    float width = _horizontalOverflow == HorizontalWrapMode::Wrap ? Rect().GetRect().width : -1.0f;
    if (_dirty || width != _wrappedWidth) Wrap(width);
    return _lines;
}

void Text::Wrap(float width) const {
    _lines.clear();
    _wrappedWidth = width;
    _dirty = false;
    const float space = Advance(' ');
    size_t paragraph = 0;
    // The <= lets an empty text give one empty line, and a text ending in a newline give an empty
    // last line.
    while (paragraph <= _text.size()) {
        size_t paragraphEnd = _text.find('\n', paragraph);
        if (paragraphEnd == std::string::npos) paragraphEnd = _text.size();
        // Words go on the line while they fit; a word wider than the line gets a line of its own.
        Line line{paragraph, paragraph, 0.0f};
        size_t i = paragraph;
        while (i < paragraphEnd) {
            size_t wordEnd = _text.find(' ', i);
            if (wordEnd == std::string::npos || wordEnd > paragraphEnd) wordEnd = paragraphEnd;
            float wordWidth = 0.0f;
            Font::Decode(std::string_view(_text).substr(i, wordEnd - i),
                         [&](uint32_t cp) { wordWidth += Advance(cp); });
            bool empty = line.end == line.begin;
            float needed = empty ? wordWidth : line.width + space + wordWidth;
            // The small tolerance keeps rounding from pushing out a word that just fits. At width
            // 100, a line of 60, a space of 5 and a word of 40 need 105, so the word starts a new
            // line.
            if (!empty && width >= 0.0f && needed > width + 0.001f) {
                _lines.push_back(line);
                // The new line begins at the word itself, so the spaces at the break belong to
                // neither line.
                line = {i, wordEnd, wordWidth};
            } else {
                line.end = wordEnd;
                line.width = needed;
            }
            i = wordEnd;
            while (i < paragraphEnd && _text[i] == ' ')
                ++i;
        }
        _lines.push_back(line);
        paragraph = paragraphEnd + 1;
    }
}

float Text::PreferredWidth() const {
    float widest = 0.0f, x = 0.0f;
    // Walks the whole text instead of using Lines, so the result does not depend on the current
    // width.
    Font::Decode(_text, [&](uint32_t cp) {
        if (cp == '\n')
            widest = std::max(widest, x), x = 0.0f;
        else
            x += Advance(cp);
    });
    return std::max(widest, x);
}

float Text::PreferredHeight() const {
    // Depends on the wrapping, so the width of the rectangle must be settled first.
    return static_cast<float>(Lines().size()) * LineHeight();
}

void Text::PopulateMesh(UiMeshWriter& writer, const engine::Rect& rect) const {
    if (_text.empty() || _fontSize <= 0) return;
    const Font& font = ResolvedFont();
    const auto& lines = Lines();
    const float size = static_cast<float>(_fontSize), scale = size / font.BakedSize();
    const float lineHeight = LineHeight();
    const Texture2D& atlas = font.Atlas();
    const float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
    Vector2 align = AnchorFractions(_alignment);
    float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    // The spare height is shared out by the alignment: a block of 40 in a height of 100, aligned
    // to the middle, starts 30 below the top.
    float top = rect.YMax() - (rect.height - blockHeight) * align.y;
    const Color color = GetColor();
    for (size_t n = 0; n < lines.size(); ++n) {
        float lineTop = top - static_cast<float>(n) * lineHeight;
        // Drops a line whose bottom falls more than half a unit below the rectangle, and those
        // after it. The first line is drawn even if it does not fit.
        if (_verticalOverflow == VerticalWrapMode::Truncate && lineTop - lineHeight < rect.YMin() - 0.5f &&
            n > 0)
            break;
        const Line& line = lines[n];
        float x = rect.XMin() + (rect.width - line.width) * align.x;
        float baseline = lineTop - font.Ascent(size);
        Font::Decode(std::string_view(_text).substr(line.begin, line.end - line.begin), [&](uint32_t cp) {
            const Font::Glyph* g = font.Find(cp);
            if (!g) return;
            // A glyph without width in the atlas gets no rectangle but still advances x. Glyph
            // offsets grow downwards, so they are subtracted from the baseline, and v is flipped:
            // row 64 of a 256-high atlas becomes 0.75.
            if (g->x1 > g->x0)
                writer.AddRect(
                    engine::Rect::MinMaxRect(x + g->xoff * scale, baseline - g->yoff2 * scale,
                                             x + g->xoff2 * scale, baseline - g->yoff * scale),
                    engine::Rect::MinMaxRect(g->x0 / aw, 1.0f - g->y1 / ah, g->x1 / aw, 1.0f - g->y0 / ah),
                    color);
            x += g->advance * scale;
        });
    }
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::HorizontalWrapMode, {{"Wrap", 0}, {"Overflow", 1}});
QUORVEL_ENUM(engine::ui::VerticalWrapMode, {{"Truncate", 0}, {"Overflow", 1}});

// The cached lines are not listed: they are derived, and _dirty starts true, so the first call to
// Lines builds them.
QUORVEL_TYPE_NAMED(engine::ui::Text, "Text") {
    type.Base<engine::ui::Graphic>()
        .Field<&engine::ui::Text::_text>("_text")
        .Field<&engine::ui::Text::_font>("_font")
        .Field<&engine::ui::Text::_fontSize>("_fontSize")
        .Field<&engine::ui::Text::_alignment>("_alignment")
        .Field<&engine::ui::Text::_horizontalOverflow>("_horizontalOverflow")
        .Field<&engine::ui::Text::_verticalOverflow>("_verticalOverflow")
        .Field<&engine::ui::Text::_lineSpacing>("_lineSpacing")
        .Method<&engine::ui::Text::SetText>("SetText");
}
