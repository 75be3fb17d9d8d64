// Size of the surface the game draws to and the pointer is measured on, in pixels. The window
// sets it when it opens or is resized; headless runs keep a phone-like portrait default.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int Width();
    static int Height();
    // Sizes below one pixel are refused with an error line.
    static void SetSize(int width, int height);
};

} // namespace engine
