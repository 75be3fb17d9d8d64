// Save files are the player's to damage, copy and edit: hostile files cost neither time nor memory,
// a file that cannot be read is set aside while a misconfigured save leaves every file alone, and
// numbers convert only where they fit.
#include "tests/support/AllocationProbe.h"
#include "tests/support/SaveFixture.h"

#include "engine/storage/FileStore.h"
#include "foundation/events/EventObject.h"
#include "saving/GenericSave.h"
#include "saving/SavePackage.h"
#include "saving/StoredValue.h"

#include <cmath>
#include <fstream>
#include <limits>

using namespace savetest;
using nrbf_test::ResetAllocations;
using nrbf_test::totalAllocated;

namespace {

// A fixture that cannot be opened gives an empty vector rather than an error, so a caller that
// depends on the content has to check for that.
std::vector<std::uint8_t> Hostile(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/tests/engine/nrbf/fixtures/hostile/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder is made first because an ofstream does not create missing directories. The stream is
// a temporary that closes at the end of its statement, so the bytes are on file when the function
// returns and the caller may resize it.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// 8 MiB is half of the 16777216 bytes a read allows, so loading a file of the limit's size into
// memory would already break this bound.
constexpr std::size_t FEW_MEGABYTES = 8u << 20;

bool LoggedErrorWith(const engine::LogCapture& log, const std::string& fragment) {
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Exposes what the last read left in the key/value view.
class ViewedSave : public AdaptableGenericSave {
public:
    size_t ViewCount() const { return _runtimeData.Count(); }
};

// Starts the save system on whatever the values' file holds: that file must be set aside unread or
// refused early (nothing near its size allocated), its save start from defaults, the error say why.
class HostileStart : public SaveFixture {
protected:
    // The allocation count is reset as the last step before Initialize, so the setup is not
    // charged to it. Initialize must still return true: one unreadable file does not stop the
    // start. The value 10 is the default of coins, and the file survives under its name with
    // ".unreadable" added.
    void ExpectSetAsideAtStart(const std::string& why) {
        system->SetSaves({values.get()});
        system->SetLogEvents(false);
        engine::LogCapture log;
        ResetAllocations();
        ASSERT_TRUE(system->Initialize());
        EXPECT_LT(totalAllocated.load(), FEW_MEGABYTES);
        EXPECT_FALSE(values->SuccessfulyLoaded());
        EXPECT_EQ(coins->Value(), 10);
        EXPECT_TRUE(std::filesystem::exists(FileOf(*values) + ".unreadable"));
        EXPECT_TRUE(LoggedErrorWith(log, why));
    }
};

TEST_F(HostileStart, ADoublingChainInTheSaveFolderIsSetAsideWithoutGrowing) {
    const std::vector<std::uint8_t> chain = Hostile("doubling_chain_save.bin");
    // A missing fixture would leave an empty file in the save folder, and the start would then be
    // tested against a different kind of damage.
    ASSERT_FALSE(chain.empty());
    WriteFile(FileOf(*values), chain);
    ExpectSetAsideAtStart("shared parts reached over and over");
}

// A file past the limit is not read at all (one of 6 GB, read whole, took the game's memory at
// every start); one byte past it shows that without costing the disk much.
TEST_F(HostileStart, AFileFarLargerThanAnySaveIsSetAsideUnread) {
    WriteFile(FileOf(*values), {});
    // resize_file needs an existing file, hence the empty one written first. The limit is 16 *
    // 1024 * 1024 = 16777216, so this size is the smallest that must be refused, and both numbers
    // appear in the expected message.
    std::filesystem::resize_file(FileOf(*values), SaveSystem::MAX_FILE_BYTES + 1);
    ExpectSetAsideAtStart("the file is 16777217 bytes, more than the 16777216 a read allows");
}

TEST_F(SaveFixture, AGenericSaveCountIsCheckedBeforeRoomIsMade) {
    auto save = Make<GenericSave>("Generic");
    save->SetSaveID(Id("generic"));
    // The bytes are decoded before the count is reset, so the 1 MiB bound below covers the layout
    // check alone. The decoded file claims more elements than it holds, and making room for the
    // claimed number would show up as a large allocation.
    const std::any file = SaveCore::Deserialize(SerializationType::Binary, Hostile("generic_count.bin"));
    ResetAllocations();
    try {
        save->DeserializeWithoutType(file);
        ADD_FAILURE() << "accepted";
    } catch (const SaveFileError& e) {
        EXPECT_EQ(std::string(e.what()), "The save file of generic is shorter than its layout");
    }
    EXPECT_LT(totalAllocated.load(), 1u << 20);
}

// A misconfigured save is no reason to doubt the player's files: the pass ends with the failure.
TEST_F(SaveFixture, ConfigurationErrorsEndTheLoadAndLeaveEveryFileInPlace) {
    // Each case carries its own undo, because all of them run against the same system, the same
    // values object and the same file on disk.
    struct Case {
        const char* name;
        std::function<void()> misconfigure;
        std::function<void()> repair;
        const char* message;
    };
    auto* ints = &values->Ints();
    const Case cases[] = {
        {"an entry without its data object",
         [&] {
             // The second field is the default value and the third the object that receives it;
             // the null there is what the load must refuse. The entry has to stay last in the
             // list, since the repair removes it with pop_back.
             ints->push_back({Id("lost"), 0, nullptr});
         },
         [&] { ints->pop_back(); }, "The save entry lost has no data object"},
        {"an encoding that does not exist",
         [&] { system->Directory().serializationType = static_cast<SerializationType>(3); },
         [&] { system->Directory().serializationType = SerializationType::Binary; },
         "Invalid serialization type"},
        {"a save path that does not exist",
         [&] { system->Directory().path._type = static_cast<PathType>(1); },
         [&] { system->Directory().path._type = PathType::PersistentDataPath; }, "Save path not found"},
    };
    system->SetSaves({values.get()});
    system->SetLogEvents(false);
    system->Initialize();
    // 33 differs from the default of 10 and from the 0 set before each reload, so finding it again
    // proves that the value came from the file.
    coins->SetValue(33);
    system->SaveAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.misconfigure();
        try {
            system->LoadAll();
            ADD_FAILURE() << "the load went on";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The repair comes before the final load, which would otherwise fail on the same setting.
        // The file checks that follow concern what the failed load left behind.
        c.repair();
        EXPECT_TRUE(std::filesystem::exists(FileOf(*values)));
        EXPECT_FALSE(std::filesystem::exists(FileOf(*values) + ".unreadable"));
        coins->SetValue(0);
        system->LoadAll();
        EXPECT_EQ(coins->Value(), 33) << "the file is as it was";
    }
}

TEST_F(SaveFixture, AFailedReadLeavesNothingInTheKeyValueView) {
    auto viewed = Make<ViewedSave>("Viewed");
    viewed->SetSaveID(Id("viewed"));
    auto gems = Make<IntObject>("Gems");
    viewed->Ints().push_back({Id("gems"), 1, gems.get()});
    system->SetSaves({viewed.get()});
    system->SetLogEvents(false);
    system->Initialize();
    system->SaveAll();
    system->LoadAll();
    // This has to hold first: without an entry in the view after a good load, the zero expected
    // further down would prove nothing.
    ASSERT_EQ(viewed->ViewCount(), 1u);
    // Cutting the file to 30 bytes leaves its start in place but makes the read fail. The view
    // must then be emptied, not left with the entry from the load before.
    std::filesystem::resize_file(FileOf(*viewed), 30);
    engine::LogCapture log;
    system->LoadAll();
    EXPECT_EQ(viewed->ViewCount(), 0u) << "the file was set aside";
    EXPECT_TRUE(viewed->File().empty());
}

TEST(StoredValueTest, NumbersConvertOnlyWhereTheyFit) {
    struct Case {
        const char* name;
        std::function<std::any()> convert;
        std::any expected; // empty: refused as out of range or of the wrong type
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut toward zero, so -7.5 gives -7. Range decides the rest: 3e9 is above the
    // int32 maximum of 2147483647, and 1e300 is far beyond what a float holds. A bool accepts the
    // integers 0 and 1 but neither 2 nor a float, and text is not parsed into a number.
    const Case cases[] = {
        {"float to int truncates", [] { return std::any(StoredValueAs<int32_t>(2.9f, "k")); }, int32_t{2}},
        {"negative double to int", [] { return std::any(StoredValueAs<int32_t>(-7.5, "k")); }, int32_t{-7}},
        {"NaN to int", [&] { return std::any(StoredValueAs<int32_t>(nan, "k")); }, {}},
        {"huge double to int", [] { return std::any(StoredValueAs<int32_t>(3e9, "k")); }, {}},
        {"int64 within int32", [] { return std::any(StoredValueAs<int32_t>(int64_t{-5}, "k")); },
         int32_t{-5}},
        {"int64 past int32", [] { return std::any(StoredValueAs<int32_t>(int64_t{1} << 40, "k")); }, {}},
        {"double past float", [] { return std::any(StoredValueAs<float>(1e300, "k")); }, {}},
        {"int to float", [] { return std::any(StoredValueAs<float>(int32_t{3}, "k")); }, 3.0f},
        {"int 1 to bool", [] { return std::any(StoredValueAs<bool>(int32_t{1}, "k")); }, true},
        {"byte 0 to bool", [] { return std::any(StoredValueAs<bool>(uint8_t{0}, "k")); }, false},
        {"int 2 to bool", [] { return std::any(StoredValueAs<bool>(int32_t{2}, "k")); }, {}},
        {"float to bool", [] { return std::any(StoredValueAs<bool>(1.0f, "k")); }, {}},
        {"string to int", [] { return std::any(StoredValueAs<int32_t>(std::string("4"), "k")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.expected.has_value()) {
            EXPECT_THROW(c.convert(), SaveFileError);
            continue;
        }
        const std::any got = c.convert();
        // This check is fatal because the casts of c.expected below would throw on a different
        // type. The branches cover int32_t and float and take what remains as bool, so a case of a
        // further type needs a branch of its own.
        ASSERT_EQ(got.type(), c.expected.type());
        if (auto* i = std::any_cast<int32_t>(&got)) {
            EXPECT_EQ(*i, std::any_cast<int32_t>(c.expected));
        } else if (auto* f = std::any_cast<float>(&got)) {
            EXPECT_EQ(*f, std::any_cast<float>(c.expected));
        } else {
            EXPECT_EQ(std::any_cast<bool>(got), std::any_cast<bool>(c.expected));
        }
    }
    try {
        StoredValueAs<int32_t>(3e9, "coins");
    } catch (const SaveFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The stored value of coins (3000000000.000000) is out of range for its entry");
    }
}

TEST_F(SaveFixture, CopiesAndStartsLeaveTemporaryAndSetAsideFilesBehind) {
    system->SetSaves({values.get()});
    system->SetLogEvents(false);
    system->Initialize();
    system->SaveAll();
    const std::string folder = SaveFolder() + "/";
    // pid 999999999 is past any the system hands out: its writer is gone.
    const std::string stale = folder + "." + values->Id() + ".save.tmp-999999999";
    // The parent process is alive while the test runs, so its id stands for a writer that may
    // still be busy.
    const std::string live = folder + ".other.save.tmp-" + std::to_string(::getppid());
    for (const std::string& name :
         {stale, live, folder + "old.save.unreadable", folder + "old.save.unreadable-2"})
        WriteFile(name, {1, 2, 3});

    ASSERT_TRUE(system->CopySubFolder(0));
    // Slot 0 holds five files at this point, the real save and the four written above. The copy in
    // slot 1 must contain just the real one.
    const auto copied = engine::FileStore::Current().ListFiles(system->GetSubFolderPath(1));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(std::filesystem::path(copied[0]).filename(), values->Id() + ".save");

    system.reset(); // the next start
    auto again = Make<SaveSystem>("SaveSystem");
    again->SetSaves({values.get()});
    again->SetLogEvents(false);
    // The values object outlives the first system and keeps its load state, which a newly started
    // game would not have.
    values->SetLoadState(false);
    again->Initialize();
    EXPECT_FALSE(std::filesystem::exists(stale)) << "its writer is gone";
    EXPECT_TRUE(std::filesystem::exists(live)) << "its writer may still be writing";
    EXPECT_TRUE(std::filesystem::exists(folder + "old.save.unreadable")) << "set aside, never deleted";
}

// Raising a save trigger reaches the event's later listeners even when a save fails.
TEST_F(SaveFixture, ASaveTriggerWhoseSaveFailsStillReachesTheOtherListeners) {
    auto trigger = Make<EventObject<>>("SaveNow");
    system->SetSaves({values.get()});
    system->SetLogEvents(false);
    system->SetTriggers({trigger.get()}, {});
    ASSERT_TRUE(system->Initialize());
    // The broken entry is added after Initialize, so the start succeeds and the failure comes from
    // the save that the trigger asks for.
    values->Ints().push_back({Id("lost"), 0, nullptr});
    int heard = 0;
    Callback<> listener([&] { ++heard; });
    // Bound after the system has started, this listener stands behind the system's own. It is
    // heard only if the failed save is logged rather than thrown through Invoke.
    trigger->BindEvent(listener);
    engine::LogCapture log;
    EXPECT_NO_THROW(trigger->Invoke());
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(LoggedErrorWith(log, "could not be written: The save entry lost has no data object"));
    trigger->UnbindEvent(listener);
}

} // namespace
