/*
 * Loads the font file in OnEnable and hands it out through Get, which serves the default font as
 * long as none is loaded.
 */
#include "engine/ui/FontAsset.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderError.h"

#include <filesystem>

namespace engine::ui {

FontAsset::FontAsset() = default;
// Defined here, where Font is a complete type, because the unique_ptr must be able to delete it.
FontAsset::~FontAsset() = default;

const Font& FontAsset::Get() const {
    return _font ? *_font : Font::Default();
}

void FontAsset::OnEnable() {
    if (_font || _file.empty()) return;
    std::filesystem::path path(_file);
    if (path.is_relative())
        if (AssetDatabase* db = AssetDatabase::Current())
            path = std::filesystem::path(db->ContentDir()) / path;
    try {
        // If this throws, `_font` stays null, so a later OnEnable tries again.
        _font = std::make_unique<Font>(path.string(), _bakedSize);
    } catch (const RenderError& e) {
        Log::Error("Font " + Path() + ": " + e.what(), this);
    }
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::FontAsset, "Font") {
    type.Base<engine::Asset>()
        .Field<&engine::ui::FontAsset::_file>("_file")
        .Field<&engine::ui::FontAsset::_bakedSize>("_bakedSize");
}
