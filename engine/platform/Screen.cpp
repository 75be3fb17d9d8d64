/*
 * Holds one process-wide surface size, which starts at the portrait default and changes only
 * through `SetSize`.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {
namespace {
int g_width = Screen::DEFAULT_WIDTH;
int g_height = Screen::DEFAULT_HEIGHT;
} // namespace

int Screen::Width() {
    return g_width;
}

int Screen::Height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    // One bad dimension rejects both, so the previous size stays whole and neither value falls
    // below 1.
    if (width < 1 || height < 1) {
        Log::Error("Screen size must be at least 1x1, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    g_width = width;
    g_height = height;
}

} // namespace engine
