// The UI's per-frame cost on a 500-element screen shaped like the store: a scroll view of
// cells (panel, icon, price, button), a row of tabs and a header. Measures the layout pass, the
// layout plus event pass with the pointer dragging the list, and the geometry build for drawing,
// with the heap allocations per steady-state frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace engine;
using namespace engine::ui;

// Builds a store-like screen of 500 elements and times separate parts of the UI's frame on it:
// layout alone, a whole frame with a moving pointer, and building the geometry. Two smaller scenes
// time a long column of rows and the ordering of many canvases. Most of the benchmarks read the
// allocation counter after a warm-up and again after the loop, and divide the difference by the
// passes made, so first-time growth stays out of the figure. An Engine is created before any game
// object.
constexpr float FRAME = 1.0f / 60.0f;

// Creates a child rectangle under parent. The parent is set before the anchors and size, as those
// are measured against it. The returned reference belongs to the new object, and callers add their
// components through it.
RectTransform& Element(const char* name, RectTransform& parent, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 position, Vector2 size) {
    auto& go = GameObject::Create(name);
    go.transform().SetParent(&parent.transform(), false);
    auto& rect = go.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

struct Screen500 {
    Canvas* canvas = nullptr;
    int elements = 0;

    Screen500() {
        // The screen matches the scaler's reference resolution below, so the sizes in this scene
        // are screen pixels at a scale of 1.
        Screen::SetSize(1080, 1920);
        auto& root = GameObject::Create("Canvas");
        RectTransform& rootRect = root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        auto& scaler = root.AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        scaler.SetMatchWidthOrHeight(0.5f);
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        // Counts the root canvas. The event system object has no rectangle and is left out of the
        // total.
        elements = 1;

        RectTransform& header = Element("Header", rootRect, {0, 1}, {1, 1}, {0, -100}, {0, 200});
        header.gameObject().AddComponent<Image>();
        header.gameObject().AddComponent<CanvasGroup>();
        Element("Title", header, {0, 0}, {1, 1}, {}, {}).gameObject().AddComponent<Text>().SetText("Store");
        RectTransform& tabs = Element("Tabs", rootRect, {0, 1}, {1, 1}, {0, -300}, {-80, 120});
        tabs.gameObject().AddComponent<HorizontalLayoutGroup>().SetChildControlWidth(true);
        elements += 3;
        for (int i = 0; i < 3; ++i) {
            RectTransform& tab = Element("Tab", tabs, {}, {}, {}, {100, 100});
            tab.gameObject().AddComponent<Image>();
            tab.gameObject().AddComponent<Button>();
            Element("Label", tab, {0, 0}, {1, 1}, {}, {}).gameObject().AddComponent<Text>().SetText("Tab");
            elements += 2;
        }
        RectTransform& view = Element("Scroll", rootRect, {0, 0}, {1, 1}, {0, -200}, {-80, -600});
        view.gameObject().AddComponent<Image>();
        view.gameObject().AddComponent<RectMask2D>();
        auto& scroll = view.gameObject().AddComponent<ScrollRect>();
        RectTransform& content = Element("Content", view, {0, 1}, {1, 1}, {}, {0, 0});
        content.SetPivot({0.5f, 1});
        auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
        // Three cells and two gaps take 3 * 290 + 2 * 25 = 920, which fits the view's width of
        // 1080 - 80 = 1000.
        grid.SetCellSize({290, 260});
        grid.SetSpacing({25, 25});
        grid.SetConstraint(GridConstraint::FixedColumnCount);
        grid.SetConstraintCount(3);
        // The content starts with no height and takes it from the grid. 122 cells make 41 rows, or
        // 41 * 260 + 40 * 25 = 11660, far more than the view's 1320, so there is plenty to scroll.
        content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
        scroll.SetContent(&content);
        scroll.SetHorizontal(false);
        elements += 2;
        // A cell adds four elements. The header, title, tabs, labels, view and content bring the
        // count to 12 with the canvas, so 122 cells make exactly 500. An element added above
        // changes the number of cells, and the total may then stop short of 500.
        while (elements + 4 <= 500) {
            RectTransform& cell = Element("Cell", content, {}, {}, {}, {10, 10});
            cell.gameObject().AddComponent<Image>();
            cell.gameObject().AddComponent<Button>();
            Element("Icon", cell, {0.5f, 1}, {0.5f, 1}, {0, -70}, {90, 90})
                .gameObject()
                .AddComponent<Image>();
            Element("Price", cell, {0, 0}, {1, 0}, {0, 45}, {0, 60})
                .gameObject()
                .AddComponent<Text>()
                .SetText("300");
            Element("Badge", cell, {1, 1}, {1, 1}, {-20, -20}, {40, 40}).gameObject().AddComponent<Image>();
            elements += 4;
        }
    }
};

// The pointer sweeps up and down over the list while held: enter/exit, drags and scrolling.
void MovePointer(uint64_t frame) {
    // The pointer moves between y = 600 and 1200 at the middle of the screen, one sweep up and
    // down taking about 126 frames.
    float y = 900.0f + 300.0f * std::sin(static_cast<float>(frame) * 0.05f);
    // Held for 120 frames, then released for 120: frames 0 to 119 are down, 120 to 239 are up.
    InputState::SetPointer({540.0f, y}, (frame / 120) % 2 == 0);
}

void BM_UiLayoutPass(benchmark::State& state) {
    Engine engine;
    Screen500 screen;
    for (int i = 0; i < 5; ++i)
        engine.Frame(FRAME);
    uint64_t before = benchsupport::Allocations(), frames = 0;
    for (auto _ : state) {
        // Nothing changes between passes, so this is the cost of laying out a screen that is
        // already settled.
        screen.canvas->UpdateLayout();
        ++frames;
    }
    state.counters["elements"] = screen.elements;
    state.counters["allocs/frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_UiLayoutPass);

void BM_UiLayoutAndEventFrame(benchmark::State& state) {
    Engine engine;
    Screen500 screen;
    // Warm up through a full press, drag and release so every list has grown.
    for (uint64_t f = 0; f < 480; ++f) {
        MovePointer(f);
        engine.Frame(FRAME);
    }
    uint64_t before = benchsupport::Allocations(), frames = 0;
    for (auto _ : state) {
        // The warm-up covered two full cycles of 240 frames. Going on from 480 keeps the pointer's
        // path unbroken and starts the timing with a new press.
        MovePointer(480 + frames);
        engine.Frame(FRAME);
        ++frames;
    }
    state.counters["elements"] = screen.elements;
    state.counters["allocs/frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_UiLayoutAndEventFrame);

void BM_UiGeometry(benchmark::State& state) {
    Engine engine;
    Screen500 screen;
    // One frame lays the screen out first, so the mesh is built from finished rectangles.
    engine.Frame(FRAME);
    UiMesh mesh;
    // Built once before the count, so the first growth of the mesh's buffers is not charged to the
    // loop.
    screen.canvas->BuildMesh(mesh);
    uint64_t before = benchsupport::Allocations(), frames = 0;
    for (auto _ : state) {
        // Emptied before each build, so the vertex counter below describes one frame's geometry
        // and not a sum.
        mesh.Clear();
        screen.canvas->BuildMesh(mesh);
        ++frames;
    }
    state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
    state.counters["allocs/frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_UiGeometry);

// A column of n rows laid out in one pass, in order and reversed: both linear in the rows.
void BM_VerticalGroupLayout(benchmark::State& state) {
    Engine engine;
    Screen::SetSize(1080, 1920);
    auto& root = GameObject::Create("Canvas");
    RectTransform& rootRect = root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    RectTransform& column = Element("Column", rootRect, {0, 0}, {1, 1}, {}, {});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    // The second argument picks the arrangement and the first the number of rows, which gives four
    // runs.
    group.SetReverseArrangement(state.range(1) != 0);
    for (int64_t i = 0; i < state.range(0); ++i)
        Element("Row", column, {0, 1}, {0, 1}, {}, {100, 20});
    // The first layout of the new rows is done here, outside the timing.
    canvas.UpdateLayout();
    for (auto _ : state)
        canvas.UpdateLayout();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VerticalGroupLayout)
    ->ArgsProduct({{1000, 5000}, {0, 1}})
    ->ArgNames({"rows", "reversed"})
    ->Unit(benchmark::kMillisecond);

// Root canvases put in draw order, as the layout, the event pass and the renderer each ask.
void BM_RootsInDrawOrder(benchmark::State& state) {
    Engine engine;
    // With 10 canvases the sorting orders run 10, 9, down to 1.
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto& go = GameObject::Create("Canvas");
        go.AddComponent<RectTransform>();
        // Enabled in the reverse of their draw order: the worst case for an insertion sort.
        go.AddComponent<Canvas>().SetSortingOrder(static_cast<int>(state.range(0) - i));
    }
    uint64_t before = benchsupport::Allocations(), calls = 0;
    for (auto _ : state) {
        // Passing the result on keeps the compiler from dropping a call whose value is not used.
        benchmark::DoNotOptimize(Canvas::RootsInDrawOrder().data());
        ++calls;
    }
    state.counters["allocs/call"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_RootsInDrawOrder)->Arg(10)->Arg(1000)->Arg(10000);

} // namespace
