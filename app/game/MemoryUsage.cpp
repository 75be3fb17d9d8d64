/*
 * Gathers the kernel's figures from the text of /proc/self/status and the heap figure from the
 * allocator, and prints them at chosen levels of a bot run. Text parsing is kept apart from file
 * reading, so it works on any status text. A failed read leaves zeroes and prints nothing.
 */
#include "MemoryUsage.h"

#include <charconv>
#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// The sanitizer runtime's count; not every compiler ships the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The number of kilobytes on a "Key:   1234 kB" line, or false.
bool Field(std::string_view status, std::string_view key, uint64_t& out) {
    for (size_t at = 0; at < status.size();) {
        size_t end = status.find('\n', at);
        if (end == std::string_view::npos) end = status.size();
        std::string_view line = status.substr(at, end - at);
        at = end + 1;
        // The length test keeps `line[key.size()]` in range, and the colon test stops a key from
        // matching a longer name that begins with it.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
            continue;
        line.remove_prefix(key.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        uint64_t value = 0;
        auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error != std::errc() || rest == line.data()) return false;
        std::string_view unit(rest, line.data() + line.size() - rest);
        // The unit must match exactly, since the value is stored as kilobytes without conversion.
        if (unit != " kB") return false;
        out = value;
        return true;
    }
    return false;
}

} // namespace

// Reads into a local first, so one missing figure gives all zeroes and not a half-filled result.
bool MemoryUsage::Parse(std::string_view status, MemoryUsage& out) {
    MemoryUsage read;
    const bool ok = Field(status, "VmHWM", read.peakKb) && Field(status, "VmRSS", read.currentKb);
    out = ok ? read : MemoryUsage{};
    return ok;
}

uint64_t MemoryUsage::HeapInUseKb() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes() / 1024;
#else
    // Small blocks plus the large ones the allocator maps on their own.
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1024;
#endif
}

bool MemoryUsage::Read(MemoryUsage& out) {
    std::ifstream in("/proc/self/status");
    std::stringstream text;
    text << in.rdbuf();
    // A file that did not open gives an empty text, which fails here. Parse overwrites the whole
    // struct, so the heap figure has to be set after it.
    if (!Parse(text.str(), out)) return false;
    out.heapKb = HeapInUseKb();
    return true;
}

void MemoryUsage::PrintAtLevel(int played, int total) {
    // With a total of 45 this prints at 20, 40 and 45; with a total of 8, just at 8.
    if (played != total && (played < 20 || played % 20 != 0)) return;
    MemoryUsage usage;
    if (!Read(usage)) return;
    std::printf("autoplay: memory at level %d: peak RSS %llu kB, RSS %llu kB, heap %llu kB\n", played,
                static_cast<unsigned long long>(usage.peakKb),
                static_cast<unsigned long long>(usage.currentKb),
                static_cast<unsigned long long>(usage.heapKb));
    std::fflush(stdout);
}
