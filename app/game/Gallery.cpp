#include "Gallery.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace Gallery {

const std::vector<GalleryShot>& Shots() {
    static const std::vector<GalleryShot> shots = {
        // The levels, as a player first sees them.
        {"level-1", {"--level", "1", "--frames", "90"}},
        {"level-5", {"--level", "5", "--frames", "90"}},
        {"level-10", {"--level", "10", "--frames", "90"}},
        // The meta screens (debug/MetaScreens.scene.json holds them alone): the shop and the upgrades.
        {"shop",
         {"--scene", "debug/MetaScreens.scene.json", "--frames", "30", "--tap", "Screens/Bar/OpenShop",
          "--tap-frames", "60"}},
        {"upgrades",
         {"--scene", "debug/MetaScreens.scene.json", "--frames", "30", "--tap", "Screens/Bar/OpenUpgrades",
          "--tap-frames", "60"}},
        // Screens with a scene of their own.
        {"rooms", {"--scene", "scenes/Rooms.scene.json", "--frames", "60"}},
        {"gift", {"--scene", "ui/GiftScreen.scene.json", "--frames", "60"}},
        {"level-screens", {"--scene", "screens/LevelScreens.scene.json", "--frames", "60"}},
        {"ui-test-screen", {"--scene", "ui/TestScreen.scene.json", "--frames", "60"}},
        {"widget-gallery", {"--scene", "gallery/Gallery.scene.json", "--frames", "60"}},
    };
    return shots;
}

namespace {

// Runs `self` with `args`, its output into `log`; the exit status, or -1 when it could not start.
int Spawn(const std::string& self, const std::vector<std::string>& args, const std::string& log) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(self.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PrintTail(const std::string& log, std::size_t lines) {
    std::ifstream in(log);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        std::printf("  %s\n", all[i].c_str());
}

} // namespace

int Run(const std::string& self, const std::string& dir, const std::string& contentDir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "game: --gallery: cannot make '%s': %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    char pattern[] = "/tmp/quorvel-gallery-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::fprintf(stderr, "game: --gallery: no temporary folder\n");
        return 1;
    }
    const fs::path scratch = pattern;
    // Pictures need no display and no sound card.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    int failed = 0;
    for (const GalleryShot& shot : Shots()) {
        const std::string picture = (fs::path(dir) / (shot.name + ".png")).string();
        const std::string log = (scratch / (shot.name + ".log")).string();
        std::vector<std::string> args = {
            "--headless",   "--content", contentDir, "--data-dir", (scratch / shot.name).string(),
            "--screenshot", picture};
        args.insert(args.end(), shot.args.begin(), shot.args.end());
        const int status = Spawn(self, args, log);
        if (status == 0 && fs::exists(picture)) {
            std::printf("gallery: %s\n", picture.c_str());
        } else {
            std::printf("gallery: %s FAILED (exit %d)\n", shot.name.c_str(), status);
            PrintTail(log, 5);
            ++failed;
        }
        std::fflush(stdout);
    }
    fs::remove_all(scratch, ec);
    std::printf("gallery: %zu pictures, %d failed\n", Shots().size(), failed);
    return failed ? 1 : 0;
}

} // namespace Gallery
