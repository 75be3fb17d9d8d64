/*
 * Decodes, checks and builds UTF-8 text. Validation first scans for high bits and returns early on
 * pure ASCII; otherwise it walks the text, skipping ASCII runs and passing each multi-byte
 * sequence to the decoder, whose zero length marks a malformed one. Nothing here keeps state
 * between calls.
 */
#include "engine/nrbf/Utf8.h"

#include <cstring>

namespace engine::nrbf::utf8 {

std::size_t Decode(const std::uint8_t* data, std::size_t size, char32_t& out) {
    if (size == 0) return 0;
    const std::uint8_t lead = data[0];
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    std::size_t length;
    char32_t cp;
    // The smallest code point that needs this length; anything below it is an overlong form. C0 80
    // has length 2 but decodes to 0, which is under 0x80, so it is refused.
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before any byte past size is read.
    if (size < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((data[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (data[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // Set only on success, so a failed call leaves the caller's variable untouched.
    out = cp;
    return length;
}

namespace {
// True when no byte has its high bit set: the whole text is ASCII.
bool IsAscii(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        std::uint8_t high = 0;
        for (std::size_t i = 0; i < size; ++i)
            high |= data[i];
        return high < 0x80;
    }
    std::uint64_t high = 0;
    std::uint64_t word;
    for (std::size_t pos = 0; pos + 8 <= size; pos += 8) {
        std::memcpy(&word, data + pos, 8);
        high |= word;
    }
    // The last eight bytes, overlapping what the loop read.
    std::memcpy(&word, data + size - 8, 8);
    high |= word;
    return (high & 0x8080808080808080ull) == 0;
}
} // namespace

bool IsValid(std::string_view text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    if (IsAscii(data, text.size())) return true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Save texts are mostly ASCII: eight bytes at a time while no high bit is set.
        while (text.size() - pos >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data + pos, 8);
            if ((word & 0x8080808080808080ull) != 0) break;
            pos += 8;
        }
        // The skip can land exactly on the end. A two-byte character and eight ASCII letters make
        // 10 bytes: pos goes from 2 to 10, and data[10] must not be read.
        if (pos == text.size()) break;
        if (data[pos] < 0x80) {
            ++pos;
            continue;
        }
        char32_t cp;
        const std::size_t length = Decode(data + pos, text.size() - pos, cp);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// Does not check cp: a surrogate would come out as three bytes that Decode refuses, so callers
// filter those first. U+20AC gives E2 82 AC.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace engine::nrbf::utf8
