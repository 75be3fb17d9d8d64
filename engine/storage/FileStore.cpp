/*
 * Reads and writes whole files and manages folders, reporting failed writes, copies, moves and
 * folder changes as FileError. A save goes to a hidden temporary file named after the target and
 * this process's id, and a rename then puts it in place. RemoveStaleTemporaries reads that id back
 * from the name to tell whether the writer still lives, so the naming and the parsing must change
 * together. Callers reach the store through Current, which Replace can redirect.
 */
#include "engine/storage/FileStore.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

FileStore* g_store = nullptr;

constexpr const char* TEMP_MARK = ".tmp-";

// The writer's process id of a temporary file name ".<name>.tmp-<pid>", or 0.
long TemporaryOwner(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const size_t mark = name.rfind(TEMP_MARK);
    // ".save.json.tmp-1234" gives 1234. The last mark counts, and one at position 0 is refused
    // because no target name stands before it.
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark == 0) return 0;
    const std::string digits = name.substr(mark + std::strlen(TEMP_MARK));
    // Nine digits at most keep std::stol within range even where long has 32 bits.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stol(digits);
}

// Reads errno, so call it before anything else can overwrite it.
std::string Errno(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
    size_t done = 0;
    // write may take fewer bytes than asked: if 4 of 10 go through, the next round starts at byte
    // 4. A call interrupted by a signal is repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, Errno("cannot write"));
        }
        done += static_cast<size_t>(n);
    }
}

// Makes a rename inside `folder` durable.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is passed over: the rename has already happened and only its
    // durability is in question.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void FileStore::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    std::string temp =
        (folder / ("." + target.filename().string() + TEMP_MARK + std::to_string(::getpid()))).string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError(path, Errno("cannot create"));
    try {
        WriteAll(fd, bytes, path);
        // The data must reach the disk before the rename; otherwise a power cut could leave the
        // new name on an incomplete file.
        if (::fsync(fd) != 0) throw FileError(path, Errno("cannot flush"));
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw FileError(path, Errno("cannot close"));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw FileError(path, Errno("cannot replace"));
    }
    SyncFolder(folder.empty() ? fs::path(".") : folder);
}

std::vector<std::uint8_t> FileStore::ReadAll(const std::string& path, std::size_t maxBytes) {
    // Opened at the end, so the position gives the size and the limit is checked before memory is
    // taken for the content.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw FileError(path, "cannot open");
    const std::streamoff size = in.tellg();
    if (size < 0) throw FileError(path, "cannot read");
    if (static_cast<std::uintmax_t>(size) > maxBytes) {
        throw FileTooLarge(path, "the file is " + std::to_string(size) + " bytes, more than the " +
                                     std::to_string(maxBytes) + " a read allows");
    }
    in.seekg(0);
    // What the file held when it was measured: one that grows meanwhile is read as it was.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.bad() || in.gcount() != size) throw FileError(path, "cannot read");
    return bytes;
}

bool FileStore::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileStore::FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void FileStore::CreateFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // An error is forgiven when the folder is there after all, for instance because another
    // process made it first.
    if (ec && !fs::is_directory(path)) throw FileError(path, "cannot create folder (" + ec.message() + ")");
}

void FileStore::DeleteFolder(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) throw FileError(path, "cannot delete folder (" + ec.message() + ")");
}

std::vector<std::string> FileStore::ListFiles(const std::string& path, bool recursive) {
    std::vector<std::string> out;
    // A missing folder sets ec and yields no entries, so the result is an empty list, not an
    // error.
    std::error_code ec;
    if (recursive) {
        for (auto& e : fs::recursive_directory_iterator(path, ec))
            if (e.is_regular_file()) out.push_back(e.path().string());
    } else {
        for (auto& e : fs::directory_iterator(path, ec))
            if (e.is_regular_file()) out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void FileStore::CopyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec)
        throw FileError(to, "cannot copy (" + ec.message() + ")");
}

void FileStore::Move(const std::string& from, const std::string& to) {
    std::error_code ec;
    // Unlike CopyFile, this replaces a file already at `to`.
    fs::rename(from, to, ec);
    if (ec) throw FileError(from, "cannot move (" + ec.message() + ")");
}

bool FileStore::IsTemporary(const std::string& path) {
    return TemporaryOwner(path) > 0;
}

void FileStore::RemoveStaleTemporaries(const std::string& folder) {
    for (const std::string& file : ListFiles(folder, true)) {
        const long owner = TemporaryOwner(file);
        if (owner <= 0) continue;
        // Signal 0 only tests that the process exists; EPERM means it does but belongs to another
        // user. This process's own id counts as stale, so call this while the process has no write
        // in progress.
        const bool alive =
            owner != ::getpid() && (::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM);
        if (alive) continue;
        std::error_code ec;
        fs::remove(file, ec); // one that cannot go now goes at the next start
    }
}

FileStore& FileStore::Current() {
    static FileStore standard;
    return g_store ? *g_store : standard;
}

// Null brings back the standard store. The pointer is not owned, so the store must outlive its
// use.
FileStore* FileStore::Replace(FileStore* store) {
    FileStore* old = g_store;
    g_store = store;
    return old;
}

} // namespace engine
