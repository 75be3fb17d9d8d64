/*
 * Converts decimal numbers between text and a 96-bit integer with a scale. Parsing feeds integer
 * and fraction digits into the same three words, lowest first, and records how many followed the
 * point; formatting peels digits off those words and puts the point back. Trailing zeros thus
 * survive: "2.50" is 250 with scale 2.
 */
#include "engine/nrbf/DecimalNumber.h"

#include <algorithm>

namespace engine::nrbf {

namespace {

// Multiplies the 96-bit magnitude by 10 and adds a digit; false when it no longer fits.
bool MulAdd(std::uint32_t (&words)[3], std::uint32_t digit) {
    std::uint64_t carry = digit;
    for (std::uint32_t& word : words) {
        // Even the largest word times 10 plus the carry fits 64 bits; the upper half moves to the
        // next word.
        const std::uint64_t product = static_cast<std::uint64_t>(word) * 10 + carry;
        word = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    return carry == 0;
}

// Divides in place from the high word down and returns the lowest decimal digit.
std::uint32_t DivMod10(std::uint32_t (&words)[3]) {
    std::uint64_t remainder = 0;
    for (int i = 2; i >= 0; --i) {
        // The remainder is below 10, so each quotient fits back into 32 bits.
        const std::uint64_t current = (remainder << 32) | words[i];
        words[i] = static_cast<std::uint32_t>(current / 10);
        remainder = current % 10;
    }
    return static_cast<std::uint32_t>(remainder);
}

} // namespace

bool DecimalNumber::TryParse(std::string_view text, DecimalNumber& out) {
    DecimalNumber result;
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        result.negative = true;
        ++pos;
    }
    std::uint32_t words[3] = {0, 0, 0};
    std::size_t integerDigits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (!MulAdd(words, static_cast<std::uint32_t>(text[pos] - '0'))) return false;
        ++integerDigits;
        ++pos;
    }
    if (integerDigits == 0) return false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::size_t fractionDigits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (!MulAdd(words, static_cast<std::uint32_t>(text[pos] - '0'))) return false;
            ++fractionDigits;
            ++pos;
        }
        if (fractionDigits == 0 || fractionDigits > MAX_SCALE) return false;
        result.scale = static_cast<std::uint8_t>(fractionDigits);
    }
    if (pos != text.size()) return false;
    result.lo = words[0];
    result.mid = words[1];
    result.hi = words[2];
    // The formatter never writes a negative zero; keep one spelling of zero.
    if (result.IsZero()) result.negative = false;
    // Assigned last, so a failed parse leaves out untouched.
    out = result;
    return true;
}

std::string DecimalNumber::ToString() const {
    std::uint32_t words[3] = {lo, mid, hi};
    std::string digits;
    // Runs at least once, so zero still yields a digit.
    do {
        digits.push_back(static_cast<char>('0' + DivMod10(words)));
    } while (words[0] != 0 || words[1] != 0 || words[2] != 0);
    // Digits are still reversed, so these become leading zeros: 5 with scale 2 grows to "500",
    // turns into "005" and ends as "0.05".
    while (digits.size() <= scale)
        digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (scale > 0) digits.insert(digits.end() - scale, '.');
    if (negative && !IsZero()) digits.insert(digits.begin(), '-');
    return digits;
}

} // namespace engine::nrbf
