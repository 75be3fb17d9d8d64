/*
 * Holds one shared pixel rectangle, fits it to the screen when read and expresses it as anchors.
 */
#include "engine/ui/SafeArea.h"

#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine::ui {

namespace {
Rect g_area;
}

Rect SafeArea::Get() {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (g_area.width <= 0.0f || g_area.height <= 0.0f) return Rect(0, 0, w, h);
    // Clamping on reading rather than in Set keeps a stored area within the screen after a resize.
    float xMin = std::clamp(g_area.XMin(), 0.0f, w), yMin = std::clamp(g_area.YMin(), 0.0f, h);
    float xMax = std::clamp(g_area.XMax(), 0.0f, w), yMax = std::clamp(g_area.YMax(), 0.0f, h);
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void SafeArea::Set(const Rect& pixels) {
    g_area = pixels;
}

void SafeArea::Anchors(Vector2& anchorMin, Vector2& anchorMax) {
    Rect area = Get();
    Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // On a screen 1000 wide, an area from 50 to 950 gives 0.05 and 0.95.
    anchorMin = {area.XMin() / screen.x, area.YMin() / screen.y};
    anchorMax = {area.XMax() / screen.x, area.YMax() / screen.y};
}

} // namespace engine::ui
