/*
 * Turns the platform's system description into an API level through a small strict number reader,
 * and keeps the result for the program. Only Android's description is parsed; other platforms give
 * 0, and a description that does not parse is logged and also becomes 0, so callers of
 * currentApiVersion() see no ApiVersionFormatError.
 */
#include "foundation/input/ApiVersion.h"

#include "engine/core/Log.h"
#include "engine/platform/SystemInfo.h"

#include <cctype>

namespace quorvel::Runtime {
namespace {

// Reads an integer the way the platform's number parser does: optional spaces, an optional sign,
// digits, optional spaces, and nothing else.
bool ReadInteger(std::string_view text, int& out) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = 0;
    int value = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Parse passes three characters, so the value stays at or below 999 and cannot overflow.
        value = value * 10 + (text[i++] - '0');
        ++digits;
    }
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (digits == 0 || i != n) return false;
    out = negative ? -value : value;
    return true;
}

int ReadCurrent() {
    if (engine::SystemInfo::Platform() != engine::PlatformKind::Android) return 0;
    try {
        return ApiVersion::Parse(engine::SystemInfo::OperatingSystem());
    } catch (const ApiVersionFormatError& e) {
        engine::Log::Error(e.what());
        return 0;
    }
}

} // namespace

int ApiVersion::Parse(std::string_view description) {
    const size_t dash = description.find('-');
    int value = 0;
    // The length is tested before the cut because substr shortens silently: "API-27" has two
    // characters after the dash and throws, "API-27 " gives 27.
    if (dash == std::string_view::npos || description.size() - dash - 1 < 3 ||
        !ReadInteger(description.substr(dash + 1, 3), value))
        throw ApiVersionFormatError("Cannot read the API level from \"" + std::string(description) + "\"");
    return value;
}

int ApiVersion::currentApiVersion() {
    // The static's initialiser runs once, so the platform is read and the log line written only on
    // the first call.
    static const int version = [] {
        int v = ReadCurrent();
        engine::Log::Info("API: " + std::to_string(v));
        return v;
    }();
    return version;
}

} // namespace quorvel::Runtime
