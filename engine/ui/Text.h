// A label: a string in a font, size and colour, aligned in its rectangle and wrapped at word
// boundaries to its width (or left to run over), lines that do not fit cut off or left to run
// below. The lines are measured headless, so layout does not need a window.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace engine {
class Font;
}

namespace engine::ui {

class FontAsset;

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text final : public Graphic {
    QUORVEL_REFLECTED
public:
    Text() = default;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    FontAsset* GetFont() const { return _font.Get(); }
    void SetFont(FontAsset* f);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { _verticalOverflow = m; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }

    // The font drawn with: the asset's, else the default.
    const Font& ResolvedFont() const;
    // The lines as wrapped in the current width (byte ranges of the text).
    struct Line {
        size_t begin, end;
        float width;
    };
    const std::vector<Line>& Lines() const;
    // Width of the widest unwrapped line and height of every wrapped line.
    float PreferredWidth() const;
    float PreferredHeight() const;

    const Texture2D* MainTexture() const override;

protected:
    void PopulateMesh(UiMeshWriter& writer, const engine::Rect& rect) const override;

private:
    void Wrap(float width) const;
    float Advance(uint32_t codepoint) const;
    float LineHeight() const;

    std::string _text;
    Ref<FontAsset> _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    float _lineSpacing = 1.0f;

    // Wrapping is cached until the text, the font, the size or the width changes.
    mutable std::vector<Line> _lines;
    mutable float _wrappedWidth = -1.0f;
    mutable bool _dirty = true;
};

} // namespace engine::ui
