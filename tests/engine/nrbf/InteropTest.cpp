// Our reader and writer against .NET's binary formatter (Mono's): the formatter's files read as
// the graphs we build, our writer gives back the formatter's bytes, and the formatter reads our
// files as the graphs it builds itself.
#include "InteropFixtures.h"

#include "engine/nrbf/GraphDiff.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace engine::nrbf;
using namespace nrbf_test;
namespace fs = std::filesystem;

namespace {

// Stream buffer iterators take every byte as it is, whereas formatted input would skip whitespace.
// A file that cannot be opened gives an empty vector, which then shows up as a mismatch in the
// comparison.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Single quotes keep a path with spaces together as one shell argument.
std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

int RunCommand(const std::string& command, const fs::path& output) {
    // The output file is replaced on each call. The order of the redirections matters: stderr
    // follows stdout only because stdout already points to the file.
    return std::system((command + " > " + Quote(output) + " 2>&1").c_str());
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compiles interop/*.cs with mcs once per version of the sources, into a folder named after
// their hash; concurrent test processes race harmlessly, the first rename wins.
class MonoFixtures {
public:
    // Fills why only when it returns false; the callers pass it on as the reason for skipping.
    static bool Available(std::string& why) {
        if (std::system("command -v mcs > /dev/null 2>&1 && command -v mono > /dev/null 2>&1") != 0) {
            why = "Mono is not installed (mcs and mono are needed; scripts/setup installs mono-mcs and "
                  "mono-runtime)";
            return false;
        }
        return true;
    }

    // Returns the path of the compiled program, or an empty path after reporting a failed
    // compilation, so callers check for empty before running it.
    static fs::path Program() {
        const fs::path sources = fs::path(QUORVEL_SOURCE_DIR) / "tests/engine/nrbf/interop";
        std::string all;
        for (const char* file : {"Engine.cs", "Framework.cs", "Game.cs", "Fixtures.cs"})
            all += Slurp(sources / file);
        const fs::path root = NRBF_INTEROP_DIR;
        // An edit to any of the four sources leads to a new folder and a new build. The mcs
        // commands are not part of the hash, so changing only those still finds the old program.
        const fs::path ready = root / ("mono-" + std::to_string(std::hash<std::string>()(all)));
        if (fs::exists(ready / "NrbfFixtures.exe")) return ready / "NrbfFixtures.exe";

        const fs::path work = root / ("compiling-" + std::to_string(getpid()));
        // A process that died earlier may have had the same id and left files here.
        fs::remove_all(work);
        fs::create_directories(work);
        const std::string mcs = "mcs -nologo -warn:0 ";
        // The order matters: Assembly-CSharp.dll refers to engine.dll, and the program refers to
        // all three libraries. Keep the output names too, since the assembly name follows from
        // them and the formatter writes assembly names into its streams.
        const std::string steps[] = {
            mcs + "-target:library -out:" + Quote(work / "engine.dll") + " " + Quote(sources / "Engine.cs"),
            mcs + "-target:library -out:" + Quote(work / "quorvel.Runtime.dll") + " " +
                Quote(sources / "Framework.cs"),
            mcs + "-target:library -out:" + Quote(work / "Assembly-CSharp.dll") +
                " -r:" + Quote(work / "engine.dll") + " " + Quote(sources / "Game.cs"),
            mcs + "-out:" + Quote(work / "NrbfFixtures.exe") + " -r:" + Quote(work / "engine.dll") +
                " -r:" + Quote(work / "quorvel.Runtime.dll") + " -r:" + Quote(work / "Assembly-CSharp.dll") +
                " " + Quote(sources / "Fixtures.cs"),
        };
        for (const std::string& step : steps) {
            // Each step overwrites the log, so a failure prints the output of that step alone.
            if (RunCommand(step, work / "mcs.log") != 0) {
                ADD_FAILURE() << "mcs failed: " << step << "\n" << Slurp(work / "mcs.log");
                return {};
            }
        }
        std::error_code ignored;
        // Renaming only after the last step means the final folder never appears half built. If
        // another process was first, the rename fails without throwing, its folder is used, and
        // the next line deletes our copy.
        fs::rename(work, ready, ignored);
        fs::remove_all(work, ignored);
        return ready / "NrbfFixtures.exe";
    }

    // A folder of this process's own for the files the formatter and we write.
    static fs::path Scratch(const char* test) {
        const fs::path dir =
            fs::path(NRBF_INTEROP_DIR) / (std::string(test) + "-" + std::to_string(getpid()));
        // A failed assertion leaves a test before its own cleanup, so files of an earlier run can
        // still be here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }
};

class FixtureTest : public testing::TestWithParam<InteropFixture> {};

TEST_P(FixtureTest, FormatterFileReadsAsOurGraph) {
    const Graph read = Reader().Read(ReadFile(FixturePath(GetParam().name)));
    // An empty optional means no difference; otherwise the failure message shows what was found.
    EXPECT_EQ(FindDifference(read, GetParam().build()), std::nullopt);
}

TEST_P(FixtureTest, OurWriterGivesTheFormattersBytes) {
    // Stricter than comparing graphs: object ids, record kinds and the order of records must match
    // as well, byte for byte.
    EXPECT_EQ(Writer().Write(GetParam().build()), ReadFile(FixturePath(GetParam().name)));
}

// The generator names each case after its fixture instead of its index, so a single one can be
// picked by name.
INSTANTIATE_TEST_SUITE_P(Interop, FixtureTest, testing::ValuesIn(InteropFixtures()),
                         [](const auto& info) { return info.param.name; });

TEST(MonoInteropTest, FormatterStillWritesTheCommittedFixtures) {
    std::string why;
    if (!MonoFixtures::Available(why)) GTEST_SKIP() << why;
    const fs::path program = MonoFixtures::Program();
    // A compile error has already been reported by Program, so this only stops the test.
    ASSERT_FALSE(program.empty());
    const fs::path dir = MonoFixtures::Scratch("write");
    ASSERT_EQ(RunCommand("mono " + Quote(program) + " write " + Quote(dir), dir / "mono.log"), 0)
        << Slurp(dir / "mono.log");
    // Expectations rather than assertions in the loop let one run list every fixture that differs.
    for (const InteropFixture& fixture : InteropFixtures()) {
        SCOPED_TRACE(fixture.name);
        EXPECT_EQ(ReadFile(dir / (fixture.name + ".bin")), ReadFile(FixturePath(fixture.name)))
            << "interop/Fixtures.cs and fixtures/ disagree; regenerate with: mono NrbfFixtures.exe write "
            << "tests/engine/nrbf/fixtures";
    }
    fs::remove_all(dir);
}

TEST(MonoInteropTest, FormatterReadsOurFilesAsItsGraphs) {
    std::string why;
    if (!MonoFixtures::Available(why)) GTEST_SKIP() << why;
    const fs::path program = MonoFixtures::Program();
    ASSERT_FALSE(program.empty());
    const fs::path dir = MonoFixtures::Scratch("check");
    std::string expected;
    for (const InteropFixture& fixture : InteropFixtures()) {
        WriteFile(dir / (fixture.name + ".ours.bin"), Writer().Write(fixture.build()));
        // The expected text grows in the order of InteropFixtures, so the check command has to
        // report its files in the same order, one line each.
        expected += "ok " + fixture.name + "\n";
    }
    const int status = RunCommand("mono " + Quote(program) + " check " + Quote(dir), dir / "mono.log");
    // Compared before the exit status so that a failure shows what the program printed. As stderr
    // goes to the same log, a warning from mono also fails the test.
    EXPECT_EQ(Slurp(dir / "mono.log"), expected);
    EXPECT_EQ(status, 0);
    fs::remove_all(dir);
}

} // namespace
