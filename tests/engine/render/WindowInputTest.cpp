// The per-frame input state: edges last one frame, touches take and free slots.
#include "engine/render/WindowInput.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(WindowInput, MouseEdgesAndDeltaLastOneFrame) {
    WindowInput in;
    in.BeginFrame();
    in.MouseMove({10, 20});
    in.MouseButton(true);
    // The delta runs from the previous position: 15 - 10 and 22 - 20 give (5, 2).
    in.MouseMove({15, 22});
    EXPECT_TRUE(in.mouse.pressed);
    EXPECT_TRUE(in.mouse.down);
    EXPECT_EQ(in.mouse.delta, Vector2(5, 2)) << "the first sighting moves nothing";
    // BeginFrame clears the edges and the delta but keeps the held state, so it has to run before
    // a frame's events are fed in.
    in.BeginFrame();
    EXPECT_FALSE(in.mouse.pressed);
    EXPECT_TRUE(in.mouse.down);
    EXPECT_EQ(in.mouse.delta, Vector2(0, 0));
    in.MouseButton(false);
    EXPECT_TRUE(in.mouse.released);
    in.BeginFrame();
    EXPECT_FALSE(in.mouse.released);
}

TEST(WindowInput, TouchesTakeAndFreeSlots) {
    WindowInput in;
    in.Touch(7, true, {1, 1});
    in.Touch(9, true, {2, 2});
    in.TouchMove(9, {4, 5});
    // Slots fill in order of arrival, so finger 7 sits in slot 0 and finger 9 in slot 1, where its
    // move from (2, 2) to (4, 5) reads as (2, 3).
    EXPECT_EQ(in.ActiveTouchCount(), 2);
    EXPECT_EQ(in.touches[1].delta, Vector2(2, 3));
    in.Touch(7, false, {1, 1});
    EXPECT_TRUE(in.touches[0].released);
    in.BeginFrame();
    EXPECT_EQ(in.ActiveTouchCount(), 1) << "a lifted finger frees its slot after its release frame";
    in.Touch(3, false, {0, 0}); // a lift never seen going down is ignored
    EXPECT_EQ(in.ActiveTouchCount(), 1);
}

TEST(WindowInput, KeysByScancode) {
    WindowInput in;
    in.KeyChange(int(Key::Space), true);
    EXPECT_TRUE(in.keyboard.Pressed(Key::Space));
    EXPECT_TRUE(in.keyboard.Down(Key::Space));
    in.BeginFrame();
    EXPECT_FALSE(in.keyboard.Pressed(Key::Space));
    in.KeyChange(int(Key::Space), false);
    EXPECT_TRUE(in.keyboard.Released(Key::Space));
    // Nothing is checked afterwards; the test passes if the call returns normally.
    in.KeyChange(100000, true); // out of range: ignored
}
