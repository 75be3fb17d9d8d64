// The operating system's API level, which gates vibration: haptics need a level above 26.
// Read once, on first use, from the platform's system description ("... API-27 ..." on a phone).
// The desktop has no API level: it reports 0, so vibration is unavailable there, and a phone
// description that cannot be read does the same after an error line, never a crash.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::Runtime {

// The description holds no "-" followed by three characters that read as a number.
class ApiVersionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ApiVersion {
public:
    static constexpr int MIN_API_VERSION_FOR_VIBRATION = 26;

    static int currentApiVersion();
    // currentApiVersion() > 26; 26 itself does not qualify.
    static bool VibrationEnabled() { return VibrationEnabled(currentApiVersion()); }
    static bool VibrationEnabled(int apiVersion) { return apiVersion > MIN_API_VERSION_FOR_VIBRATION; }

    // The three characters after the first "-", read as an integer (surrounding spaces and a
    // sign allowed); throws ApiVersionFormatError otherwise.
    static int Parse(std::string_view description);
};

} // namespace quorvel::Runtime
