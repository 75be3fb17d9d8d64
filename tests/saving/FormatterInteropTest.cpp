// Files the save system writes load in .NET's binary formatter (Mono's) as the same values.
#include "tests/support/MonoRun.h"
#include "tests/support/SaveFixture.h"

#include "saving/GenericSave.h"

using namespace savetest;
namespace fs = std::filesystem;

namespace {

// Builds the reader once per process into a folder of its own.
fs::path Reader(std::string& problem) {
    // The empty path stands for two failures, Mono missing and a compile that failed. The text in
    // problem tells them apart: the caller skips on the first and fails on the second.
    if (!MonoInstalled(problem)) return {};
    const fs::path src = QUORVEL_SOURCE_DIR;
    // The process id in the name keeps test processes running side by side from overwriting or
    // deleting each other's reader.
    const fs::path dir = fs::path(SAVING_INTEROP_DIR) / ("reader-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string lib = "mcs -nologo -warn:0 -target:library -out:'" +
                            (dir / "quorvel.Runtime.dll").string() + "' '" +
                            (src / "tests/engine/nrbf/interop/Framework.cs").string() + "'";
    const std::string exe = "mcs -nologo -warn:0 -out:'" + (dir / "ReadSaves.exe").string() + "' -r:'" +
                            (dir / "quorvel.Runtime.dll").string() + "' '" +
                            (src / "tests/saving/interop/ReadSaves.cs").string() + "'";
    // The library goes first because the second command references the quorvel.Runtime.dll it
    // makes. A failed step ends the loop before the next one runs.
    for (const std::string& step : {lib, exe})
        if (RunCommand(step, dir / "mcs.log") != 0) {
            problem = "mcs failed: " + Slurp(dir / "mcs.log");
            return {};
        }
    return dir / "ReadSaves.exe";
}

TEST_F(SaveFixture, TheFormatterReadsWhatTheGameSaved) {
    std::string problem;
    const fs::path reader = Reader(problem);
    if (reader.empty()) {
        if (problem.rfind("Mono is not installed", 0) == 0) GTEST_SKIP() << problem;
        FAIL() << problem;
    }
    auto generic = Make<GenericSave>("Generic");
    generic->SetSaveID(Id("generic"));
    // The index setters do not grow their arrays, so each array needs its one slot before index 0
    // can be set.
    generic->Ints().resize(1);
    generic->Strings().resize(1);
    system->SetLogEvents(false);
    system->SetSaves({values.get(), generic.get()});
    system->Initialize();
    generic->SetInt(3, 0);
    generic->SetString("héllo", 0);
    coins->SetValue(1234);
    nextLevel->SetValue("0b6f3c1e-2f4a-4c1d-9e8b-7a6b5c4d3e2f");
    volume->SetValue(0.75f);
    system->SaveAll();

    const fs::path out = fs::path(SAVING_INTEROP_DIR) / ("read-" + std::to_string(::getpid()) + ".txt");
    const int status = RunCommand(
        "mono '" + reader.string() + "' '" + FileOf(*values) + "' '" + FileOf(*generic) + "'", out);
    // The generic file opens with two counts, both 0 here, followed by the int 3 and the string: 2
    // + 1 + 1 = 4 objects. The values' entries come grouped by type, volume before coins, not in
    // the order they were set above.
    EXPECT_EQ(Slurp(out), values->Id() + ".save: entries 4\n"
                                         "  volume = float 0.75\n"
                                         "  coins = int 1234\n"
                                         "  next = string 0b6f3c1e-2f4a-4c1d-9e8b-7a6b5c4d3e2f\n"
                                         "  sound = bool true\n"
                                         "generic.save: objects 4\n"
                                         "  int 0\n"
                                         "  int 0\n"
                                         "  int 3\n"
                                         "  string héllo\n");
    EXPECT_EQ(status, 0);
    // The checks above are EXPECTs, so a mismatch still reaches this cleanup. The parent folder
    // holds the library and the log as well as the reader.
    fs::remove_all(reader.parent_path());
    fs::remove(out);
}

} // namespace
