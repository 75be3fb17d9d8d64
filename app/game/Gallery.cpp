#include "Gallery.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace Gallery {

namespace {

// A level a second after the player has accepted the privacy notice and tapped to start.
std::vector<std::string> Level(const char* number) {
    return {"--level",      number,
            "--frames",     "30",
            "--tap",        "LevelScreens/Menus/Privacy/Accept",
            "--tap",        "LevelScreens/Menus/Start",
            "--tap-frames", "60"};
}

} // namespace

const std::vector<GalleryShot>& Shots() {
    static const std::vector<GalleryShot> shots = {
        // The levels, as a player first sees them.
        {"level-1", Level("1")},
        {"level-12", Level("12")},
        {"level-22", Level("22")},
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
        // Screens in their later states. The win screen after the first level (the gift on its way),
        // then after the third (the gift complete): offered, then taken for a video.
        {"win", {"--frames", "150"}, {}, {"--autoplay", "1"}},
        {"gift-offered", {"--frames", "400"}, {}, {"--autoplay", "3"}},
        {"gift-opened",
         {"--frames", "150", "--tap", "LevelScreens/Menus/Win/Gift/Menus/Open/Take", "--tap-frames", "150"},
         {},
         {"--autoplay", "3"}},
        // The revive countdown a second into it (no hero dies at the bot's hands early on).
        {"revive",
         {"--scene", "debug/ReviveScreen.scene.json", "--frames", "30", "--tap", "Controls/OpenRevive"}},
        // The chests screen with three keys, one chest opened.
        {"chests-opened",
         {"--scene", "debug/ChestsScreen.scene.json", "--frames", "90", "--tap",
          "ChestsScreen/Menus/Chests/Content/Chest(Clone)", "--tap-frames", "90"},
         {"keys=3"}},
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

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A first start into `data` leaves the save files; each "key=number" is then written into the
// entry of that key, through the save tool's JSON form. Empty when done, else what went wrong.
std::string Seed(const std::string& self, const std::string& contentDir, const fs::path& data,
                 const std::vector<std::string>& saved) {
    std::map<std::string, int> values;
    for (const std::string& pair : saved) {
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) return "'" + pair + "' is not key=number";
        values[pair.substr(0, eq)] = std::stoi(pair.substr(eq + 1));
    }
    const std::string log = (data.string() + ".seed.log");
    if (Spawn(self, {"--headless", "--content", contentDir, "--data-dir", data.string(), "--frames", "2"},
              log) != 0)
        return "the first start failed";
    const std::string savetool = (fs::path(self).parent_path() / "savetool").string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data / "saves" / "save", ec)) {
        if (entry.path().extension() != ".save") continue;
        const std::string file = entry.path().string(), json = file + ".json";
        if (Spawn(savetool, {"dump", file}, json) != 0) return "no save tool at " + savetool;
        nlohmann::json save = nlohmann::json::parse(ReadAll(json), nullptr, false);
        bool changed = false;
        if (save.is_object() && save["objects"].is_array())
            for (nlohmann::json& object : save["objects"]) {
                nlohmann::json *key = nullptr, *value = nullptr;
                if (object.contains("members") && object["members"].is_array())
                    for (nlohmann::json& member : object["members"]) {
                        if (member.value("name", "") == "key") key = &member;
                        if (member.value("name", "") == "value") value = &member;
                    }
                if (!key || !value || !(*key)["value"].is_string()) continue;
                auto it = values.find((*key)["value"].get<std::string>());
                if (it == values.end()) continue;
                (*value)["value"] = {{"Int32", it->second}};
                values.erase(it);
                changed = true;
            }
        if (!changed) continue;
        std::ofstream(json) << save.dump();
        if (Spawn(savetool, {"encode", json, file}, json + ".log") != 0)
            return "the save tool refused " + json;
    }
    if (!values.empty()) return "no saved entry '" + values.begin()->first + "'";
    return {};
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
    // The system's temporary folder (TMPDIR where set), not always /tmp.
    std::string pattern = (fs::temp_directory_path(ec) / "quorvel-gallery-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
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
        std::string why;
        if (!shot.saved.empty()) why = Seed(self, contentDir, scratch / shot.name, shot.saved);
        if (why.empty() && !shot.played.empty()) {
            // Recorded from its own fresh save folder; the replay starts from another in the same state.
            const std::string recording = (scratch / (shot.name + ".replay.json")).string();
            std::vector<std::string> bot = {"--headless",
                                            "--content",
                                            contentDir,
                                            "--data-dir",
                                            (scratch / (shot.name + "-played")).string(),
                                            "--record",
                                            recording};
            bot.insert(bot.end(), shot.played.begin(), shot.played.end());
            if (Spawn(self, bot, log + ".played") != 0) why = "the recorded run failed";
            args.insert(args.end(), {"--replay", recording});
        }
        args.insert(args.end(), shot.args.begin(), shot.args.end());
        if (!why.empty()) {
            std::printf("gallery: %s FAILED (%s)\n", shot.name.c_str(), why.c_str());
            ++failed;
            continue;
        }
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
