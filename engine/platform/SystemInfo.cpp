/*
 * Reports the platform chosen at compile time and a description of the operating system asked for
 * at run time.
 */
#include "engine/platform/SystemInfo.h"

#if defined(__ANDROID__)
#include <android/api-level.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

#include <string>

namespace engine {

PlatformKind SystemInfo::Platform() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#else
    return PlatformKind::Desktop;
#endif
}

const std::string& SystemInfo::OperatingSystem() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid and the system is asked once.
    static const std::string description = [] {
#if defined(__ANDROID__)
        // The phone's description names the API level the way the vibration check reads it.
        return "Android OS / API-" + std::to_string(android_get_device_api_level()) + " (Android)";
#elif defined(__unix__) || defined(__APPLE__)
        utsname info{};
        if (uname(&info) == 0) return std::string(info.sysname) + " " + info.release;
#endif
        // Reached when `uname` fails or the platform has neither branch above.
        return std::string("Unknown");
    }();
    return description;
}

} // namespace engine
