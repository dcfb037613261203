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

    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].phase, glview::TouchPhase::began);
    EXPECT_EQ(recorded[1].phase, glview::TouchPhase::moved);
    EXPECT_EQ(recorded[2].phase, glview::TouchPhase::ended);
    EXPECT_FLOAT_EQ(recorded[0].touches[0].x, 50.0f);
    EXPECT_FLOAT_EQ(recorded[0].touches[0].y, 25.0f);
    EXPECT_EQ(recorded[0].touches[0].tapCount, 2);
    EXPECT_FLOAT_EQ(recorded[2].touches[0].x, 60.5f);
    for (const Recorded& r : recorded) {
        ASSERT_EQ(r.touches.size(), 1u);
        EXPECT_EQ(r.touches[0].handle, recorded[0].touches[0].handle);
    }
}

TEST_F(MouseTouchesTest, EachButtonIsAFingerWithItsOwnIdentity)
{
    glview::MouseTouches mouse(1.0f);
    mouse.press(1, 0, 0, 1, handler());
    mouse.press(3, 0, 0, 1, handler());
    mouse.press(3, 0, 0, 1, handler());  // already down
    mouse.release(1, 0, 0, handler());
    mouse.move(5, 5, handler());
    mouse.release(2, 5, 5, handler());  // never pressed
    mouse.cancelAll(handler());
    mouse.cancelAll(handler());  // nothing left

    ASSERT_EQ(recorded.size(), 5u);
    const void* left = recorded[0].touches[0].handle;
    const void* right = recorded[1].touches[0].handle;
    EXPECT_NE(left, right);
    EXPECT_EQ(recorded[2].phase, glview::TouchPhase::ended);
    EXPECT_EQ(recorded[2].touches[0].handle, left);
    EXPECT_EQ(recorded[3].phase, glview::TouchPhase::moved);
    ASSERT_EQ(recorded[3].touches.size(), 1u);
    EXPECT_EQ(recorded[3].touches[0].handle, right);
    EXPECT_EQ(recorded[4].phase, glview::TouchPhase::cancelled);
    EXPECT_EQ(recorded[4].touches[0].handle, right);
}

}  // namespace
