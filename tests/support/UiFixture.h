// A phone-sized screen with one scaled overlay canvas and an event system, and helpers that
// build UI elements and drive the engine's scripted pointer frame by frame.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

using namespace engine;
using namespace engine::ui;
using Image = engine::ui::Image; // not the renderer's picture

constexpr float FRAME = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
protected:
    Engine engine;
    Canvas* canvas = nullptr;

    UiFixture() {
        Screen::SetSize(1080, 1920);
        auto& root = GameObject::Create("Canvas");
        root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        auto& scaler = root.AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        scaler.SetMatchWidthOrHeight(0.5f);
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
    }
    ~UiFixture() override {
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        SafeArea::Set({});
    }

    RectTransform& CanvasRect() { return canvas->Rect(); }

    // An element under `parent` with the given layout (anchors, anchored position, size delta).
    RectTransform& Element(const std::string& name, RectTransform& parent, Vector2 anchorMin,
                           Vector2 anchorMax, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        auto& go = GameObject::Create(name);
        go.transform().SetParent(&parent.transform(), false);
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetPivot(pivot);
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
    // A centred box of `size` at `position` from the parent's centre, with an image to hit.
    Image& Box(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size) {
        RectTransform& rect = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return rect.gameObject().AddComponent<Image>();
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(FRAME);
    }
    // Plays queued pointer samples, then one more frame.
    void Play(const std::vector<PointerSample>& samples) {
        InputState::QueuePointer(samples);
        Frames(static_cast<int>(samples.size()) + 1);
    }
    void Tap(Vector2 screen) { Play(InputState::Tap(screen)); }

    // The centre of a laid-out element in screen pixels.
    static Vector2 ScreenCentre(const RectTransform& rect) {
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
};

} // namespace uitest
