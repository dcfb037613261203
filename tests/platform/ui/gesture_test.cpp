/*
 * Plays touches on a window and checks which recognizers report, in which states and with what
 * values. A full-window target view carries the recognizers, and a `Recorder` hooked up as their
 * target keeps the states in order. Some tests set recognizers against each other or against the
 * view's own touch handling; others check one recognizer at a time. All run on virtual time,
 * because taps, presses, swipes and velocities depend on the time between touches.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/long_press_gesture_recognizer.h"
#include "platform/ui/pan_gesture_recognizer.h"
#include "platform/ui/pinch_gesture_recognizer.h"
#include "platform/ui/swipe_gesture_recognizer.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"

namespace {

using ui::GestureState;
using ui::Point;
using ui::Rect;
using ui::TouchScript;

// Keeps each state a recognizer reports to it, in order. The closure from `action` holds a pointer
// to the recorder, so the recorder must stay alive and in place while the recognizer can still
// fire.
struct Recorder {
    std::vector<GestureState> states;
    ui::GestureRecognizer::Action action()
    {
        return [this](ui::GestureRecognizer& r) { states.push_back(r.state()); };
    }
    int count(GestureState s) const { return static_cast<int>(std::count(states.begin(), states.end(), s)); }
};

class GestureTest : public ::testing::Test {
protected:
    // Declared before the views so that the virtual clock is there when they are made and goes
    // last.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<ui::Window> window = ui::View::make<ui::Window>(Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::View> target = ui::View::make(Rect::make(0, 0, 320, 568));
    // The target covers the whole window, so touches reach it or a subview of it.
    void SetUp() override { window->addSubview(target); }
};

TEST_F(GestureTest, ASingleTapWaitingForTheDoubleTapFiresOnlyWhenTheDoubleFails)
{
    const struct {
        const char* name;
        TouchScript script;
        int singles;
        int doubles;
    } cases[] = {
        {"one tap", TouchScript().tap(0, {100, 100}), 1, 0},
        {"two quick taps", TouchScript().tap(0, {100, 100}).tap(0.2, {102, 101}), 0, 1},
        {"two slow taps", TouchScript().tap(0, {100, 100}).tap(0.8, {100, 100}), 2, 0},
        {"a drag", TouchScript().drag(0, {100, 100}, {200, 100}, 0.3), 0, 0},
    };
    for (const auto& c : cases) {
        // New recognizers for each case, removed again at its end, so that no tap count or pending
        // wait carries over into the next.
        auto single = std::make_shared<ui::TapGestureRecognizer>(1);
        auto twice = std::make_shared<ui::TapGestureRecognizer>(2);
        // The single tap must hold back until the double has failed. Taps 0.2 s apart make one
        // double and no single; taps 0.8 s apart make two singles.
        single->requireToFail(twice);
        Recorder singles, doubles;
        single->addTarget(singles.action());
        twice->addTarget(doubles.action());
        target->addGestureRecognizer(single);
        target->addGestureRecognizer(twice);
        c.script.play(*window);
        EXPECT_EQ(singles.count(GestureState::Ended), c.singles) << c.name;
        EXPECT_EQ(doubles.count(GestureState::Ended), c.doubles) << c.name;
        target->removeGestureRecognizer(single.get());
        target->removeGestureRecognizer(twice.get());
    }
}

TEST_F(GestureTest, PanReportsTranslationAndVelocity)
{
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    Recorder recorder;
    Point translation, velocity;
    pan->addTarget(recorder.action());
    // Overwritten at each report, so the values checked below are those of the last one, when the
    // pan ended.
    pan->addTarget([&](ui::GestureRecognizer&) {
        translation = pan->translationIn(target.get());
        velocity = pan->velocityIn(target.get());
    });
    target->addGestureRecognizer(pan);
    // 150 points to the right in 0.5 s: 300 points per second.
    TouchScript().drag(0, {50, 300}, {200, 300}, 0.5, 10).play(*window);
    ASSERT_FALSE(recorder.states.empty());
    EXPECT_EQ(recorder.states.front(), GestureState::Began);
    EXPECT_EQ(recorder.states.back(), GestureState::Ended);
    EXPECT_GT(recorder.count(GestureState::Changed), 5);
    EXPECT_NEAR(translation.x, 150, 1e-9);
    EXPECT_NEAR(translation.y, 0, 1e-9);
    EXPECT_NEAR(velocity.x, 300, 1e-6);
    EXPECT_NEAR(velocity.y, 0, 1e-9);
}

TEST_F(GestureTest, APanThatBeginsCancelsTheViewsTouchesAndBeatsATap)
{
    // Counts the touch calls the view itself gets, to show whether a recognizer took them away.
    struct TouchCounter : ui::View {
        int began = 0, ended = 0, cancelled = 0;
        void touchesBegan(const ui::TouchEvent&) override { ++began; }
        void touchesEnded(const ui::TouchEvent&) override { ++ended; }
        void touchesCancelled(const ui::TouchEvent&) override { ++cancelled; }
    };
    // It covers x 40 to 140 and y 280 to 320, so both the drag from (50, 300) and the taps at (60,
    // 300) start on it.
    auto button = ui::View::make<TouchCounter>(Rect::make(40, 280, 100, 40));
    target->addSubview(button);
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    Recorder taps;
    tap->addTarget(taps.action());
    target->addGestureRecognizer(pan);
    target->addGestureRecognizer(tap);
    TouchScript().drag(0, {50, 300}, {200, 300}, 0.5).play(*window);
    EXPECT_EQ(button->began, 1);
    // The view sees the touch begin, then gets a cancel in place of an end once the pan takes
    // over.
    EXPECT_EQ(button->cancelled, 1);
    EXPECT_EQ(button->ended, 0);
    EXPECT_TRUE(taps.states.empty());
    // A tap afterwards is the tap recognizer's; one that leaves the view
    // its touches reaches both.
    TouchScript().tap(0, {60, 300}).play(*window);
    EXPECT_EQ(taps.count(GestureState::Ended), 1);
    // One cancel from the drag and one from this tap, which the recognizer also keeps from the
    // view.
    EXPECT_EQ(button->cancelled, 2);
    taps.states.clear();
    tap->cancelsTouchesInView = false;
    TouchScript().tap(0, {60, 300}).play(*window);
    EXPECT_EQ(taps.count(GestureState::Ended), 1);
    // The first end the view has seen, since the recognizer no longer cancels its touches.
    EXPECT_EQ(button->ended, 1);
}

TEST_F(GestureTest, SimultaneousRecognitionLetsTwoRecognizersRun)
{
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>(ui::SwipeRight);
    Recorder pans, swipes;
    pan->addTarget(pans.action());
    swipe->addTarget(swipes.action());
    target->addGestureRecognizer(pan);
    target->addGestureRecognizer(swipe);
    TouchScript().drag(0, {50, 300}, {200, 300}, 0.2).play(*window);
    EXPECT_EQ(pans.count(GestureState::Ended), 1);
    // By default the pan shuts the swipe out, although the same drag satisfies the swipe in the
    // second half.
    EXPECT_TRUE(swipes.states.empty());

    pans.states.clear();
    // Consent from one of the two recognizers is enough; the pan's own setting is left alone.
    swipe->shouldRecognizeSimultaneously = [](ui::GestureRecognizer&, ui::GestureRecognizer&) { return true; };
    TouchScript().drag(0, {50, 300}, {200, 300}, 0.2).play(*window);
    EXPECT_EQ(pans.count(GestureState::Ended), 1);
    EXPECT_EQ(swipes.count(GestureState::Ended), 1);
}

TEST_F(GestureTest, SwipeLongPressAndPinchTable)
{
    // Each row makes its own recognizer and lists the full sequence of states expected; an empty
    // list means the target is never called, not even on failure. A swipe reports only its end,
    // while a long press goes through began, changed and ended. The slow swipe covers the same 100
    // points in 2 s instead of 0.2 s, or 50 points per second against 500.
    const struct {
        const char* name;
        std::function<std::shared_ptr<ui::GestureRecognizer>()> make;
        TouchScript script;
        std::vector<GestureState> expected;
    } cases[] = {
        {"swipe left recognized", [] { return std::make_shared<ui::SwipeGestureRecognizer>(ui::SwipeLeft); },
         TouchScript().drag(0, {200, 300}, {100, 305}, 0.2), {GestureState::Ended}},
        {"swipe in the wrong direction", [] { return std::make_shared<ui::SwipeGestureRecognizer>(ui::SwipeLeft); },
         TouchScript().drag(0, {100, 300}, {200, 300}, 0.2), {}},
        {"swipe too slow", [] { return std::make_shared<ui::SwipeGestureRecognizer>(ui::SwipeRight); },
         TouchScript().drag(0, {100, 300}, {200, 300}, 2.0), {}},
        {"long press held", [] { return std::make_shared<ui::LongPressGestureRecognizer>(); },
         TouchScript().down(0, {100, 100}).move(0.7, {103, 100}).up(0.9, {103, 100}),
         {GestureState::Began, GestureState::Changed, GestureState::Ended}},
        {"long press lifted early", [] { return std::make_shared<ui::LongPressGestureRecognizer>(); },
         TouchScript().down(0, {100, 100}).up(0.3, {100, 100}), {}},
    };
    for (const auto& c : cases) {
        auto recognizer = c.make();
        Recorder recorder;
        recognizer->addTarget(recorder.action());
        target->addGestureRecognizer(recognizer);
        c.script.play(*window);
        // Compares the whole sequence, so an extra or repeated state fails too.
        EXPECT_EQ(recorder.states, c.expected) << c.name;
        target->removeGestureRecognizer(recognizer.get());
    }
}

TEST_F(GestureTest, PinchScalesWithTheDistanceBetweenTwoFingers)
{
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
    double lastScale = 0;
    pinch->addTarget([&](ui::GestureRecognizer&) { lastScale = pinch->scale(); });
    target->addGestureRecognizer(pinch);
    // The ids 1 and 2 tie each finger's positions together across the three calls.
    window->sendTouches(ui::TouchPhase::Began, {{1, {100, 300}}, {2, {200, 300}}});
    // Gives the velocity a time span to be measured over.
    time.advance(0.1);
    window->sendTouches(ui::TouchPhase::Moved, {{1, {50, 300}}, {2, {250, 300}}});
    EXPECT_EQ(pinch->state(), GestureState::Began);
    // The fingers go from 100 to 200 points apart, which makes the scale 2. It grew by 1 in 0.1 s,
    // hence a velocity of 10 per second.
    EXPECT_NEAR(lastScale, 2.0, 1e-9);
    EXPECT_NEAR(pinch->velocity(), 10.0, 1e-9);
    window->sendTouches(ui::TouchPhase::Ended, {{1, {50, 300}}, {2, {250, 300}}});
    // Once the fingers are up the recognizer is already back at its starting state, ready for
    // another pinch.
    EXPECT_EQ(pinch->state(), GestureState::Possible);
}

}  // namespace
