/*
 * Joins a listener's entries to their events while it is enabled, and compares entry labels with
 * event names. Derived classes supply the entries through Callbacks(), which is asked again on
 * each enable and disable. Label comparison decodes UTF-8 one character at a time, upper-cases
 * both sides and stops at the first difference.
 */
#include "foundation/events/EventListenerBase.h"

#include "engine/core/Reflection.h"

namespace quorvel::Runtime {

void EventListenerBase::OnEnable() {
    for (IEventBindable* entry : Callbacks())
        entry->Bind();
}

void EventListenerBase::OnDisable() {
    for (IEventBindable* entry : Callbacks())
        entry->Unbind();
}

namespace {

// Next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The high bits of the first byte give the sequence length: 0xD0 >> 5 is 6, so two bytes. A
    // continuation byte in first place gives 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // ASCII, a stray continuation byte and a sequence cut off by the end of the text all consume
    // one byte, so the caller's loop always advances.
    if (length <= 1 || i + length > text.size()) {
        ++i;
        return lead;
    }
    // Drops the length bits: for two bytes the mask is 0x1F. D0 B6 gives 0x10, then (0x10 << 6) |
    // 0x36 = 0x436.
    char32_t cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        // Only the first byte is consumed here, so the byte that broke the sequence is decoded
        // afresh next time.
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

// Simple upper-case mapping of the scripts labels are written in (Latin, Greek, Cyrillic).
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xB5) return c;
    // 0xF7 is the division sign, which sits among the lower-case letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Capitals are even in these ranges, so clearing the low bit turns 0x101 into 0x100.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
    // Here capitals are odd, so 0x13A becomes 0x139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    // Final sigma shares its capital with ordinary sigma, so the two match.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

} // namespace

// Ordinal, ignoring case: character by character after upper-casing each, no culture rules.
bool EventListenerBase::LabelMatches(std::string_view label, std::string_view eventName) {
    // Each index moves by the byte length of its own character, so the two need not stay equal.
    size_t i = 0, j = 0;
    while (i < label.size() && j < eventName.size())
        if (Upper(NextCodePoint(label, i)) != Upper(NextCodePoint(eventName, j))) return false;
    // Both texts must be used up: "Win" does not match "Winner", while two empty texts match.
    return i == label.size() && j == eventName.size();
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::EventListenerBase, "EventListenerBase") {
    type.Base<engine::Behaviour>();
}
