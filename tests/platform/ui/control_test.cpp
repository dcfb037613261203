/*
 * Plays scripted touches on a window and counts the actions a button sends, so hit testing,
 * control events and gesture recognizers are exercised together. The title and image fallback test
 * needs no touches: it sets the state flags on a bare button and reads back what is current.
 * Handlers capture local counters by reference, so those counters must outlive the button's last
 * event.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"

namespace {

using ui::Rect;
using ui::TouchScript;
using ui::View;

class ControlTest : public ::testing::Test {
protected:
    foundation::ScopedVirtualTime time;
    std::shared_ptr<ui::Window> window = View::make<ui::Window>(Rect::make(0, 0, 320, 568));
};

TEST_F(ControlTest, ButtonSendsTouchUpInsideOnlyForATouchThatEndsOnIt)
{
    auto button = View::make<ui::Button>(Rect::make(100, 100, 100, 44));
    window->addSubview(button);
    int inside = 0, outside = 0;
    button->addTarget([&](ui::Control&) { ++inside; }, ui::ControlEventTouchUpInside);
    button->addTarget([&](ui::Control&) { ++outside; }, ui::ControlEventTouchUpOutside);
    // The button covers x 100 to 200 and y 100 to 144. A drag to (160, 130) still ends on it, one
    // to (150, 400) ends outside, and a tap at (20, 20) never starts on it and so sends neither
    // event.
    const struct {
        TouchScript script;
        int inside;
        int outside;
    } cases[] = {
        {TouchScript().tap(0, {150, 120}), 1, 0},
        {TouchScript().drag(0, {150, 120}, {160, 130}, 0.2), 1, 0},
        {TouchScript().drag(0, {150, 120}, {150, 400}, 0.2), 0, 1},
        {TouchScript().tap(0, {20, 20}), 0, 0},
    };
    for (const auto& c : cases) {
        // One button serves all the cases, so its counts are cleared before each.
        inside = outside = 0;
        c.script.play(*window);
        EXPECT_EQ(inside, c.inside);
        EXPECT_EQ(outside, c.outside);
        EXPECT_FALSE(button->isHighlighted());
    }
    // A disabled button ignores the touch but does not let it through.
    button->setEnabled(false);
    inside = 0;
    EXPECT_EQ(window->hitTest({150, 120}, nullptr), button);
    TouchScript().tap(0, {150, 120}).play(*window);
    EXPECT_EQ(inside, 0);
}

TEST_F(ControlTest, ButtonTitlesAndImagesFallBackToTheNormalState)
{
    ui::Button button;
    button.setTitle("Play");
    button.setTitle("Pause", ui::ControlStateSelected);
    button.setTitleColor(ui::Color::hex(0xFDB715), ui::ControlStateHighlighted);
    EXPECT_EQ(button.currentTitle(), "Play");
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "Pause");
    button.setHighlighted(true);
    // Selected and highlighted now hold together, and neither the pair nor highlighted has a
    // title, so the selected one stays. The colour was given for highlighted alone and applies to
    // the pair too.
    EXPECT_EQ(button.currentTitle(), "Pause");
    EXPECT_EQ(button.titleLabel()->textColor(), ui::Color::hex(0xFDB715));
    button.setSelected(false);
    button.setHighlighted(false);
    EXPECT_EQ(button.currentTitle(), "Play");
    EXPECT_EQ(button.titleLabel()->textColor(), ui::Color::whiteColor());
}

TEST_F(ControlTest, ATapOnAButtonIsNotTakenByASuperviewsTapRecognizer)
{
    auto button = View::make<ui::Button>(Rect::make(100, 100, 100, 44));
    window->addSubview(button);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    int taps = 0, presses = 0;
    tap->addTarget([&](ui::GestureRecognizer&) { ++taps; });
    window->addGestureRecognizer(tap);
    button->addTarget([&](ui::Control&) { ++presses; }, ui::ControlEventTouchUpInside);
    // The first tap lands on the button and the second on bare window, so each handler must run
    // exactly once.
    TouchScript().tap(0, {150, 120}).tap(1, {20, 300}).play(*window);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps, 1);
}

}  // namespace
