/*
 * Covers the enum listing and the three-dimensional grid, first in plain code and then through
 * content. The enums and component types are registered with the reflection macros, which lets a
 * scene name them and fill their fields. The grid keeps a size beside nested x, y and z lists, and
 * much of the testing concerns what happens when the two disagree: a content error at load, or an
 * exception when code reads a cell.
 */
#include "tests/support/ContentFixture.h"

#include "engine/assets/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/utils/EnumProvider.h"
#include "foundation/utils/EnumUtils.h"
#include "foundation/utils/SerializableArray3D.h"

#include <vector>

using namespace quorvel::Runtime;

namespace {

// The values are not in ascending order, so a list sorted by value would begin with Garage and
// fail the order test below.
enum class RoomKind { Kitchen = 2, Garage = 0, Garden = 7 };
// Has no QUORVEL_ENUM entry, so a lookup finds nothing to list.
enum class Unregistered { A, B };

class RoomKindProvider : public EnumProvider<RoomKind> {};
class GridHolder : public engine::Behaviour {
public:
    SerializableArray3D<int> _grid;
};

} // namespace

QUORVEL_ENUM(RoomKind, {{"Kitchen", 2}, {"Garage", 0}, {"Garden", 7}});
// The template instance is registered as a type of its own, and the provider below names it as its
// base; that is how "Enum" can be set on the provider in a scene.
QUORVEL_TYPE_NAMED(EnumProvider<RoomKind>, "EnumProvider<UtilsTestRoomKind>") {
    type.Base<engine::Behaviour>();
    EnumProvider<RoomKind>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(RoomKindProvider, "UtilsTestRoomKindProvider") {
    type.Base<EnumProvider<RoomKind>>();
}
QUORVEL_ARRAY3D(int, "SerializableArray3D<int>")
QUORVEL_TYPE_NAMED(GridHolder, "UtilsTestGridHolder") {
    type.Base<engine::Behaviour>().Field<&GridHolder::_grid>("_grid");
}

namespace {

TEST(EnumUtilsTest, ListsValuesInTheirRegisteredOrderAndNothingForAnUnknownEnum) {
    EXPECT_EQ(EnumUtils::GetAllEnumValues<RoomKind>(),
              (std::vector<RoomKind>{RoomKind::Kitchen, RoomKind::Garage, RoomKind::Garden}));
    // Opened after the successful listing, so the one error counted comes from the unknown enum.
    engine::LogCapture log;
    EXPECT_TRUE(EnumUtils::GetAllEnumValues<Unregistered>().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(SerializableArray3DTest, EveryCellExistsWithADefaultAndRangesFollowTheSize) {
    SerializableArray3D<int> grid(Vector3Int(2, 3, 4));
    EXPECT_EQ(grid.Size(), Vector3Int(2, 3, 4));
    EXPECT_EQ(grid(1, 2, 3), 0);
    grid(1, 2, 3) = 9;
    // The same cell reached through the raw lists: x picks the column, y the row in it, z the cell
    // in that row.
    EXPECT_EQ(grid.m_x[1].m_y[2].m_z[3], 9);

    // Each failing case leaves the range on one axis alone, once at the size itself and once at
    // -1, so a missing check on one axis can't hide behind another.
    struct Case {
        Vector3Int at;
        bool in;
    } cases[] = {{{0, 0, 0}, true},  {{1, 2, 3}, true},   {{2, 0, 0}, false},  {{0, 3, 0}, false},
                 {{0, 0, 4}, false}, {{-1, 0, 0}, false}, {{0, -1, 0}, false}, {{0, 0, -1}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(grid.InRange(c.at), c.in) << c.at.x << " " << c.at.y << " " << c.at.z;
}

TEST(SerializableArray3DTest, ItemsSkipEmptyCellsZOutermostAndXInnermost) {
    int a = 1, b = 2, c = 3;
    SerializableArray3D<int*> grid(2, 2, 2);
    // The walk is z, then y, then x: (0,0,0) is empty, (1,0,0) gives a, (0,1,0) gives b, (1,1,0)
    // is empty, and z = 1 begins with c. The null cells are left out.
    grid(1, 0, 0) = &a; // x innermost: before (0, 1, 0)
    grid(0, 1, 0) = &b;
    grid(0, 0, 1) = &c; // z outermost: last
    EXPECT_EQ(grid.GetItems(), (std::vector<int*>{&a, &b, &c}));
}

TEST(SerializableArray3DTest, NeighboursAreOneClampedStepAway) {
    int a = 1;
    SerializableArray3D<int*> grid(3, 1, 1);
    grid(2, 0, 0) = &a;
    struct Case {
        Vector3Int of, direction;
        bool found;
        // What `cell` must hold after the call, on failure as well.
        int* cell;
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, true, &a},
        {{1, 0, 0}, {5, 0, 0}, true, &a},       // a long direction is still one step
        {{0, 0, 0}, {1, 0, 0}, false, nullptr}, // inside, but empty
        {{2, 0, 0}, {1, 0, 0}, false, nullptr}, // outside
        {{0, 0, 0}, {0, -3, 0}, false, nullptr},
    };
    for (const Case& c : cases) {
        // Starts non-null, so the failing cases prove that the call writes null instead of leaving
        // the caller's old pointer.
        int* cell = &a;
        EXPECT_EQ(grid.TryGetNeighbour(c.of, c.direction, cell), c.found)
            << c.of.x << " dir " << c.direction.x;
        EXPECT_EQ(cell, c.cell);
    }
}

class UtilsContentTest : public ContentFixture {};

TEST_F(UtilsContentTest, ProvidersAndGridsReadAsAuthored) {
    // The lists nest as the size says: two columns, each with one row of one cell.
    UseContent({{"scenes/Room.scene.json", R"({"objects": [{"name": "Room", "components": [
        {"type": "UtilsTestRoomKindProvider", "fields": {"Enum": "Garden"}},
        {"type": "UtilsTestGridHolder", "fields": {"_grid": {"m_size": {"x": 2, "y": 1, "z": 1},
            "m_x": [{"m_y": [{"m_z": [4]}]}, {"m_y": [{"m_z": [5]}]}]}}}]}]})"}});
    engine::SceneManager::LoadScene("scenes/Room.scene.json");
    engine::GameObject* room = engine::GameObject::Find("Room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetComponent<RoomKindProvider>()->Enum, RoomKind::Garden);
    const SerializableArray3D<int>& grid = room->GetComponent<GridHolder>()->_grid;
    EXPECT_EQ(grid.Size(), Vector3Int(2, 1, 1));
    EXPECT_EQ(grid(0, 0, 0), 4);
    EXPECT_EQ(grid(1, 0, 0), 5);
    // For a plain int grid the same walk gives x = 0 first, then x = 1.
    EXPECT_EQ(grid.GetItems(), (std::vector<int>{4, 5}));
}

TEST_F(UtilsContentTest, AGridWhoseSizeAndListsDisagreeIsAContentErrorAtLoad) {
    // The first three cases break one list level each, and `pointer` is the path below "_grid"
    // where the error must be reported. Leaving "m_x" out counts as zero columns. A negative size
    // is reported at "m_size", not at the lists.
    struct Case {
        const char* grid;
        const char* pointer;
        const char* reason;
    } cases[] = {
        {R"({"m_size": {"x": 2, "y": 2, "z": 1}, "m_x": [{"m_y": [{"m_z": [4]}]}]})", "/m_x",
         "holds 1 columns for a 2x2x1 grid, not 2"},
        {R"({"m_size": {"x": 1, "y": 2, "z": 1}, "m_x": [{"m_y": [{"m_z": [4]}]}]})", "/m_x/0/m_y",
         "holds 1 rows for a 1x2x1 grid, not 2"},
        {R"({"m_size": {"x": 1, "y": 1, "z": 1}, "m_x": [{"m_y": [{"m_z": [4, 5]}]}]})", "/m_x/0/m_y/0/m_z",
         "holds 2 cells for a 1x1x1 grid, not 1"},
        {R"({"m_size": {"x": 1, "y": 1, "z": 1}})", "/m_x", "holds 0 columns for a 1x1x1 grid, not 1"},
        {R"({"m_size": {"x": -1, "y": 0, "z": 0}, "m_x": []})", "/m_size",
         "a grid's size cannot be negative (-1x0x0)"},
    };
    for (const Case& c : cases) {
        const std::string scene = std::string(R"({"objects": [{"name": "Room", "components": [
            {"type": "UtilsTestGridHolder", "fields": {"_grid": )") +
                                  c.grid + "}}]}]}";
        // Fresh content for each case, under the same scene path.
        UseContent({{"scenes/Room.scene.json", scene}});
        try {
            engine::SceneManager::LoadScene("scenes/Room.scene.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded " << c.grid;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "scenes/Room.scene.json") << c.grid;
            EXPECT_EQ(e.JsonPath(), std::string("/objects/0/components/0/fields/_grid") + c.pointer)
                << c.grid;
            EXPECT_EQ(e.Reason(), c.reason);
        }
    }
}

TEST(SerializableArray3DTest, AGridWhoseListsCodeShortenedFailsClearlyInsteadOfReadingPastThem) {
    SerializableArray3D<int> grid(2, 2, 1);
    // The size still says 2x2x1 but only column 0 is left, so (0, 0, 0) stays readable.
    grid.m_x.pop_back();
    EXPECT_EQ(grid.ShapeMismatch().first, "/m_x");
    EXPECT_EQ(grid(0, 0, 0), 0);
    try {
        // x is innermost, so the walk reads (0, 0, 0) and then asks for (1, 0, 0), the first cell
        // without a list behind it.
        grid.GetItems();
        ADD_FAILURE() << "read past the lists";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cell (1, 0, 0) of a 2x2x1 grid: the grid's lists are shorter than its size");
    }
    // Outside the size itself, which is also an out_of_range.
    EXPECT_THROW(grid(2, 0, 0), std::out_of_range);
}

} // namespace
