// Files that content names in a "_file" field (pictures, models, sounds): the path stays inside the
// content folder, the size is bounded, and every problem is a ContentError naming the file, so a
// bad or hostile file never crashes the game or makes it allocate without bound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Asset;

class ContentFiles {
public:
    // Larger files are refused before they are read.
    static constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;

    // "items/Sword.asset.json" for the asset "items/Sword" or one of its children.
    static std::string AssetFile(const Asset& asset);
    // Where `asset`'s "_file" field sits in its file ("/children/2/fields/_file" for a child).
    static std::string FieldPath(const Asset& asset);
    // The full path of a file named by `namedBy`'s "_file" field, below the content folder of the
    // database being loaded. Throws ContentError (naming the asset's file and field) when there is
    // no database, the path leaves the content folder, or there is no such file.
    static std::string Resolve(const std::string& relPath, const Asset& namedBy);
    // Whether `path`, links followed, lies below the folder `dir`.
    static bool Inside(const std::string& dir, const std::string& path);
    // Reads a whole file, at most MAX_FILE_BYTES; `file` names it in errors.
    static std::vector<uint8_t> Read(const std::string& fullPath, const std::string& file);
};

} // namespace engine
