// The game's save files and .NET's binary formatter (Mono's) read each other's.
#include "GameSavesFixture.h"
#include "tests/support/MonoRun.h"

using namespace gamesaves;
namespace fs = std::filesystem;

namespace {

// Builds a small C# program with Mono and lets it work on the same save files as the game. The
// fixture supplies the saves, and Program supplies the executable or the reason there is none.
struct GameSavesInterop : GameSavesFixture {
    fs::path dir = fs::path(GAME_SAVING_INTEROP_DIR) / ("run-" + std::to_string(::getpid()));
    // Also runs for skipped tests, where the folder was never created; removing a missing folder
    // does nothing.
    ~GameSavesInterop() override { fs::remove_all(dir); }

    // Builds the framework's and the game's record classes, each as the library the game names,
    // and the program over them.
    fs::path Program(std::string& problem) {
        // On failure the returned path is empty and problem holds the reason, which the test uses
        // to tell a missing Mono from a broken build.
        if (!MonoInstalled(problem)) return {};
        const std::string gameLibrary = quorvel::Runtime::Saving::SaveCore::Registry().GameLibrary();
        const std::string gameDll = gameLibrary.substr(0, gameLibrary.find(',')) + ".dll";
        const fs::path src = QUORVEL_SOURCE_DIR;
        fs::create_directories(dir);
        // The commands go through a shell, and the quotes keep a path with spaces in one piece.
        auto q = [](const fs::path& p) { return "'" + p.string() + "'"; };
        const fs::path cs = src / "tests/engine/nrbf/interop";
        const std::string mcs = "mcs -nologo -warn:0 ";
        // The order matters: the game library refers to engine.dll, and the program refers to the
        // framework and game libraries, so each is built after what it needs.
        const std::string steps[] = {
            mcs + "-target:library -out:" + q(dir / "engine.dll") + " " + q(cs / "Engine.cs"),
            mcs + "-target:library -out:" + q(dir / "quorvel.Runtime.dll") + " " + q(cs / "Framework.cs"),
            mcs + "-target:library -out:" + q(dir / gameDll) + " -r:" + q(dir / "engine.dll") + " " +
                q(cs / "Game.cs"),
            mcs + "-out:" + q(dir / "GameSaves.exe") + " -r:" + q(dir / "quorvel.Runtime.dll") +
                " -r:" + q(dir / gameDll) + " " + q(src / "tests/game/saving/interop/GameSaves.cs"),
        };
        // Stops at the first failing step, since later ones would only complain about the library
        // that was not built.
        for (const std::string& step : steps)
            if (RunCommand(step, dir / "mcs.log") != 0) {
                problem = "mcs failed: " + Slurp(dir / "mcs.log");
                return {};
            }
        return dir / "GameSaves.exe";
    }
};

TEST_F(GameSavesInterop, TheFormatterReadsTheGamesFilesAndTheGameReadsTheFormatters) {
    std::string problem;
    const fs::path program = Program(problem);
    if (program.empty()) {
        // A search limited to position 0 is a prefix test. Only a missing Mono skips the test; a
        // compile error is a failure.
        if (problem.rfind("Mono is not installed", 0) == 0) GTEST_SKIP() << problem;
        FAIL() << problem;
    }
    // Stands in for a piece of a room. It is saved with progress 3 and must come back with the 9
    // that the C# program writes.
    struct Wall : Game::Scripts::Runtime::Saving::ISavedContent {
        int progress = 3;
        std::string GetGUID() const override { return "wall"; }
        int CurrentProgress() const override { return progress; }
        void SetCurrentProgress(int p) override { progress = p; }
        void OnLoad() override {}
    } wall;

    UseGameSaves();
    // The first start already owns and equips the first skin and weapon, which is why both appear
    // in the expected text though the test does not set them.
    system->Initialize();
    inventory->SetCurrentOpeningItem(skins[2].get());
    damage->SetLevel(4);
    rooms->SaveDataFromContent({&wall});
    system->SaveAll();

    const fs::path out = dir / "read.txt";
    const int status =
        RunCommand("mono " + program.string() + " read '" + FileOf(*items) + "' '" + FileOf(*inventory) +
                       "' '" + FileOf(*stats) + "' '" + FileOf(*rooms) + "'",
                   out);
    // Six entries are the three weapons and three skins. Their opened flags are read from the live
    // items, so the text follows whatever the first start opened.
    std::string expected = "items.save: entries 6\n";
    for (Items::Item* item : AllItems())
        expected += "  " + item->GetGUID() + " = ItemSave opened " + (item->opened ? "true" : "false") + "\n";
    expected += "inventory.save: entries 3\n"
                "  skin = string " +
                skins[0]->GetGUID() +
                "\n"
                "  weapon = string " +
                weapons[0]->GetGUID() +
                "\n"
                "  gift = string " +
                skins[2]->GetGUID() +
                "\n"
                "stats.save: entries 2\n"
                "  " +
                health->GetGUID() +
                " = StatSave level 1\n"
                "  " +
                damage->GetGUID() +
                " = StatSave level 4\n"
                "rooms.save: entries 1\n"
                "  wall = OpenableContentSave progress 3\n";
    // The text is compared before the exit status, so a failing program also shows how far its
    // output got.
    EXPECT_EQ(Slurp(out), expected);
    EXPECT_EQ(status, 0);

    // Files the formatter wrote: the third weapon owned and held, a stat and a room's progress.
    ASSERT_EQ(RunCommand("mono " + program.string() + " write '" + FileOf(*items) + "' '" +
                             FileOf(*inventory) + "' '" + FileOf(*stats) + "' '" + FileOf(*rooms) + "' " +
                             weapons[2]->GetGUID(),
                         out),
              0)
        << Slurp(out);
    // Capturing begins after the files are written, so the error count covers the load alone.
    engine::LogCapture log;
    system->LoadAll();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(weapons[2]->opened);
    EXPECT_EQ(inventory->CurrentWeapon(), weapons[2].get());
    EXPECT_EQ(inventory->CurrentSkin(), skins[0].get()); // no skin in the file: the store's first
    // The game itself saved level 4 here and progress 3 for the wall. The 6 and the 9 below can
    // only come from the files the program wrote.
    EXPECT_EQ(damage->Level(), 6);
    EXPECT_EQ(health->Level(), 1);
    rooms->LoadDataToContent({&wall});
    EXPECT_EQ(wall.progress, 9);
}

} // namespace
