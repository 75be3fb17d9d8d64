// A scene object's value through the whole cycle: handed over before a save pass, written in its
// generic save's file, read back on the next start when the component is first enabled.
#include "tests/support/ContentFixture.h"
#include "tests/support/SaveFixture.h"

#include "engine/core/GameObject.h"
#include "saving/GenericSave.h"
#include "saving/MonoSave.h"

using namespace savetest;

namespace {

class Counter : public MonoSaveable {
public:
    int32_t count = 0;
    int loads = 0;
    std::any Save() override { return std::any(count); }
    void Load(const std::any& data) override {
        ++loads;
        if (auto* c = std::any_cast<int32_t>(&data)) count = *c;
    }
};

// Keeps a label beside the MonoSave, through the MonoSave itself.
class Label : public engine::Behaviour, public IMonoSaveable {
public:
    std::string text;
    std::string loaded;
    void Load(MonoSave& from) override {
        if (auto* c = std::any_cast<int32_t>(&from.Data())) loaded = "count " + std::to_string(*c);
    }
    void Save(MonoSave& to) override { text = "saved " + std::to_string(std::any_cast<int32_t>(to.Data())); }
};

struct MonoSaveFixture : SaveFixture {
    std::unique_ptr<GenericSave> scene = Make<GenericSave>("Scene");
    MonoSaveFixture() {
        scene->SetSaveID(Id("scene"));
        system->SetSaves({scene.get()});
        system->SetLogEvents(false);
        system->Initialize();
    }
    // An active object, so its MonoSave loads at once.
    MonoSave& Spawn(const std::string& name, const std::string& id, Counter*& counter, Label*& label) {
        auto& go = engine::GameObject::Create(name);
        go.SetActive(false);
        counter = &go.AddComponent<Counter>();
        label = &go.AddComponent<Label>();
        auto& mono = go.AddComponent<MonoSave>();
        mono.Setup(Id(id), scene.get(), counter);
        go.SetActive(true);
        return mono;
    }
};

TEST_F(MonoSaveFixture, AValueIsSavedWithThePassAndLoadedOnTheNextStart) {
    Counter* counter = nullptr;
    Label* label = nullptr;
    MonoSave& first = Spawn("Door", "door-cycle", counter, label);
    EXPECT_FALSE(first.SuccessfulyLoaded()) << "no file yet";
    EXPECT_EQ(counter->loads, 1) << "the target hears of the empty value too";
    counter->count = 5;
    system->SaveAll();
    EXPECT_EQ(label->text, "saved 5") << "the IMonoSaveable saw the value before the file was written";

    // The next start: the save reads its file; a new component under another id takes no value.
    scene->LoadDefault();
    system->LoadAll();
    std::any stored;
    ASSERT_TRUE(scene->TryGetMonoSave("door-cycle", stored));
    EXPECT_EQ(std::any_cast<int32_t>(stored), 5);

    // A component made inactive never loads, so its id stays free for the one that does.
    auto& holder = engine::GameObject::Create("Holder");
    holder.SetActive(false);
    auto& stash = holder.AddComponent<MonoSave>();
    stash.Setup(Id("chest-cycle"), scene.get());
    stash.SetData(std::any(int32_t{9}));
    scene->SetMonoSave(stash);
    system->SaveAll();
    scene->LoadDefault();
    system->LoadAll();

    int afterLoads = 0;
    auto& go = engine::GameObject::Create("Chest");
    go.SetActive(false);
    auto& chestCounter = go.AddComponent<Counter>();
    auto& chestLabel = go.AddComponent<Label>();
    auto& chest = go.AddComponent<MonoSave>();
    chest.Setup(Id("chest-cycle"), scene.get(), &chestCounter);
    chest.afterLoad.listeners.Add([&](const engine::Ref<MonoSave>& m) {
        EXPECT_EQ(m.Get(), &chest);
        ++afterLoads;
    });
    go.SetActive(true);
    EXPECT_TRUE(chest.SuccessfulyLoaded());
    EXPECT_EQ(chestCounter.count, 9);
    EXPECT_EQ(chestLabel.loaded, "count 9");
    EXPECT_EQ(afterLoads, 1);
}

TEST_F(MonoSaveFixture, IdentifierProblemsAreLoggedAndLeaveTheComponentUnloaded) {
    Counter* counter = nullptr;
    Label* label = nullptr;
    Spawn("First", "twin-id", counter, label);
    engine::LogCapture log;
    MonoSave& twin = Spawn("Twin", "twin-id", counter, label);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Twin have same GUID as other item, regenerate it with context menu"));
    EXPECT_EQ(counter->loads, 0);
    EXPECT_FALSE(twin.SuccessfulyLoaded());

    Spawn("Blank", "", counter, label);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Blank doesn't have SaveID, generate it with context menu"));
    EXPECT_EQ(counter->loads, 0);
}

TEST_F(MonoSaveFixture, DataThatCannotBeWrittenIsRefusedByName) {
    auto& go = engine::GameObject::Create("Lamp");
    go.SetActive(false);
    auto& mono = go.AddComponent<MonoSave>();
    mono.Setup(Id("lamp"), scene.get());
    engine::LogCapture log;
    scene->SetMonoSave(mono);
    mono.SetData(std::any(3.5L)); // no save file can hold a long double
    scene->SetMonoSave(mono);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Data of Lamp is not serializable"));
    std::any stored;
    EXPECT_FALSE(scene->TryGetMonoSave("lamp", stored));
}

} // namespace

namespace {

class MonoSaveContentTest : public ContentFixture {};

// Scenes made for the game name the generator beside their MonoSaves.
TEST_F(MonoSaveContentTest, ASceneWithAGuidGeneratorLoads) {
    UseContent({{"scenes/Room.scene.json", R"({"objects": [{"name": "Door", "components": [
        {"type": "MonoGUIDGenerator"}, {"type": "MonoSave", "fields": {"_saveId": {"_GUID": "door-in-content"}}}]}]})"}});
    engine::SceneManager::LoadScene("scenes/Room.scene.json");
    engine::GameObject* door = engine::GameObject::Find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_NE(door->GetComponent<MonoGUIDGenerator>(), nullptr);
    ASSERT_NE(door->GetComponent<MonoSave>(), nullptr);
    EXPECT_EQ(door->GetComponent<MonoSave>()->GetSaveID().ToString(), "door-in-content");
}

} // namespace
