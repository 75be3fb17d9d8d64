// The game program driven as a person or a script would: --dump-scene and --level on headless runs
// of the shipped content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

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
    // The HUD counts the level being played, not the saved progress (none here) plus one.
    const json* number = FindObject(d, "LevelScreens/Hud/LevelBar/Level");
    ASSERT_NE(number, nullptr);
    EXPECT_NE(number->dump().find("\"_text\":\"Level 3\""), std::string::npos) << number->dump();
    // Nobody has looked into the shop yet, so no item to try is offered.
    const json* offer = FindObject(d, "TryItemScreen/Menus/TryItem");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ((*offer)["active"], false) << offer->dump();
    struct Case {
        const char* args;
        const char* message;
    } bad[] = {{"--level 99", "game: --level 99: the world graph has 30 levels"},
               {"--level 0", "game: --level needs a level number from 1"},
               {"--level x", "game: --level needs a level number from 1"},
               {"--dump-scene", "game: --dump-scene needs a file name"},
               {"--keep-going", "game: --keep-going needs --autoplay"}};
    for (const auto& c : bad) {
        GameRun r = Game("bad", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ":\n" << r.output;
    }
}

namespace {

// A headless run in a save folder kept between runs.
GameRun GameIn(const fs::path& dir, const std::string& args) {
    fs::create_directories(dir);
    std::string out = (dir / "out.txt").string();
    std::string command = std::string("'") + GAME_PATH + "' --headless --data-dir '" +
                          (dir / "data").string() + "' " + args + " > '" + out + "' 2>&1";
    int status = std::system(command.c_str());
    return {WEXITSTATUS(status), ReadFile(out)};
}

fs::path RunDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("quorvel-bot-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

std::vector<json> Lines(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(json::parse(line));
    return out;
}

} // namespace

// The bot clears every shipped level from a fresh save, reporting each attempt as it goes, and a
// second run picks up where the first stopped.
TEST(GameProgram, AutoplayClearsTheShippedLevelsAndTheNextRunGoesOn) {
    fs::path dir = RunDir("levels");
    GameRun first = GameIn(dir, "--autoplay 10 --report '" + (dir / "r.jsonl").string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("autoplay: 10 of 10 levels played, 10 cleared, 0 given up"),
              std::string::npos)
        << first.output;
    std::vector<json> attempts = Lines(dir / "r.jsonl");
    std::vector<std::string> cleared;
    int bonusLevels = 0;
    for (const json& a : attempts) {
        for (const char* key : {"level", "scene", "result", "attempt", "frames", "game_seconds", "kills",
                                "coins_before", "coins_after"})
            ASSERT_TRUE(a.contains(key)) << a.dump();
        // A bonus level is reported as one, after the level that offered it, and not counted.
        const bool bonus = a.value("bonus", false);
        EXPECT_NE(first.output.find(std::string("autoplay: ") + (bonus ? "bonus " : "") + "level " +
                                    std::to_string(a["level"].get<int>()) + " (" +
                                    a["scene"].get<std::string>() + ") attempt " +
                                    std::to_string(a["attempt"].get<int>()) + ": " +
                                    a["result"].get<std::string>()),
                  std::string::npos)
            << "printed as it goes: " << a.dump();
        EXPECT_LE(a["attempt"].get<int>(), 4);
        EXPECT_EQ(bonus, a["scene"].get<std::string>().rfind("scenes/bonus/", 0) == 0) << a.dump();
        if (bonus) {
            ++bonusLevels;
            EXPECT_EQ(a["level"], 5) << "offered after the fifth level";
        } else if (a["result"] == "cleared") {
            cleared.push_back(a["scene"]);
            EXPECT_GT(a["kills"].get<int>(), 0);
        }
    }
    EXPECT_GE(bonusLevels, 1) << "the bonus level offered after the fifth level was played";
    // The bot went through the screens as a person does.
    for (const char* tap :
         {"tap LevelScreens/Menus/Start", "tap LevelScreens/Menus/Win/Plain/Continue",
          "tap LevelScreens/Menus/Win/Multiplier/", "tap BonusLevelsScreen/Menus/BonusLevels/Play"})
        EXPECT_NE(first.output.find(std::string("autoplay: ") + tap), std::string::npos) << tap;
    ASSERT_EQ(cleared.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cleared[i], "scenes/levels/Level" + std::to_string(i + 1) + ".scene.json");

    // Another bot run from a fresh save plays alike, bonus level (and the keys lying in it) included.
    {
        fs::path again = RunDir("levels-again");
        GameRun run = GameIn(again, "--autoplay 6 --report '" + (again / "r.jsonl").string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::vector<json> same = Lines(again / "r.jsonl");
        ASSERT_LE(same.size(), attempts.size());
        for (size_t i = 0; i < same.size(); ++i)
            EXPECT_EQ(same[i], attempts[i]) << "attempt " << i;
        fs::remove_all(again);
    }

    GameRun second = GameIn(dir, "--autoplay 1 --report '" + (dir / "r2.jsonl").string() + "'");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(first.output.find("autoplay: tap LevelScreens/Menus/Privacy/Accept"), std::string::npos);
    EXPECT_EQ(second.output.find("Menus/Privacy"), std::string::npos) << "accepted once, never asked again";
    // The saved progress the second run read is what the first one ended with.
    auto progress = [](const std::string& output, const std::string& head) {
        const size_t at = output.find("\n" + head);
        return at == std::string::npos
                   ? std::string()
                   : output.substr(at + 1 + head.size(), output.find('\n', at + 1) - at - 1 - head.size());
    };
    const std::string ended = progress(first.output, "save at end: ");
    EXPECT_NE(ended.find("completed 10 coins "), std::string::npos) << first.output;
    EXPECT_EQ(progress(second.output, "save at start: "), ended);
    std::vector<json> next = Lines(dir / "r2.jsonl");
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front()["level"], 11) << "ten levels were completed before";
    EXPECT_EQ(next.front()["scene"], "scenes/levels/Level11.scene.json") << "the eleventh level comes next";
    fs::remove_all(dir);
}

// The later levels each bring something the bot has to get past, and it does within three
// attempts from a fresh save: over a glass wall, under presses (which once tore the hero's arms
// off and left it unable to move), out of a pit past a brute with hazards that hurt, through a
// row of glass walls, and the last level's two brutes.
TEST(GameProgram, AutoplayGetsPastEachLaterLevelsObstacles) {
    for (int level : {16, 19, 21, 26, 30}) {
        SCOPED_TRACE("level " + std::to_string(level));
        fs::path dir = RunDir("later" + std::to_string(level));
        GameRun run = GameIn(dir, "--level " + std::to_string(level) + " --autoplay 1 --report '" +
                                      (dir / "r.jsonl").string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::vector<json> attempts = Lines(dir / "r.jsonl");
        ASSERT_FALSE(attempts.empty()) << run.output;
        const json& last = attempts.back();
        EXPECT_EQ(last["scene"], "scenes/levels/Level" + std::to_string(level) + ".scene.json");
        EXPECT_EQ(last["result"], "cleared");
        EXPECT_EQ(last["level"], level) << "played as that level number";
        EXPECT_LE(last["attempt"].get<int>(), 3);
        fs::remove_all(dir);
    }
}

// Level 2 offers a trial item at its start and the multiplier at its end, and the bot takes
// videos on even levels. With no video to show those buttons take no press: the bot says no
// thanks at once, as a person would, rather than pressing a dead button until a time limit.
TEST(GameProgram, AutoplayDeclinesVideosThatCannotPlay) {
    struct Case {
        const char* ads;
        bool videos;
    } cases[] = {{"reward", true}, {"unavailable", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        fs::path dir = RunDir(std::string("ads-") + c.ads);
        // Four levels: the bot looks into the shop before level 4 and leaves it, so an item to try
        // is offered before level 5.
        GameRun run = GameIn(dir, std::string("--level 2 --autoplay 4 --ads ") + c.ads);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("autoplay: 4 of 4 levels played, 4 cleared, 0 given up, 4 attempts"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("autoplay: tap TryItemScreen/Menus/TryItem/"), std::string::npos)
            << "no item to try was offered";
        EXPECT_EQ(run.output.find("autoplay: tap LevelScreens/Menus/Win/Multiplier/Video") !=
                      std::string::npos,
                  c.videos);
        if (!c.videos) {
            EXPECT_EQ(run.output.find("autoplay: tap TryItemScreen/Menus/TryItem/Try\n"), std::string::npos);
            for (const char* decline :
                 {"TryItemScreen/Menus/TryItem/NoThanks", "LevelScreens/Menus/Win/Multiplier/NoThanks"})
                EXPECT_NE(run.output.find(std::string("autoplay: tap ") + decline), std::string::npos)
                    << decline;
        }
        fs::remove_all(dir);
    }
}

TEST(GameProgram, AReplayOfARecordedRunEndsInTheSameScene) {
    fs::path dir = RunDir("replay");
    const std::string rec = (dir / "run.json").string();
    GameRun recorded = GameIn(dir / "a", "--autoplay 2 --record '" + rec + "' --dump-scene '" +
                                             (dir / "a.json").string() + "'");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    GameRun replayed =
        GameIn(dir / "b", "--replay '" + rec + "' --dump-scene '" + (dir / "b.json").string() + "'");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_TRUE(ReadFile(dir / "a.json") == ReadFile(dir / "b.json")) << "the replay ended elsewhere";
    // Frames asked for beside a replay come after its end.
    const size_t frames = json::parse(ReadFile(rec))["pointer"].size();
    GameRun longer = GameIn(dir / "d", "--replay '" + rec + "' --frames 30");
    ASSERT_EQ(longer.exitCode, 0) << longer.output;
    EXPECT_NE(longer.output.find("ran " + std::to_string(frames + 30) + " frames"), std::string::npos)
        << longer.output;

    // From a save folder that has moved on, the same input would play another game.
    GameRun moved = GameIn(dir / "a", "--replay '" + rec + "'");
    EXPECT_EQ(moved.exitCode, 2);
    EXPECT_NE(moved.output.find("the recording started from"), std::string::npos) << moved.output;

    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {
        {"not json", "is not a recording: not a JSON object"},
        {R"({"frameTime": 0.016, "save": "", "pointer": []})", "no seed"},
        {R"({"seed": 1, "frameTime": 0, "save": "", "pointer": []})", "the frame time is out of range"},
        {R"({"seed": 1, "frameTime": 0.016, "save": "", "pointer": [[1, 2]]})",
         "a pointer sample is not [x, y, held]"},
        {R"({"seed": 1, "frameTime": 0.016, "save": "", "restarts": [5, 2], "pointer": []})",
         "the restarts are out of order"}};
    for (const Bad& b : bad) {
        std::ofstream(dir / "bad.json") << b.text;
        GameRun r = GameIn(dir / "c", "--replay '" + (dir / "bad.json").string() + "'");
        EXPECT_EQ(r.exitCode, 2) << b.text;
        EXPECT_NE(r.output.find(b.message), std::string::npos) << b.text << ":\n" << r.output;
    }
    fs::remove_all(dir);
}

TEST(GameProgram, CheatPanelsOnlyWithDev) {
    for (bool dev : {false, true}) {
        const std::string name = dev ? "dev" : "release";
        const fs::path dump = DumpPath("cheats-" + name);
        GameRun run =
            Game("cheats-" + name, std::string(dev ? "--dev " : "") + "--dump-scene '" + dump.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string text = ReadFile(dump);
        EXPECT_EQ(text.find("\"CheatMenu\"") != std::string::npos, dev) << name;
        EXPECT_EQ(text.find("\"LevelsCheatMenu\"") != std::string::npos, dev) << name;
        EXPECT_EQ(run.output.find("cheats: on") != std::string::npos, dev) << run.output;
        fs::remove(dump);
    }
}

// Every screen of the gallery renders from a fresh save; the gallery refuses to be mixed with a run.
TEST(GameProgram, GalleryWritesEveryPicture) {
    const fs::path dir = fs::temp_directory_path() / ("quorvel-gallery-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    GameRun run = Game("gallery", "--gallery '" + dir.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" pictures, 0 failed"), std::string::npos) << run.output;
    int pictures = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("gallery: /", 0) != 0) continue;
        const fs::path picture = line.substr(std::string("gallery: ").size());
        EXPECT_GT(fs::file_size(picture), 1000u) << picture;
        ++pictures;
    }
    EXPECT_GE(pictures, 3) << run.output;
    EXPECT_EQ(Game("gallery-mixed", "--gallery '" + dir.string() + "' --autoplay 1").exitCode, 2);
    fs::remove_all(dir);
}
