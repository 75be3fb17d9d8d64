// Opens an address in the system's web browser (the privacy policy). Only http and https
// addresses are opened, handed to the desktop's opener as one argument (never through a shell);
// every request is recorded so tests can see it without a browser.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Browser {
public:
    // False (and nothing opened) for an address that is not a plain http(s) URL.
    static bool Open(const std::string& url);
    static bool IsOpenable(const std::string& url);
    // Off by default: tests and headless runs record requests without starting a browser.
    static void SetSystemOpenEnabled(bool enabled);
    static const std::vector<std::string>& Opened();
};

} // namespace engine
