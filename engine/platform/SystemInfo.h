// What the device says about itself. The operating-system description reads like
// "Android OS 8.0.0 / API-26 (...)" on a phone and "Linux 6.1.0-13-amd64" on the desktop.
#pragma once

#include <string>

namespace engine {

enum class PlatformKind { Desktop, Android };

class SystemInfo {
public:
    static PlatformKind Platform();
    static const std::string& OperatingSystem();
};

} // namespace engine
