/*
 * Checks the easing functions by calling them directly with chosen times, then drives lm::Tween
 * with the fixture's hand-moved clock. A tween test sets the end value, function and duration,
 * calls start, advances the clock and calls update, which writes the result into the variable the
 * tween points to. Time stands still between steps, so the expected values can be worked out
 * exactly. The last tests use the tweens inside scene objects, where frame() runs the updates and
 * messages report completion.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/tween.h"
#include "tests/lmcode/source/scene_fixture.h"

namespace {

using lmtest::Probe;

// One sample of an easing: `u` is the share of the duration that has passed, `expected` the value
// written at that moment.
struct EasingCase {
    const char* name;
    lm::TweenFunction function;
    float u;
    float expected;
};

// From 10 to 110 over 2 s starting at 1 s, read at u of the way.
TEST(EasingTest, EveryFunctionAtChosenPoints) {
    // Expected values are 10 + 100 * f(u). For quadOut at 0.5, f = 1 - 0.5^2 = 0.75, giving 85;
    // for quartOut, 1 - 0.5^4 = 0.9375, giving 103.75. The back easings are spelled out with 0.99
    // as the overshoot and 1.99 as that plus one; backOut at 0.8 gives about 112.37, already
    // beyond the end.
    const EasingCase cases[] = {
        {"linear", lm::linearFunc, 0.25f, 35.0f},
        {"linear", lm::linearFunc, 1.0f, 110.0f},
        {"quadOut", lm::quadOutFunc, 0.5f, 85.0f},
        {"quadOut", lm::quadOutFunc, 1.0f, 110.0f},
        {"quadInOut", lm::quadInOutFunc, 0.25f, 22.5f},
        {"quadInOut", lm::quadInOutFunc, 0.5f, 60.0f},
        {"quadInOut", lm::quadInOutFunc, 0.75f, 97.5f},
        {"quartOut", lm::quartOutFunc, 0.5f, 103.75f},
        {"quintOut", lm::quintOutFunc, 0.5f, 106.875f},
        {"backIn", lm::backInFunc, 0.5f, 10.0f + 100.0f * 0.25f * (1.99f * 0.5f - 0.99f)},
        {"backOut", lm::backOutFunc, 0.5f, 10.0f + 100.0f * (0.25f * (1.99f * -0.5f + 0.99f) + 1.0f)},
        {"backOut", lm::backOutFunc, 0.8f, 10.0f + 100.0f * (0.04f * (1.99f * -0.2f + 0.99f) + 1.0f)},
    };
    for (const EasingCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.u));
        float value = 0.0f;
        // Maps the share to a clock time: u = 0.25 becomes 1.5 s on a run from 1 s to 3 s.
        const float time = 1.0f + 2.0f * c.u;
        const bool finished = c.function(&value, 10.0f, 110.0f, time, 1.0f, 3.0f, 2.0f, 0.99f, 0.001f);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        // The return value reports completion, so it is true only for the samples taken at the
        // full duration.
        EXPECT_EQ(finished, c.u >= 1.0f);
    }
}

TEST(EasingTest, BackOutOvershootsTheEnd) {
    float value = 0.0f;
    // At 0.7 of the way the formula gives 0.09 * (1.99 * -0.3 + 0.99) + 1, about 1.035, so the
    // value is near 103.5.
    lm::backOutFunc(&value, 0.0f, 100.0f, 0.7f, 0.0f, 1.0f, 1.0f, 0.99f, 0.001f);
    EXPECT_GT(value, 100.0f);
}

TEST(EasingTest, GoToMovesAShareOfTheRemainingDistance) {
    float value = 0.0f;
    // Each call keeps 99% of the remaining distance: 0 + 1 = 1, then 1 + 0.99 = 1.99, then 1.99 +
    // 0.9801 = 2.9701. The current value is the only state, which is why all the times can be
    // zero.
    const float expected[] = {1.0f, 1.99f, 2.9701f};
    for (float step : expected) {
        EXPECT_FALSE(lm::goToFunc(&value, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.99f, 0.001f));
        EXPECT_NEAR(value, step, 1e-4f);
    }
    int updates = 3;
    // The distance left after n calls is 100 * 0.99^n, which falls below 0.001 after roughly 1150
    // calls. The limit of 2000 turns an easing that never settles into a failure, not a hang.
    while (!lm::goToFunc(&value, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.99f, 0.001f)) {
        ++updates;
        ASSERT_LT(updates, 2000);
    }
    EXPECT_NEAR(value, 100.0f, 0.001f);
}

class TweenTest : public lmtest::SceneTest {
protected:
    // Moves only the clock. The target keeps its value until the tween's next update.
    void step(double seconds) {
        clock->advance(seconds);
    }
};

TEST_F(TweenTest, LinearPointTweenReachesTheEndExactly) {
    lm::Point target;
    lm::Tween<lm::Point> tween(&target);
    tween.endValue = lm::Point(100, 0, 0);
    tween.setTweenFunction(lm::linearFunc).setDuration(1.0f);
    tween.start();
    step(0.5);
    tween.update();
    EXPECT_EQ(target, lm::Point(50, 0, 0));
    EXPECT_TRUE(tween.isRunning());
    // The clock is now at 1.1 s, past the 1 s duration. The value must stop at exactly 100 and not
    // run on to 110.
    step(0.6);
    tween.update();
    EXPECT_EQ(target.x, 100.0f);
    EXPECT_EQ(tween.state, lm::TweenBase::Complete);
}

TEST_F(TweenTest, RepeatCountsCompletions) {
    struct Case {
        int repeatCount;
        int cycles;
        int completions;
        bool running;
    };
    // repeatCount is the number of extra cycles: 0 completes once, 1 twice, and -1 keeps going.
    // The first two cases run more cycles than needed to show that a finished tween does not
    // report again.
    const Case cases[] = {{0, 3, 1, false}, {1, 3, 2, false}, {-1, 5, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeatCount);
        float value = 0.0f;
        lm::Tween<float> tween(&value);
        tween.endValue = 1.0f;
        tween.setTweenFunction(lm::linearFunc).setDuration(1.0f);
        tween.repeatCount = c.repeatCount;
        tween.repeatType = lm::TweenBase::RepeatRestart;
        int completions = 0;
        tween.completionCallback = [&] { ++completions; };
        tween.start();
        for (int i = 0; i < c.cycles; ++i) {
            // One step is exactly one duration, so each update ends at most one cycle and the
            // callbacks can be counted one by one.
            step(1.0);
            tween.update();
        }
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(tween.isRunning(), c.running);
    }
}

TEST_F(TweenTest, BackAndForthEndsAtTheStartValue) {
    float value = 0.0f;
    lm::Tween<float> tween(&value);
    // Differs from the variable's initial 0, so the end of the test shows that the way back leads
    // to startValue and not to the value found at the start.
    tween.startValue = 10.0f;
    tween.endValue = 20.0f;
    tween.setTweenFunction(lm::linearFunc).setDuration(1.0f);
    tween.repeatCount = 1;
    tween.repeatType = lm::TweenBase::RepeatBackAndForth;
    tween.start();
    step(1.0);
    tween.update();
    EXPECT_EQ(value, 20.0f);
    step(0.25);
    tween.update();
    // A quarter of the way back: 20 - 0.25 * 10 = 17.5.
    EXPECT_FLOAT_EQ(value, 17.5f);
    // This takes the return leg to 1.25 s of its 1 s, so the value has to be held at 10.
    step(1.0);
    tween.update();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(tween.state, lm::TweenBase::Complete);
}

TEST_F(TweenTest, ADelayedTweenStartsFromTheValueAtTheEndOfTheDelay) {
    float value = 0.0f;
    lm::Tween<float> tween(&value);
    tween.startValue = 0.0f;
    tween.endValue = 100.0f;
    tween.setTweenFunction(lm::linearFunc).setDuration(1.0f).setDelay(0.5f);
    tween.start();
    step(0.25);
    tween.update();
    EXPECT_EQ(value, 0.0f);
    // Something else moves the variable during the delay. The tween must neither overwrite it
    // while waiting nor jump back to startValue afterwards.
    value = 60.0f;
    step(0.2);
    tween.update();
    EXPECT_EQ(value, 60.0f);
    step(0.55);
    tween.update();
    // The clock stands at 1.0 s, half a second after the delay. Starting from 60 gives 60 + 0.5 *
    // 40 = 80; starting from the original 0 would give 50.
    EXPECT_NEAR(value, 80.0f, 1e-3f);
}

TEST_F(TweenTest, DelayEveryRepeatWaitsBeforeEachCycle) {
    float value = 0.0f;
    lm::Tween<float> tween(&value);
    tween.endValue = 1.0f;
    tween.setTweenFunction(lm::linearFunc).setDuration(1.0f).setDelay(1.0f, true);
    tween.repeatCount = 1;
    tween.repeatType = lm::TweenBase::RepeatRestart;
    tween.start();
    // One second of delay plus one of movement ends the first cycle. The restart puts the value
    // back to 0 in the same update, so 1 is not seen here.
    step(2.0);
    tween.update();
    EXPECT_EQ(value, 0.0f);
    // Half of the second delay has passed, so the value must not move yet. The next full second
    // uses up the other half and leaves 0.5 s of movement, hence 0.5.
    step(0.5);
    tween.update();
    EXPECT_EQ(value, 0.0f);
    step(1.0);
    tween.update();
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, StopJumpsOrStaysAndDropsTheCallback) {
    for (bool jump : {true, false}) {
        float value = 0.0f;
        lm::Tween<float> tween(&value);
        tween.endValue = 100.0f;
        tween.setTweenFunction(lm::linearFunc).setDuration(1.0f);
        int completions = 0;
        tween.completionCallback = [&] { ++completions; };
        tween.start();
        step(0.5);
        tween.update();
        tween.stop(jump);
        EXPECT_EQ(value, jump ? 100.0f : 50.0f);
        // Started again and run to its end, the tween still reports nothing: stop removes the
        // callback itself and does not just skip one call.
        tween.start();
        step(2.0);
        tween.update();
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(TweenTest, ColourTweenEasesHueSaturationAndValue) {
    lm::Color colour = lm::Color::red;
    lm::Tween<lm::Color> tween(&colour);
    tween.startValue = lm::Color::red;
    tween.endValue = lm::Color(0, 0, 1, 0.5f);
    tween.setTweenFunction(lm::linearFunc).setDuration(1.0f);
    tween.start();
    step(0.5);
    tween.update();
    // Halfway between red and blue on the hue circle is green, where mixing the channels would
    // give a dark purple. Alpha is still 1 and not 0.75: it takes the end value only when the
    // tween completes.
    EXPECT_EQ(colour, lm::Color(0, 1, 0, 1));
    step(0.5);
    tween.update();
    EXPECT_EQ(colour, lm::Color(0, 0, 1, 0.5f));
}

TEST_F(TweenTest, AColourTweenStaysAnOpaqueColourWithEveryEasing) {
    // Overshooting easings carry the hue past red (0) and the saturation and
    // value past 1; the colour must stay a colour all the way.
    const std::pair<const char*, lm::TweenFunction> easings[] = {
        {"linear", lm::linearFunc},     {"quadOut", lm::quadOutFunc}, {"quadInOut", lm::quadInOutFunc},
        {"quartOut", lm::quartOutFunc}, {"quintOut", lm::quintOutFunc}, {"backIn", lm::backInFunc},
        {"backOut", lm::backOutFunc},   {"goTo", lm::goToFunc},
    };
    // The first journey brings the hue down to 0, the second mixes colours that are not fully
    // saturated, and the third has no saturation and raises only the value to its limit of 1.
    const std::pair<lm::Color, lm::Color> journeys[] = {
        {lm::Color::blue, lm::Color::red},
        {lm::Color(0.2f, 0.2f, 0.9f, 1), lm::Color(1, 0.1f, 0.1f, 1)},
        {lm::Color(0.5f, 0.5f, 0.5f, 1), lm::Color::white},
    };
    for (const auto& [name, function] : easings) {
        for (const auto& [from, to] : journeys) {
            lm::Color colour = from;
            lm::Tween<lm::Color> tween(&colour);
            tween.startValue = from;
            tween.endValue = to;
            tween.setTweenFunction(function).setDuration(1.0f);
            // The parameter means different things: for goTo it is the share of the distance kept
            // per update, for the back easings the overshoot. Giving goTo 1.70158 would push the
            // value away from its end.
            tween.param1 = function == lm::goToFunc ? 0.9f : 1.70158f;
            tween.start();
            for (int frame = 0; frame < 60; ++frame) {
                step(1.0 / 60.0);
                tween.update();
                ASSERT_EQ(colour.a, 1.0f) << name << " frame " << frame;
                // Every journey stays well above this sum, so a near-black result means the hue or
                // value went out of range in the conversion.
                ASSERT_GT(colour.r + colour.g + colour.b, 0.1f) << name << " frame " << frame;
                for (const float channel : {colour.r, colour.g, colour.b}) {
                    ASSERT_GE(channel, 0.0f) << name << " frame " << frame;
                    ASSERT_LE(channel, 1.0f) << name << " frame " << frame;
                }
            }
        }
    }
}

TEST_F(TweenTest, NotificationArrivesInTheFrameOfTheLastUpdate) {
    auto* node = root->addChild(new Probe("node"));
    std::vector<std::string> log;
    void* tweenSeen = nullptr;
    node->onMessage = [&](const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) {
        log.push_back(message + ":" + std::to_string(dictionary.getInt("scene")));
        tweenSeen = dictionary.getPtr("tween");
        EXPECT_EQ(sender, nullptr);
    };
    node->onDraw = [&] { log.push_back("draw"); };
    lm::Dictionary extra;
    extra.set("scene", 3);
    node->positionTween.endValue = lm::Point(10, 0);
    // The duration of 0.05 s falls between the two frames, at 0.03 s and 0.06 s, so the tween ends
    // in the second.
    node->positionTween.setTweenFunction(lm::linearFunc).setDuration(0.05f);
    node->positionTween.setNotification(node, "MOVED_MESSAGE", extra);
    node->positionTween.start();
    frame(0.03);
    frame(0.03);
    // The message stands between the two draws: the receiver can react before the finishing frame
    // is drawn. The dictionary carries the caller's "scene" entry together with a pointer to the
    // tween.
    EXPECT_EQ(log, (std::vector<std::string>{"draw", "MOVED_MESSAGE:3", "draw"}));
    EXPECT_EQ(tweenSeen, &node->positionTween);
}

TEST_F(TweenTest, AHolderDeletedInsideItsOwnCompletion) {
    auto* scene = root->addChild(new Probe("loading scene"));
    auto* after = root->addChild(new Probe("after"));
    int afterUpdates = 0;
    after->onUpdate = [&] { ++afterUpdates; };
    scene->alphaTween.endValue = 0.0f;
    scene->alphaTween.setTweenFunction(lm::quadOutFunc).setDuration(0.5f);
    scene->alphaTween.setNotification(scene, "FADED_OUT_MESSAGE");
    // A second tween of the same object is due in the same frame, so the update has to cope with
    // its holder disappearing while another tween is still active.
    scene->rotationTween.endValue = 90.0f;
    scene->rotationTween.setTweenFunction(lm::linearFunc).setDuration(0.5f);
    scene->rotationTween.start();
    // This function is stored in the object it deletes, so its captures are gone once removeChild
    // returns. Nothing may be used after that call.
    scene->onMessage = [&, scene](const std::string&, const lm::Dictionary&, lm::Object*) {
        root->removeChild(scene, true);
    };
    scene->alphaTween.start();
    frame(0.6);
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(root->getChild(0), after);
    // Exactly one update: the sibling is neither skipped nor visited twice when the child list
    // shrinks during the pass.
    EXPECT_EQ(afterUpdates, 1);
}

TEST_F(TweenTest, ANotificationToADestroyedObjectIsSkipped) {
    float value = 0.0f;
    lm::Tween<float> tween(&value);
    tween.endValue = 1.0f;
    tween.setTweenFunction(lm::linearFunc).setDuration(0.1f);
    auto* listener = new Probe("listener");
    listener->onMessage = [](const std::string&, const lm::Dictionary&, lm::Object*) { FAIL(); };
    tween.setNotification(listener, "DONE_MESSAGE");
    // The receiver goes before the tween even starts, so the tween has to notice that its target
    // no longer exists.
    delete listener;
    tween.start();
    step(0.2);
    tween.update();
    // Reaching the end value proves that the tween got to the point where it would have notified.
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, StopAllTweensReachesDescendants) {
    auto* parent = root->addChild(new lm::Object("parent"));
    auto* child = parent->addChild(new lm::Object("child"));
    for (lm::Object* node : {parent, child}) {
        node->scaleTween.endValue = lm::Point(3, 3, 3);
        node->scaleTween.setTweenFunction(lm::linearFunc).setDuration(1.0f);
        node->scaleTween.start();
    }
    // With false only the object's own tweens stop; true also reaches its children.
    parent->stopAllTweens(false);
    EXPECT_FALSE(parent->scaleTween.isRunning());
    EXPECT_TRUE(child->scaleTween.isRunning());
    parent->stopAllTweens(true);
    EXPECT_FALSE(child->scaleTween.isRunning());
    // No time has passed and stopping does not jump to the end, so the scale is still 1 and not 3.
    EXPECT_EQ(child->scale, lm::Point(1, 1, 1));
}

}  // namespace
