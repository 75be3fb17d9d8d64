#include "tests/support/SaveFixture.h"

#include "engine/storage/FileStore.h"

#include <csignal>
#include <random>
#include <stdexcept>
#include <sys/wait.h>

using namespace savetest;

namespace {

// A second save after the fixture's, holding one int.
std::pair<std::unique_ptr<AdaptableGenericSave>, std::unique_ptr<IntObject>> MakeOtherSave() {
    auto coins = Make<IntObject>("OtherCoins");
    auto save = Make<AdaptableGenericSave>("Other");
    save->SetSaveID(Id("other"));
    save->Ints().push_back({Id("otherCoins"), 1, coins.get()});
    return {std::move(save), std::move(coins)};
}

// Killed at random moments while saving in a loop, the game always leaves files that decode to
// the values of one whole pass: never a truncated or half-written file.
TEST_F(SaveFixture, KilledWhileSavingLeavesOldOrNewFiles) {
    system->SetLogEvents(false);
    system->SetSaves({values.get()});
    system->Initialize();
    coins->SetValue(0);
    system->SaveAll();
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    for (int round = 0; round < 100; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each pass writes coins = n and next level = "level-n": a file mixing passes would show.
            for (int n = 1;; ++n) {
                coins->SetValue(n);
                nextLevel->SetValue("level-" + std::to_string(n));
                system->SaveAll();
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        coins->SetValue(-1);
        system->LoadAll();
        ASSERT_TRUE(values->SuccessfulyLoaded()) << "round " << round;
        ASSERT_GE(coins->Value(), 0);
        ASSERT_EQ(nextLevel->Value(),
                  coins->Value() == 0 ? "level-1" : "level-" + std::to_string(coins->Value()));
    }
}

TEST_F(SaveFixture, ACorruptFileIsKeptAsideAndTheOthersStillLoad) {
    auto [other, otherCoins] = MakeOtherSave();
    system->SetSaves({values.get(), other.get()});
    system->SetLogEvents(false);
    system->Initialize();
    coins->SetValue(5);
    otherCoins->SetValue(6);
    system->SaveAll();
    // The first file is damaged; the one after it is good.
    std::filesystem::resize_file(FileOf(*values), 20);
    coins->SetValue(0);
    otherCoins->SetValue(0);
    engine::LogCapture log;
    system->LoadAll();
    EXPECT_EQ(otherCoins->Value(), 6) << "the pass goes on";
    EXPECT_EQ(coins->Value(), 10) << "the unreadable save starts from its defaults";
    EXPECT_FALSE(values->SuccessfulyLoaded());
    EXPECT_TRUE(std::filesystem::exists(FileOf(*values) + ".unreadable")) << "kept, never deleted";
    EXPECT_FALSE(std::filesystem::exists(FileOf(*values)));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_NE(log.Lines()[0].message.find(FileOf(*values)), std::string::npos) << log.Lines()[0].message;
    EXPECT_EQ(std::filesystem::file_size(FileOf(*values) + ".unreadable"), 20u);
}

// Fails every write of one file name, as a full or read-only disk would.
class FailingStore : public engine::FileStore {
public:
    explicit FailingStore(std::string failing) : _failing(std::move(failing)) {}
    void WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) override {
        if (path.find(_failing) != std::string::npos)
            throw engine::FileError(path, "no space left on device");
        FileStore::WriteAtomically(path, bytes);
    }

private:
    std::string _failing;
};

TEST_F(SaveFixture, AFailingWriteDoesNotStopTheOthers) {
    auto [other, otherCoins] = MakeOtherSave();
    system->SetSaves({values.get(), other.get()});
    system->SetLogEvents(false);
    system->Initialize();
    FailingStore store(values->Id());
    engine::FileStore* previous = engine::FileStore::Replace(&store);
    otherCoins->SetValue(12);
    engine::LogCapture log;
    try {
        system->SaveAll();
        ADD_FAILURE() << "the caller hears of the failure";
    } catch (const SaveError& e) {
        EXPECT_EQ(std::string(e.what()), "Saving failed for " + values->Id());
    }
    engine::FileStore::Replace(previous);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(std::filesystem::exists(FileOf(*other)));
    otherCoins->SetValue(0);
    system->LoadAll();
    EXPECT_EQ(otherCoins->Value(), 12);
}

// A before-save hook that throws is reported like a failed write: the files are still written and
// TrySaveAll answers false instead of letting the exception through.
TEST_F(SaveFixture, AThrowingBeforeSaveHookStillWritesTheFiles) {
    system->SetSaves({values.get()});
    system->SetLogEvents(false);
    system->Initialize();
    struct Thrower {
        void Fail() { throw std::runtime_error("hook broke"); }
    } thrower;
    SaveSystem::onBeforeSave().Add(&thrower, &Thrower::Fail);
    coins->SetValue(33);
    engine::LogCapture log;
    const bool saved = system->TrySaveAll();
    SaveSystem::onBeforeSave().Remove(&thrower, &Thrower::Fail);
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    coins->SetValue(0);
    system->LoadAll();
    EXPECT_EQ(coins->Value(), 33);
}

} // namespace
