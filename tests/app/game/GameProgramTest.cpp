// The game program driven as a person or a script would: --dump-scene and --level on headless runs
// of the shipped content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct GameRun {
    int exitCode;
    std::string output;
};

// A headless run with a fresh save folder; `args` are added to the command line.
GameRun Game(const std::string& name, const std::string& args) {
    fs::path dir = fs::temp_directory_path() / ("quorvel-game-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string out = (dir / "out.txt").string();
    std::string command = std::string("'") + GAME_PATH + "' --headless --frames 30 --data-dir '" +
                          (dir / "data").string() + "' " + args + " > '" + out + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return {WEXITSTATUS(status), s.str()};
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path DumpPath(const std::string& name) {
    return fs::temp_directory_path() / ("quorvel-dump-" + std::to_string(::getpid()) + "-" + name + ".json");
}

const json* FindObject(const json& dump, const std::string& path) {
    for (const json& scene : dump["scenes"])
        for (const json& object : scene["objects"])
            if (object["path"] == path) return &object;
    return nullptr;
}

} // namespace

TEST(GameProgram, SceneDumpIsJsonAndTheSameForTheSameRun) {
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
        fs::path dump = DumpPath("same" + std::to_string(i));
        GameRun run = Game("same" + std::to_string(i), "--dump-scene '" + dump.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        texts[i] = ReadFile(dump);
        fs::remove(dump);
    }
    EXPECT_TRUE(texts[0] == texts[1]) << "two identical runs gave different dumps";
    json dump = json::parse(texts[0]); // throws (fails the test) on anything that is not JSON
    ASSERT_TRUE(dump["scenes"].is_array());
    ASSERT_GE(dump["scenes"].size(), 2u);
    size_t objects = 0;
    for (const json& scene : dump["scenes"])
        for (const json& object : scene["objects"]) {
            ++objects;
            for (const char* key : {"path", "active", "layer", "position", "rotation", "components"})
                EXPECT_TRUE(object.contains(key)) << object["path"] << " lacks " << key;
            EXPECT_EQ(object["position"].size(), 3u);
            EXPECT_EQ(object["rotation"].size(), 4u);
            for (const json& c : object["components"])
                EXPECT_TRUE(c.contains("type") && c.contains("enabled")) << object["path"];
        }
    EXPECT_GT(objects, 5u);
    // The level manager, with its references in the content's own form.
    const json* levels = FindObject(dump, "SceneManager/Levels");
    ASSERT_NE(levels, nullptr);
    bool found = false;
    for (const json& c : (*levels)["components"])
        if (c["type"] == "WorldGraphManager") {
            found = true;
            EXPECT_TRUE(c["fields"].dump().find("\"$asset\"") != std::string::npos) << c.dump();
        }
    EXPECT_TRUE(found);
}

TEST(GameProgram, LevelFlagStartsAtThatLevel) {
    fs::path dump = DumpPath("level");
    GameRun run = Game("level", "--level 3 --dump-scene '" + dump.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    json d = json::parse(ReadFile(dump));
    fs::remove(dump);
    EXPECT_EQ(d["activeScene"], "Level3");
    struct Case {
        const char* args;
        const char* message;
    } bad[] = {{"--level 99", "game: --level 99: the world graph has 10 levels"},
               {"--level 0", "game: --level needs a level number from 1"},
               {"--level x", "game: --level needs a level number from 1"},
               {"--dump-scene", "game: --dump-scene needs a file name"}};
    for (const auto& c : bad) {
        GameRun r = Game("bad", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ":\n" << r.output;
    }
}
