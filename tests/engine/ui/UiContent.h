// The UI test screen's content (content/ui) copied into a folder of its own with a build list
// that names only it, so UI tests load it without the game's other content types.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace uitest {

class UiContent {
public:
    static constexpr const char* SCREEN = "ui/TestScreen.scene.json";

    UiContent() {
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("quorvel-ui-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        std::filesystem::copy(std::filesystem::path(QUORVEL_CONTENT_DIR) / "ui", _dir / "ui",
                              std::filesystem::copy_options::recursive);
        std::ofstream(_dir / "build.json") << R"({"scenes": [")" << SCREEN << R"("]})";
    }
    ~UiContent() { std::filesystem::remove_all(_dir); }
    std::string Dir() const { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

} // namespace uitest
