// The file layer under the save system: whole-file reads, durable writes that never leave a
// half-written file behind, and folder handling. A platform service (the only file-system calls of
// the save path live here); tests install their own FileStore to inject failures.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class FileError : public std::runtime_error {
public:
    FileError(const std::string& path, const std::string& what)
        : std::runtime_error(what + ": " + path), _path(path) {}
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// A file longer than a read allows: refused before anything is read.
class FileTooLarge : public FileError {
public:
    using FileError::FileError;
};

class FileStore {
public:
    virtual ~FileStore() = default;

    // Writes to a temporary file in the same folder, flushes it to the disk and renames it over
    // `path`, so a reader finds either the old content or the new, never a truncated file.
    virtual void WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
    // The whole file, when it is at most `maxBytes` long (else FileTooLarge, nothing read).
    virtual std::vector<std::uint8_t> ReadAll(const std::string& path, std::size_t maxBytes);
    virtual bool FileExists(const std::string& path);
    virtual bool FolderExists(const std::string& path);
    // Creates the folder and any missing parents.
    virtual void CreateFolder(const std::string& path);
    virtual void DeleteFolder(const std::string& path);
    // Files directly inside `path` (not in sub-folders), or below it at any depth; full paths, sorted.
    virtual std::vector<std::string> ListFiles(const std::string& path, bool recursive = false);
    // Fails if `to` exists.
    virtual void CopyFile(const std::string& from, const std::string& to);
    virtual void Move(const std::string& from, const std::string& to);

    // Whether `path` names a temporary file of WriteAtomically.
    static bool IsTemporary(const std::string& path);
    // Removes, below `folder`, the temporary files whose writing process is gone (a crash mid-write
    // leaves them); those of a live process are still being written.
    void RemoveStaleTemporaries(const std::string& folder);

    // The store the game uses; tests may swap in another and must put the old one back.
    static FileStore& Current();
    static FileStore* Replace(FileStore* store);
};

} // namespace engine
