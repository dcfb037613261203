/*
 * Feeds mouse presses, moves and releases to the touch translator and compares the touches it
 * reports with what one finger would do. Each call is passed a handler that appends its phase and
 * touches to a shared list, so the list holds the events in order. Input that should cause no
 * touch is seen by its absence from that list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/glview/mouse_touches.h"

namespace {

struct Recorded {
    glview::TouchPhase phase;
    std::vector<glview::Touch> touches;
};

class MouseTouchesTest : public ::testing::Test {
protected:
    glview::TouchHandler handler()
    {
        // Stores its own copy of the touches, so the record stays valid after the call; it
        // captures the fixture and must not outlive it.
        return [this](glview::TouchPhase phase, const std::vector<glview::Touch>& touches) {
            recorded.push_back({phase, touches});
        };
    }
    std::vector<Recorded> recorded;
};

TEST_F(MouseTouchesTest, PressDragReleaseIsOneTouchInPoints)
{
    glview::MouseTouches mouse(2.0f);
    mouse.move(10, 10, handler());  // hovering is no touch
    mouse.press(1, 100, 50, 2, handler());
    mouse.move(120, 60, handler());
    mouse.move(120, 60, handler());  // no motion, no event
    mouse.release(1, 121, 61, handler());
    mouse.move(130, 70, handler());

    // Six calls give three events: the hover, the repeated position and the move after release add
    // none.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].phase, glview::TouchPhase::began);
    EXPECT_EQ(recorded[1].phase, glview::TouchPhase::moved);
    EXPECT_EQ(recorded[2].phase, glview::TouchPhase::ended);
    // Positions are divided by the scale of 2, so pixel (100, 50) becomes point (50, 25).
    EXPECT_FLOAT_EQ(recorded[0].touches[0].x, 50.0f);
    EXPECT_FLOAT_EQ(recorded[0].touches[0].y, 25.0f);
    EXPECT_EQ(recorded[0].touches[0].tapCount, 2);
    // The end carries the release position, 121 / 2 = 60.5, not the last move's 60.
    EXPECT_FLOAT_EQ(recorded[2].touches[0].x, 60.5f);
    for (const Recorded& r : recorded) {
        ASSERT_EQ(r.touches.size(), 1u);
        EXPECT_EQ(r.touches[0].handle, recorded[0].touches[0].handle);
    }
}

TEST_F(MouseTouchesTest, EveryButtonDrivesTheOneFinger)
{
    glview::MouseTouches mouse(1.0f);
    mouse.press(1, 0, 0, 1, handler());
    mouse.press(3, 0, 0, 1, handler());  // a second button while one is down
    mouse.move(5, 5, handler());
    mouse.release(3, 5, 5, handler());  // not the button that began the touch
    mouse.release(2, 5, 5, handler());  // never pressed
    mouse.release(1, 6, 6, handler());
    mouse.press(3, 7, 7, 1, handler());  // any button begins the next touch
    mouse.cancelAll(handler());
    mouse.cancelAll(handler());  // nothing left
    mouse.release(3, 7, 7, handler());

    // Button 1 gives began, moved and ended; button 3's later press gives began, and the first
    // cancelAll gives cancelled.
    ASSERT_EQ(recorded.size(), 5u);
    const glview::TouchPhase phases[] = {glview::TouchPhase::began, glview::TouchPhase::moved,
                                         glview::TouchPhase::ended, glview::TouchPhase::began,
                                         glview::TouchPhase::cancelled};
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(recorded[i].phase, phases[i]) << i;
        ASSERT_EQ(recorded[i].touches.size(), 1u) << "one finger at a time";
        EXPECT_EQ(recorded[i].touches[0].handle, recorded[0].touches[0].handle);
    }
    // The touch ends at button 1's release at 6; button 3's earlier release at 5 did not end it.
    EXPECT_FLOAT_EQ(recorded[2].touches[0].x, 6.0f);
}

}  // namespace
