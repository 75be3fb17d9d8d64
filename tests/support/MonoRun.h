// Running Mono's compiler and runtime from a test: the save-file interop tests compile a small C#
// program against the record classes and compare what .NET's formatter reads with what was saved.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace savetest {

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command's exit status; what it printed goes to `output`.
inline int RunCommand(const std::string& command, const std::filesystem::path& output) {
    return std::system((command + " > '" + output.string() + "' 2>&1").c_str());
}

// False, with the reason, where mcs or mono is missing (the tests then skip).
inline bool MonoInstalled(std::string& problem) {
    if (std::system("command -v mcs > /dev/null 2>&1 && command -v mono > /dev/null 2>&1") == 0) return true;
    problem = "Mono is not installed (scripts/setup installs mono-mcs and mono-runtime)";
    return false;
}

} // namespace savetest
