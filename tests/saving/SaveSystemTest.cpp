/*
 * Runs a SaveSystem against real files through its whole life: start, registration, slots,
 * copying, deletion, triggers, autosave and quit. Saves are handed over with SetSaves before
 * Initialize, which registers them and gives them their stored or default values. SaveAll then
 * writes to the folder of the current slot and LoadAll reads from it. Several round trips
 * overwrite the value between saving and loading, so that a match can only come from disk. Log
 * texts are compared word for word, which makes a reworded message a change to these tests too.
 */
#include "tests/support/SaveFixture.h"

#include "engine/core/GameObject.h"
#include "foundation/events/EventObject.h"
#include "saving/AutoSaver.h"

using namespace savetest;

namespace {

TEST_F(SaveFixture, FirstStartAppliesDefaultsAndTheFirstSaveMakesTheFolder) {
    engine::LogCapture log;
    system->SetSaves({values.get()});
    ASSERT_TRUE(system->Initialize());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "Next Saves is loaded: \n11111111-1111-4111-8111-111111111111 WITH DEFAULT VALUE"));
    EXPECT_EQ(coins->Value(), 10);
    EXPECT_EQ(nextLevel->Value(), "level-1");
    EXPECT_FALSE(values->SuccessfulyLoaded());
    // Starting up does not touch the disk when there is nothing to read; the folder appears with
    // the first SaveAll below.
    EXPECT_FALSE(std::filesystem::exists(SaveFolder()));

    coins->SetValue(42);
    system->SaveAll();
    EXPECT_TRUE(std::filesystem::is_regular_file(FileOf(*values)));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "Next Saves is saved: \n11111111-1111-4111-8111-111111111111"));

    coins->SetValue(0);
    system->LoadAll();
    EXPECT_EQ(coins->Value(), 42);
    EXPECT_TRUE(values->SuccessfulyLoaded());
}

TEST_F(SaveFixture, DuplicateAndUnsafeIdentifiersAreRefusedAtRegistration) {
    engine::LogCapture log;
    auto twin = Make<AdaptableGenericSave>("Twin");
    twin->SetSaveID(values->GetSaveID());
    auto escaping = Make<AdaptableGenericSave>("Escaping");
    escaping->SetSaveID(Id("../outside"));
    auto empty = Make<AdaptableGenericSave>("Empty");
    // Order decides who keeps a shared identifier: values comes first and stays registered, while
    // Twin is refused. A refusal does not stop the saves after it from being looked at.
    system->SetSaves({values.get(), twin.get(), escaping.get(), empty.get()});
    system->Initialize();
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Error,
        "The saveID 11111111-1111-4111-8111-111111111111 of Twin are already exists, it must be unique!"));
    EXPECT_TRUE(system->ContainsSave(values->Id()));
    EXPECT_FALSE(system->ContainsSave("../outside"));
    EXPECT_FALSE(system->ContainsSave(""));
    // One error each for the duplicate, for the identifier that climbs out of the folder and for
    // the empty one.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    // SaveFile checks the identifier itself, so going around registration does not let a path
    // through.
    EXPECT_THROW(system->SaveFile(std::any(1), "../../etc/x"), SaveError);
}

struct SlotCase {
    int ask;
    int expected;
};

TEST_F(SaveFixture, SlotsClampAndNameTheirFolders) {
    system->SetLogEvents(false);
    system->Initialize();
    // A name may be given with or without its closing slash; the paths checked below end in
    // exactly one either way. The slot present from the start is number 0, so these two become 1
    // and 2.
    ASSERT_TRUE(system->AddSubFolder("second/"));
    ASSERT_TRUE(system->AddSubFolder("third"));
    engine::LogCapture log;
    EXPECT_FALSE(system->AddSubFolder("../evil"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Save slot name '../evil' is not a plain folder name; no slot was added"));
    // With slots 0 to 2, -5 becomes 0 and 99 becomes 2. Choosing a slot clamps, whereas asking for
    // the path of slot 3 further down throws.
    for (SlotCase c : {SlotCase{-5, 0}, SlotCase{99, 2}, SlotCase{1, 1}}) {
        system->ChangeSubFolder(c.ask);
        EXPECT_EQ(system->CurrentSubFolderId(), c.expected) << c.ask;
    }
    EXPECT_EQ(system->GetSubFolderPath(1), dataDir.string() + "/saves/second/") << "no second slash";
    EXPECT_EQ(system->GetSubFolderPath(2), dataDir.string() + "/saves/third/");
    EXPECT_THROW(system->GetSubFolderPath(3), std::out_of_range);

    // The new slot is added before the copy fails for want of a source folder, so the call returns
    // false and the count still goes from 3 to 4.
    EXPECT_FALSE(system->CopySubFolder(2)) << "the slot's folder does not exist";
    EXPECT_EQ(system->SubFolders().size(), 4u) << "the new, empty slot stays";
}

TEST_F(SaveFixture, CopySubFolderCopiesTheFilesOfASlot) {
    system->SetLogEvents(false);
    system->SetSaves({values.get()});
    system->Initialize();
    coins->SetValue(7);
    system->SaveAll();
    ASSERT_TRUE(system->CopySubFolder(0));
    // Changing the slot loads the saves from it without a call to LoadAll, which is why the load
    // state is checked straight afterwards.
    system->ChangeSubFolder(1);
    EXPECT_TRUE(values->SuccessfulyLoaded());
    EXPECT_EQ(coins->Value(), 7);
}

TEST_F(SaveFixture, DeletingWithNoFolderDoesNothingAndLogsNothing) {
    system->Initialize();
    engine::LogCapture log;
    system->DeleteAllSaves();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFixture, DeletingListsEveryFileItRemoves) {
    system->SetSaves({values.get()});
    system->Initialize();
    system->SaveAll();
    system->AddSubFolder("second/");
    system->ChangeSubFolder(1);
    system->SaveAll();
    engine::LogCapture log;
    system->DeleteAllSaves();
    // The message lists full paths slot by slot, with slot 0 in the folder "save". The files of
    // both slots go, not just those of the current one, and the root folder goes with them.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Next save files was deleted:\n" +
                                                         (dataDir / "saves/save/").string() + values->Id() +
                                                         ".save\n" + (dataDir / "saves/second/").string() +
                                                         values->Id() + ".save"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "saves"));
}

TEST_F(SaveFixture, ADisabledSystemNeitherReadsNorWrites) {
    system->SetSaves({values.get()});
    // Disabled before Initialize, the system must skip the start as well. Later calls do nothing
    // without logging or throwing, and LoadFile answers with an empty std::any.
    system->SetEnabled(false);
    engine::LogCapture log;
    system->Initialize();
    coins->SetValue(77);
    system->SaveAll();
    system->SaveFile(std::any(int32_t{1}), values->Id());
    EXPECT_FALSE(std::filesystem::exists(SaveFolder()));
    EXPECT_FALSE(system->LoadFile(values->Id()).has_value());
    system->LoadAll();
    EXPECT_EQ(coins->Value(), 77) << "nothing was loaded over it";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFixture, TriggersSaveAndLoad) {
    auto saveNow = Make<EventObject<>>("SaveNow");
    auto loadNow = Make<EventObject<>>("LoadNow");
    system->SetSaves({values.get()});
    system->SetLogEvents(false);
    system->SetTriggers({saveNow.get()}, {loadNow.get()});
    system->Initialize();
    coins->SetValue(21);
    saveNow->Invoke();
    coins->SetValue(0);
    loadNow->Invoke();
    EXPECT_EQ(coins->Value(), 21);
    // After Destruct the trigger object is still alive and can be raised, so a binding left behind
    // would call into a system that has ended.
    system->Destruct();
    coins->SetValue(0);
    loadNow->Invoke();
    EXPECT_EQ(coins->Value(), 0) << "unbound when the system ends";
}

TEST_F(SaveFixture, WritingWithAnEncodingThatDoesNotExistFails) {
    system->SetSaves({values.get()});
    system->Initialize();
    // The encoding is spoilt after the start, so the failure belongs to the write. It must come
    // before a file appears under the save's name.
    system->Directory().serializationType = static_cast<SerializationType>(1);
    try {
        system->SaveFile(std::any(int32_t{1}), values->Id());
        ADD_FAILURE() << "written";
    } catch (const SaveError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid serialization type");
    }
    EXPECT_FALSE(std::filesystem::exists(FileOf(*values)));
}

TEST_F(SaveFixture, AutosaveFiresOnScaledTimeAndRestartsAtZero) {
    system->SetLogEvents(false);
    system->SetSaves({values.get()});
    system->Initialize();
    AutoSaver* saver = system->GetAutoSaver();
    ASSERT_NE(saver, nullptr);
    int saves = 0;
    uint64_t counter = saver->onBeforeAutoSave.Add([&] { ++saves; });
    // 599 frames of 0.2 s make 119.8 s, still short of the interval; the 0.5 s frame below brings
    // 120.3 s and fires it once. The 0.3 s beyond 120 are not carried over. The tolerance of 0.01
    // allows for rounding over 599 float additions.
    for (int i = 0; i < 599; ++i)
        engine.Frame(0.2f); // 119.8 s
    EXPECT_EQ(saves, 0);
    EXPECT_NEAR(saver->TimePassed(), 119.8f, 1e-2);
    engine.Frame(0.5f);
    EXPECT_EQ(saves, 1);
    EXPECT_FLOAT_EQ(saver->TimePassed(), 0.0f) << "the remainder is dropped";
    EXPECT_TRUE(std::filesystem::exists(FileOf(*values)));
    saver->onBeforeAutoSave.Remove(counter); // the engine's quit outlives `saves`
}

TEST_F(SaveFixture, QuittingSaves) {
    system->SetLogEvents(false);
    system->SetSaves({values.get()});
    system->Initialize();
    coins->SetValue(99);
    // The engine's quit notice alone must write the 99, as SaveAll is not called here.
    engine.NotifyQuit();
    coins->SetValue(0);
    system->LoadAll();
    EXPECT_EQ(coins->Value(), 99);
}

} // namespace

namespace {

// A run with no data folder keeps its saves beside the program, never at the filesystem's root.
TEST_F(SaveFixture, WithoutADataFolderSavesStayInTheCurrentFolder) {
    // The data path is shared by the whole process, so it is put back before the test ends. The
    // last check also shows that RootSavePath follows the path as it is now, not as it was at an
    // earlier call.
    const std::string kept = engine::Application::PersistentDataPath();
    engine::Application::SetPersistentDataPath("");
    engine::LogCapture log;
    EXPECT_EQ(system->RootSavePath(), "./saves/");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "No persistent data folder is set; saves go to the current folder."));
    engine::Application::SetPersistentDataPath(kept);
    EXPECT_EQ(system->RootSavePath(), dataDir.string() + "/saves/");
}

} // namespace
