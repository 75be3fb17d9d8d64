/*
 * Converts colours to and from hex text and between RGB and HSV. Hex goes through whole bytes, so
 * channels outside [0, 1] are clamped and finer steps are lost. The HSV pair splits the hue circle
 * into six sectors, each with a different order of the channels.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

} // namespace

bool Color::FromHex(std::string_view hex, Color& out) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Each step reads two digits after the '#', so i of 2 fills bytes[1]. The output is written
    // only once all digits have passed.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = HexDigit(hex[i + 1]);
        int lo = HexDigit(hex[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string Color::ToHex() const {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string s = "#";
    for (float channel : {r, g, b, a}) {
        std::uint8_t v = ToByte(channel);
        s += DIGITS[v >> 4];
        s += DIGITS[v & 15];
    }
    return s;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float max = Mathf::Max({rgb.r, rgb.g, rgb.b});
    float min = Mathf::Min({rgb.r, rgb.g, rgb.b});
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; returning 0 also avoids dividing by zero.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (max == rgb.r)
        sixths = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    // Reds with more blue than green come out negative and wrap: (1, 0, 0.5) gives -0.5 sixths,
    // then about 0.917.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The remainder keeps a hue rounded up to 6 in sector 0.
    int sector = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // Hue 0.5 at full saturation and value lands in sector 3 with f of 0, giving (0, 1, 1).
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

} // namespace engine
