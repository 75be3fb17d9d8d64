/*
 * Finds and reads the side files that assets name. Resolve checks a path twice, first as text and
 * then through Inside with links followed, and returns a full path that Read can load. AssetFile
 * and FieldPath supply the file and field that Resolve's errors point to.
 */
#include "engine/assets/ContentFiles.h"

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"

#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

std::string ContentFiles::AssetFile(const Asset& asset) {
    const Asset* top = &asset;
    while (top->Parent())
        top = top->Parent();
    // An asset with no content address is named by its plain name instead, so a message still has
    // something to show.
    return top->Path().empty() ? top->Name() : top->Path() + ".asset.json";
}

std::string ContentFiles::FieldPath(const Asset& asset) {
    if (const Asset* parent = asset.Parent()) {
        const auto& siblings = parent->Children();
        // The index in Children matches the position in the file because children are added in
        // file order.
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == &asset) return "/children/" + std::to_string(i) + "/fields/_file";
    }
    return "/fields/_file";
}

std::string ContentFiles::Resolve(const std::string& relPath, const Asset& namedBy) {
    AssetDatabase* db = AssetDatabase::Current();
    if (!db)
        throw ContentError(AssetFile(namedBy), FieldPath(namedBy),
                           "no content folder is loaded to read it from");
    fs::path p(relPath);
    // Joining an absolute path with / would discard the content folder. Any ".." part is refused
    // too, even in "a/../b", which would stay inside.
    bool escapes = p.is_absolute() || p.has_root_name() || p.empty();
    for (const auto& part : p)
        escapes = escapes || part == "..";
    if (escapes)
        throw ContentError(AssetFile(namedBy), FieldPath(namedBy),
                           "'" + relPath + "' is not a path inside the content folder");
    std::string full = (fs::path(db->ContentDir()) / p).string();
    std::error_code ec;
    if (!Inside(db->ContentDir(), full))
        throw ContentError(AssetFile(namedBy), FieldPath(namedBy),
                           "'" + relPath + "' leads outside the content folder");
    if (!fs::is_regular_file(full, ec))
        throw ContentError(AssetFile(namedBy), FieldPath(namedBy), "no file '" + relPath + "'");
    return full;
}

bool ContentFiles::Inside(const std::string& dir, const std::string& path) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(dir), ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    fs::path rel = p.lexically_relative(base);
    // From /c, the path /c/a/b gives "a/b" and passes, while /d gives "../d" and fails. An empty
    // result means that no relative path exists.
    return !rel.empty() && *rel.begin() != "..";
}

std::vector<uint8_t> ContentFiles::Read(const std::string& fullPath, const std::string& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fullPath, ec)) throw ContentError(file, "", "the file does not exist");
    uintmax_t size = fs::file_size(fullPath, ec);
    if (ec) throw ContentError(file, "", "the file cannot be read");
    // Tested before the buffer is allocated; the limit is 64 * 1048576 = 67108864 bytes.
    if (size > MAX_FILE_BYTES)
        throw ContentError(file, "",
                           "the file is " + std::to_string(size) + " bytes, more than the " +
                               std::to_string(MAX_FILE_BYTES) + " a content file may hold");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(fullPath, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        throw ContentError(file, "", "the file cannot be read");
    return bytes;
}

} // namespace engine
