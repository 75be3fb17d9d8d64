/*
 * Checks web addresses, keeps a list of the accepted ones and, when switched on, starts the
 * desktop's opener for them. Open first applies IsOpenable, then records the address, and only
 * then looks at the switch, so a recorded address need not have reached a browser. The list and
 * the switch are process-wide and take no lock.
 */
#include "engine/platform/Browser.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

namespace {
bool s_systemOpen = false;
std::vector<std::string>& Requests() {
    static std::vector<std::string> requests;
    return requests;
}
} // namespace

bool Browser::IsOpenable(const std::string& url) {
    const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!http || url.size() > 2048) return false;
    // Unsigned matters: as signed char, UTF-8 bytes from 0x80 up would be negative and fail the <=
    // 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false; // no spaces, no control characters
    return true;
}

bool Browser::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("Refused to open a link that is not an http(s) address: " + url.substr(0, 80));
        return false;
    }
    auto& requests = Requests();
    // At 64 entries the oldest is dropped, so the list stays bounded.
    if (requests.size() >= 64) requests.erase(requests.begin());
    requests.push_back(url);
    if (!s_systemOpen) return true;
    char opener[] = "xdg-open";
    // argv needs writable char pointers, hence a local copy that outlives the spawn call.
    std::string arg = url;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("No system browser to open " + url);
        return false;
    }
    // The opener hands the address on and exits; reap it so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

void Browser::SetSystemOpenEnabled(bool enabled) {
    s_systemOpen = enabled;
}

const std::vector<std::string>& Browser::Opened() {
    return Requests();
}

} // namespace engine
