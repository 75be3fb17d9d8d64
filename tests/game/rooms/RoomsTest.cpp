// The shipped rooms screen over the shipped saves, in a fresh data folder: paying hammers into
// rooms and pieces, the order they are offered in, rooms unlocking one after another, and every
// piece's progress surviving a second launch.
#include "cameras/VirtualCameraTarget.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/sdk/AnalyticsLog.h"
#include "foundation/data/IntObject.h"
#include "game/integrations/AnalyticsManager.h"
#include "game/rooms/Decorations.h"
#include "game/rooms/HammerButton.h"
#include "game/rooms/Room.h"
#include "game/rooms/RoomContent.h"
#include "game/rooms/RoomsController.h"
#include "saving/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace Game::Scripts::Runtime::Rooms;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// One launch of the game: the constructor starts it and the destructor ends it. The data folder
// belongs to the caller and outlives the run, so a second RoomsRun over the same folder sees what
// the first one saved. Two of them must not be alive together, since the scene, the save system
// and the data path are reached through statics.
struct RoomsRun {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::AssetDatabase> db;

    explicit RoomsRun(const std::filesystem::path& data) {
        // The path is set before anything else is created, because the save system initialized
        // below works in this folder.
        engine::Application::SetPersistentDataPath(data.string());
        engine = std::make_unique<engine::Engine>();
        db = std::make_unique<engine::AssetDatabase>(QUORVEL_CONTENT_DIR);
        // The saves are initialized ahead of the scene, so the rooms can take their progress from
        // them as they start.
        db->Find<quorvel::Runtime::Saving::SaveSystem>("saving/SaveSystem")->Initialize();
        db->InstallSceneLoading();
        engine::GameObject::Create("Analytics").AddComponent<Game::Integrations::AnalyticsManager>();
        // Loaded additively so that the Analytics object created just above stays alive next to
        // the rooms.
        engine::SceneManager::LoadScene("scenes/Rooms.scene.json", engine::LoadSceneMode::Additive);
        Frames(2);
    }
    ~RoomsRun() {
        // The save system is taken down while the engine and the database it came from still
        // exist. The instance can be null, hence the check.
        if (auto* s = quorvel::Runtime::Saving::SaveSystem::Instance()) s->Destruct();
        engine->Shutdown();
        db.reset();
        engine.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(FRAME);
    }
    quorvel::Runtime::IntObject& Hammers() { return *db->Find<quorvel::Runtime::IntObject>("data/Hammers"); }
    static RoomsController& Controller() {
        return *engine::GameObject::Find("Rooms")->GetComponent<RoomsController>();
    }
    static Room& RoomAt(size_t i) {
        const auto& rooms = Controller().Rooms();
        // Throws where a test would assert, because the gtest ASSERT macros return without a value
        // and cannot be used in a function that returns a reference. The exception still fails the
        // test, with the index in its text.
        if (i >= rooms.size() || !rooms[i].Get()) throw std::logic_error("no room " + std::to_string(i));
        return *rooms[i].Get();
    }
    // The path names child objects below Rooms, separated by slashes, such as
    // Bedroom/Bed/NightLamp for a piece that hangs on another piece.
    static RoomContent& Piece(const std::string& path) {
        engine::Transform* t = engine::GameObject::Find("Rooms")->transform().Find(path);
        if (!t) throw std::logic_error("no piece " + path);
        return *t->gameObject().GetComponent<RoomContent>();
    }
    // Presses the room's first button `times` times, as the player taps it.
    void Press(Room& room, int times) {
        for (int i = 0; i < times; ++i) {
            // The list is read anew for each press, since a press can open a piece and put another
            // button first. An empty list ends Press but not the test that called it.
            ASSERT_FALSE(room.Buttons().empty());
            room.Buttons().front().Get()->OnClick();
            Frames(1);
        }
    }
    // GUIDs of the things on offer, in button order. Empty references and buttons without an owner
    // are left out, so the result can be shorter than the button list.
    static std::vector<std::string> Offered(Room& room) {
        std::vector<std::string> out;
        for (auto& b : room.Buttons())
            if (HammerButton* button = b.Get(); button && button->Owner())
                out.push_back(button->Owner()->GetGUID());
        return out;
    }
};

// Holds what must outlast a single launch: the data folder and the log. A RoomsRun is a local of
// the test body and is destroyed before TearDown, so the log printed after a failure includes the
// lines of its shutdown.
class Rooms : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.Lines())
                std::fprintf(stderr, "log: %s\n", line.message.c_str());
    }
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quorvel-rooms-" + std::to_string(::getpid()));
    engine::LogCapture log;
    // Cleared on both sides of a test: before, against leftovers of an earlier process with the
    // same id, and after, so the next test starts with no saves.
    Rooms() { std::filesystem::remove_all(data); }
    ~Rooms() override { std::filesystem::remove_all(data); }
};

// A press pays one hammer into the first button. The bedroom takes 3 and the bed 4, so 100 hammers
// end at 93.
TEST_F(Rooms, ARoomOffersItselfUntilPaidThenItsPiecesInTreeOrder) {
    RoomsRun run(data);
    Room& bedroom = RoomsRun::RoomAt(0);
    EXPECT_EQ(RoomsRun::Offered(bedroom), std::vector<std::string>{"bedroom"});
    EXPECT_FALSE(RoomsRun::Piece("Bedroom/Bed").gameObject().ActiveSelf()) << "closed pieces are hidden";
    run.Hammers().SetValue(100);
    run.Press(bedroom, 3);
    EXPECT_TRUE(bedroom.opened());
    // Three buttons at most, in the order the room lists its pieces.
    EXPECT_EQ(RoomsRun::Offered(bedroom),
              (std::vector<std::string>{"bedroom.bed", "bedroom.shelf", "bedroom.chair"}));
    // The opened bed leaves the list and its child, the lamp, takes its place ahead of the bed's
    // siblings. The chair keeps the third button, so the list is still at its limit.
    run.Press(bedroom, 4); // the bed: its lamp comes first now
    EXPECT_TRUE(RoomsRun::Piece("Bedroom/Bed").gameObject().ActiveSelf());
    EXPECT_EQ(RoomsRun::Offered(bedroom),
              (std::vector<std::string>{"bedroom.bed.nightlamp", "bedroom.shelf", "bedroom.chair"}));
    EXPECT_EQ(run.Hammers().Value(), 93);
    auto* shutter = bedroom.gameObject().GetComponentInChildren<RollerShutter>();
    // 90 frames at 1/60 second give the shutter a second and a half to finish moving.
    run.Frames(90);
    EXPECT_FLOAT_EQ(shutter->Progress(), 0.0f) << "the shutter is up";
}

TEST_F(Rooms, TheNextRoomUnlocksWhenTheLastPieceOpensAndTheViewGlidesThere) {
    RoomsRun run(data);
    Room& bedroom = RoomsRun::RoomAt(0);
    Room& kitchen = RoomsRun::RoomAt(1);
    EXPECT_TRUE(kitchen.IsLocked());
    ASSERT_FALSE(kitchen.Buttons().empty());
    EXPECT_TRUE(kitchen.Buttons().front().Get()->ShowsLock());
    Room* unlocked = nullptr;
    // The callback keeps the last room announced, so the check below shows both that the event
    // came and that it named the kitchen.
    RoomsRun::Controller().roomUnlocked.Add([&](Room* r) { unlocked = r; });
    // The button is tried with an empty purse first, then the amount is raised far above what the
    // loop below can spend.
    run.Hammers().SetValue(0);
    EXPECT_FALSE(bedroom.Buttons().front().Get()->Affordable());
    run.Hammers().SetValue(1000);
    int presses = 0;
    // The cap of 200 presses turns a bedroom that stops opening into failed checks below, where an
    // open loop would hang the run.
    while (!bedroom.IsAllContentOpened() && presses++ < 200)
        run.Press(bedroom, 1);
    EXPECT_EQ(unlocked, &kitchen);
    EXPECT_FALSE(kitchen.IsLocked());
    EXPECT_FALSE(kitchen.Buttons().front().Get()->ShowsLock());
    auto* target = engine::GameObject::Find("CameraTarget");
    // Two seconds of frames for the camera target to glide to the unlocked room.
    run.Frames(120);
    const engine::Bounds b = kitchen.Bounds();
    // The target should rest at the room's mid-height: a room from y 4 to y 8 would put it at 6,
    // give or take 0.1.
    EXPECT_NEAR(target->transform().Position().y, (b.Min().y + b.Max().y) * 0.5f, 0.1f);
}

TEST_F(Rooms, EveryPiecesProgressSurvivesASecondLaunch) {
    {
        // The block ends the first launch completely before the second one starts over the same
        // folder.
        RoomsRun run(data);
        run.Hammers().SetValue(1000);
        Room& bedroom = RoomsRun::RoomAt(0);
        int presses = 0;
        while (!bedroom.IsAllContentOpened() && presses++ < 200)
            run.Press(bedroom, 1);
        // The kitchen takes payments now because the loop above opened the last piece of the
        // bedroom. Two presses leave it started but closed, which tests progress that is neither
        // zero nor full.
        run.Press(RoomsRun::RoomAt(1), 2); // the kitchen, part paid: written at the next save
        quorvel::Runtime::Saving::SaveSystem::Instance()->SaveAll();
    }
    RoomsRun next(data);
    EXPECT_TRUE(RoomsRun::RoomAt(0).IsAllContentOpened());
    EXPECT_EQ(RoomsRun::RoomAt(1).CurrentProgress(), 2);
    EXPECT_FALSE(RoomsRun::RoomAt(1).IsLocked()) << "locks follow the loaded progress";
    // The kitchen is only part paid, so the third room is still waiting for it.
    EXPECT_TRUE(RoomsRun::RoomAt(2).IsLocked());
    EXPECT_TRUE(RoomsRun::Piece("Bedroom/Bed/NightLamp").gameObject().ActiveSelf());
}

TEST_F(Rooms, OpeningAllSkipsWhatIsOpenAndAResetClosesDoorsToo) {
    RoomsRun run(data);
    run.Hammers().SetValue(100);
    run.Press(RoomsRun::RoomAt(0), 3); // the bedroom itself
    // The analytics log is static and already holds the unlocking of the bedroom by the three
    // presses. Clearing it leaves only events that OpenAllAndSave causes.
    engine::sdk::AnalyticsLog::Clear();
    auto* bridge = engine::GameObject::Find("Rooms")->GetComponent<RoomsSaveController>();
    bridge->OpenAllAndSave();
    int bedroomEvents = 0;
    // The name is compared first, so the room_name lookup, which throws when the parameter is
    // absent, runs for unlock events alone.
    for (const auto& e : engine::sdk::AnalyticsLog::Recent())
        if (e.name == "af_room_unlocked" && std::get<std::string>(e.parameters.at("room_name")) == "bedroom")
            ++bedroomEvents;
    EXPECT_EQ(bedroomEvents, 0) << "the bedroom was already open";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(RoomsRun::RoomAt(i).IsAllContentOpened());
    run.Frames(60);
    auto& door = RoomsRun::Piece("Bedroom/Door");
    // The closed door's model stands at 180 degrees about y, as the check after the reset
    // confirms. An open one must have turned more than 90 degrees away from that, and the 60
    // frames above give it a second to do so.
    EXPECT_GT(engine::Quaternion::Angle(door.transform().Find("Model")->LocalRotation(),
                                        engine::Quaternion::Euler({0, 180, 0})),
              90.0f);

    bridge->ResetAndLoad();
    // Locks depend on the progress of the rooms, so they are worked out again once the reset has
    // put it back to zero.
    RoomsRun::Controller().UpdateRoomsLockState();
    EXPECT_EQ(RoomsRun::RoomAt(0).CurrentProgress(), 0);
    EXPECT_FALSE(RoomsRun::Piece("Bedroom/Bed").gameObject().ActiveSelf());
    EXPECT_NEAR(engine::Quaternion::Angle(door.transform().Find("Model")->LocalRotation(),
                                          engine::Quaternion::Euler({0, 180, 0})),
                0.0f, 0.01f)
        << "a reset door looks closed";
    // With no progress left the second room is locked again, while the first has no room before it
    // to wait for.
    EXPECT_TRUE(RoomsRun::RoomAt(1).IsLocked());
    EXPECT_FALSE(RoomsRun::RoomAt(0).IsLocked());
}

} // namespace

#include "engine/platform/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRenderer.h"

#include <cstdlib>

namespace {

// The bedroom half built and all three rooms built, drawn offscreen; with QUORVEL_WRITE_SCREENSHOTS
// set they are written to docs/screenshots.
TEST_F(Rooms, Pictures) {
    RoomsRun run(data);
    // Declared after the run and before the renderers, so destruction goes the other way round:
    // the renderers first, then the window they draw to, then the engine.
    std::unique_ptr<engine::Window> window;
    try {
        window = engine::Window::OpenOffscreen(540, 960);
    } catch (const engine::RenderError& e) {
        // A machine without a usable graphics context skips the test. The skip returns from here,
        // and the run still shuts down through its destructor.
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << e.what();
    }
    // The screen size is global and has to match the window, so that layout and picture agree. The
    // last line of the test puts the default back for the tests that follow.
    engine::Screen::SetSize(540, 960);
    engine::SceneRenderer renderer(*run.engine, *window, false);
    engine::ui::UiRenderer ui(renderer);
    // Draws and captures a frame. The picture is returned in either case, since the brightness
    // check needs it even when no file is written.
    auto shoot = [&](const char* name) {
        renderer.Render();
        engine::Image picture = renderer.Capture();
        if (std::getenv("QUORVEL_WRITE_SCREENSHOTS"))
            picture.WritePng(std::string(QUORVEL_SOURCE_DIR) + "/docs/screenshots/" + name);
        return picture;
    };
    // More than the ten presses below can spend at one hammer each, so none of them is refused.
    run.Hammers().SetValue(40);
    Room& bedroom = RoomsRun::RoomAt(0);
    run.Press(bedroom, 3 + 4 + 3); // the room, the bed, the shelf
    run.Frames(120);
    engine::Image half = shoot("rooms-half-built.png");
    engine::GameObject::Find("Rooms")->GetComponent<RoomsSaveController>()->OpenAllAndSave();
    run.Frames(180);
    shoot("rooms-built.png");
    // The exact centre of the 540 by 960 picture. The three channels must add up to more than 120,
    // so a grey of 40 in each would just fail.
    const auto mid = half.Pixel(270, 480);
    EXPECT_GT(mid.r + mid.g + mid.b, 120) << "the lit bedroom fills the middle of the screen";
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

} // namespace
