// A .NET decimal: a 96-bit magnitude, a sign and a power-of-ten scale (0 to 28). The stream
// carries it as invariant-culture text, and trailing zeros of the scale count ("2.50").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf {

struct DecimalNumber {
    std::uint32_t lo = 0;
    std::uint32_t mid = 0;
    std::uint32_t hi = 0;
    std::uint8_t scale = 0;
    bool negative = false;

    static constexpr std::uint8_t MAX_SCALE = 28;

    // Accepts the text the formatter writes: an optional '-', digits, optionally '.' and digits.
    static bool TryParse(std::string_view text, DecimalNumber& out);
    std::string ToString() const;
    bool IsZero() const { return lo == 0 && mid == 0 && hi == 0; }

    friend bool operator==(const DecimalNumber&, const DecimalNumber&) = default;
};

} // namespace engine::nrbf
