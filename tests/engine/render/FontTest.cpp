// What a font file may be: a regular file of bounded size, baked at a size its atlas holds.
#include "engine/render/Font.h"
#include "engine/render/RenderError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::Font;

TEST(FontFile, DevicesFoldersAndImpossibleSizesAreRefusedUnread) {
    struct Case {
        std::string path;
        float size;
        std::string error;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected sizes are in the form std::to_string gives, with six decimals; 1e9 fits a float
    // exactly, so its digits are certain.
    const Case cases[] = {
        {"/dev/zero", 48.0f, "Could not read the font '/dev/zero'."}, // read without end before
        {"/tmp", 48.0f, "Could not read the font '/tmp'."},
        {"/no/such/font.ttf", 48.0f, "Could not read the font '/no/such/font.ttf'."},
        {Font::DEFAULT_PATH, nan,
         "Could not bake the font '" + std::string(Font::DEFAULT_PATH) + "' at size nan."},
        {Font::DEFAULT_PATH, 1e9f,
         "Could not bake the font '" + std::string(Font::DEFAULT_PATH) + "' at size 1000000000.000000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            Font font(c.path, c.size);
            // ADD_FAILURE records the failure and carries on, so one accepted case does not hide
            // the others.
            ADD_FAILURE() << "accepted";
        } catch (const engine::RenderError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // The same file at an ordinary size loads, which shows that the two bake errors above come
    // from the size and not from a missing default font.
    Font font(Font::DEFAULT_PATH, 48.0f);
    EXPECT_GT(font.LineHeight(48.0f), 0.0f);
}

} // namespace
