// A font for UI text, from a TrueType file: a path in the content folder or an absolute one
// (the system's DejaVu fonts). Text without a font uses the engine's default DejaVu Sans.
//
//     {"type": "Font", "fields": {"_file": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>

namespace engine {
class Font;
}

namespace engine::ui {

class FontAsset final : public Asset {
    QUORVEL_REFLECTED
public:
    FontAsset();
    ~FontAsset() override;

    // The loaded font, or the default font when the file could not be read (logged at load).
    const Font& Get() const;

    void OnEnable() override;

private:
    std::string _file;
    float _bakedSize = 48.0f;
    std::unique_ptr<Font> _font;
};

} // namespace engine::ui
