// The size of what the game draws into, in pixels: the window's drawable area, or the phone-like
// default when nothing is open, so projections and layout work the same in a headless run.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int Width();
    static int Height();
    // Set by the window when it opens or is resized, and by tests.
    static void SetSize(int width, int height);
};

} // namespace engine
