/*
 * Checks animations by moving virtual time and comparing a layer's presentation, what is on screen
 * at that moment, with its model, the values that were set. View animations change the model at
 * once and let the presentation catch up; layer animations leave the model alone. Mostly linear
 * timing is used, so that an expected value is simply the share of the duration that has passed.
 * Completion and stop callbacks are checked for when they come and whether they report a finished
 * run. The last test needs no moving clock and asks for given times directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/animation.h"
#include "platform/ui/layer.h"
#include "platform/ui/renderer.h"
#include "platform/ui/transaction.h"
#include "platform/ui/view.h"
#include "platform/ui/view_animation.h"

namespace {

using ui::BasicAnimation;
using ui::Layer;
using ui::Point;
using ui::Rect;

class AnimationTest : public ::testing::Test {
protected:
    foundation::ScopedVirtualTime time;
};

TEST_F(AnimationTest, ViewAnimationChangesTheModelAtOnceAndCompletesAfterItsDuration)
{
    auto view = ui::View::make(Rect::make(0, 0, 100, 100));
    int completions = 0;
    bool finished = false;
    ui::ViewAnimationOptions linear;
    linear.curve = ui::TimingFunction::linear();
    ui::ViewAnimation::animate(
        0.4, linear,
        [&] {
            view->setAlpha(0.0);
            view->setCenter({250, 50});
        },
        [&](bool f) {
            ++completions;
            finished = f;
        });
    EXPECT_EQ(view->alpha(), 0.0);
    EXPECT_EQ(view->center(), (Point{250, 50}));

    // 0.1 s of 0.4 s is a quarter: the opacity has gone from 1 to 0.75, and the centre from x = 50
    // to 50 + 200 / 4 = 100.
    time.advance(0.1);
    auto shown = view->layer()->presentation();
    EXPECT_NEAR(shown.opacity, 0.75, 1e-9);
    EXPECT_NEAR(shown.position.x, 100, 1e-9);
    EXPECT_EQ(completions, 0);

    // 0.39 s is just short of the end; the next step, to 0.41 s, is just past it.
    time.advance(0.29);
    EXPECT_EQ(completions, 0);
    time.advance(0.02);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(view->layer()->hasAnimations());
    // With the animation gone the layer shows its model value. That is already the target, so
    // nothing jumps back.
    EXPECT_EQ(view->layer()->presentation().opacity, 0.0);
}

TEST_F(AnimationTest, AnInterruptedViewAnimationCompletesUnfinished)
{
    auto view = ui::View::make(Rect::make(0, 0, 100, 100));
    // Empty means not called yet, which a plain bool could not tell from a call with false.
    std::optional<bool> first;
    ui::ViewAnimation::animate(1.0, [&] { view->setAlpha(0.0); }, [&](bool f) { first = f; });
    time.advance(0.5);
    // The default curve is in use here, so the value is read from the layer instead of being
    // assumed to be 0.5.
    const double halfway = view->layer()->presentation().opacity;
    ui::ViewAnimation::animate(1.0, [&] { view->setAlpha(1.0); });
    // The second change starts from what was on screen.
    EXPECT_NEAR(view->layer()->presentation().opacity, halfway, 1e-9);
    // Runs what is due without moving the clock; the interrupted animation's completion arrives by
    // then.
    time.advance(0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(*first);
}

TEST_F(AnimationTest, ChangingToTheValueOnScreenStopsTheEarlierChange)
{
    auto view = ui::View::make(Rect::make(0, 0, 100, 100));
    ui::ViewAnimationOptions linear;
    linear.curve = ui::TimingFunction::linear();
    ui::ViewAnimation::animate(1.0, linear, [&] { view->setAlpha(0.0); });
    time.advance(0.5);
    // 0.5 is what is on screen at this moment, so there is no distance to animate. The earlier
    // fade must stop all the same: left running, it would be at 0.25 after the next 0.25 s.
    ui::ViewAnimation::animate(1.0, linear, [&] { view->setAlpha(0.5); });
    time.advance(0.25);
    EXPECT_NEAR(view->layer()->presentation().opacity, 0.5, 1e-9);
}

TEST_F(AnimationTest, ABlockThatChangesNothingCompletesOnTheNextPass)
{
    auto view = ui::View::make(Rect::make(0, 0, 100, 100));
    int completions = 0;
    // The opacity is 1 already, so no animation is made and there is no 5 s to wait for. The
    // completion still does not run inside animate, so a caller can count on it coming later.
    ui::ViewAnimation::animate(5.0, [&] { view->setAlpha(1.0); }, [&](bool) { ++completions; });
    EXPECT_EQ(completions, 0);
    time.advance(0);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationTest, TimingFunctionsShapeTheProgress)
{
    // At a quarter of the time ease in lags behind the linear 0.25, ease out runs ahead of it, and
    // ease in ease out lags less than ease in. The ends are held much tighter, since an animation
    // must start and finish on its exact values.
    const struct {
        ui::TimingFunction function;
        double atQuarter;
    } cases[] = {
        {ui::TimingFunction::linear(), 0.25},
        {ui::TimingFunction::easeIn(), 0.0935},
        {ui::TimingFunction::easeOut(), 0.3781},
        {ui::TimingFunction::easeInEaseOut(), 0.1291},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.function.evaluate(0.25), c.atQuarter, 2e-3);
        EXPECT_NEAR(c.function.evaluate(0.0), 0.0, 1e-9);
        EXPECT_NEAR(c.function.evaluate(1.0), 1.0, 1e-9);
    }
}

TEST_F(AnimationTest, AnEndlessRotationRunsUntilRemoved)
{
    auto layer = Layer::make();
    layer->setBounds(Rect::make(0, 0, 20, 20));
    BasicAnimation spin("transform.rotation.z");
    spin.fromValue = 0.0;
    spin.toValue = 2 * M_PI;
    spin.duration = 1.0;
    spin.repeatCount = ui::Animation::kRepeatForever;
    // Later cycles build on the end of the one before. As a cycle is a full turn, the angle on
    // show is the same as if it started over.
    spin.cumulative = true;
    spin.timingFunction = ui::TimingFunction::linear();
    std::optional<bool> stopped;
    spin.didStop = [&](bool finished) { stopped = finished; };
    layer->addAnimation(spin, "spin");

    // A long single jump: the angle must come from the elapsed time, not from counting frames.
    time.advance(1000.25);
    EXPECT_TRUE(layer->animationForKey("spin"));
    EXPECT_FALSE(stopped);
    // A quarter turn into cycle 1000.
    EXPECT_NEAR(layer->presentation().transform.rotationAngleZ(), M_PI / 2, 1e-6);
    // The rotation is seen in the presentation only; the model never turned.
    EXPECT_TRUE(layer->model().transform.isIdentity());

    // Removal calls didStop at once, with false because the animation did not reach an end, and
    // the layer falls back to its unturned model.
    layer->removeAnimation("spin");
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(*stopped);
    EXPECT_TRUE(layer->presentation().transform.isIdentity());
}

TEST_F(AnimationTest, GroupsTimeTheirChildrenFromTheGroupStartAndFillForwards)
{
    auto layer = Layer::make();
    layer->setPosition({0, 0});
    auto move = BasicAnimation::make("position");
    move->toValue = Point{100, 0};
    // Inside a group this counts from the group's start, not from the shared clock, so the move
    // runs from second 1 to second 2.
    move->beginTime = 1.0;
    move->duration = 1.0;
    move->fillMode = ui::FillMode::Forwards;
    ui::AnimationGroup group;
    group.animations = {move};
    group.duration = 4.0;
    group.timingFunction = ui::TimingFunction::linear();
    group.fillMode = ui::FillMode::Forwards;
    // Needed together with the group's fill mode: a group that was removed at its end could not
    // hold the last value.
    group.removedOnCompletion = false;
    layer->addAnimation(group, "group");

    // Before the move begins x is 0, and halfway through it is 50. At 2.5 s the move is over and
    // its own fill mode holds 100; at 10 s the group of 4 s is over too, and its fill mode holds
    // it.
    const struct {
        double at;
        double x;
    } timeline[] = {{0.5, 0}, {1.5, 50}, {2.5, 100}, {10, 100}};
    double elapsed = 0;
    for (const auto& step : timeline) {
        // The table gives times from the start, while the clock takes steps, so the part already
        // passed is taken off.
        time.advance(step.at - elapsed);
        elapsed = step.at;
        EXPECT_NEAR(layer->presentation().position.x, step.x, 1e-9) << step.at;
    }
    EXPECT_TRUE(layer->animationForKey("group"));
    EXPECT_EQ(layer->position(), (Point{0, 0}));
}

TEST_F(AnimationTest, AnimationWithOnlyATargetStartsFromTheValueShownBelowIt)
{
    auto layer = Layer::make();
    layer->setOpacity(1.0);
    BasicAnimation fade("opacity");
    // With no fromValue the fade starts at the model's 1.0 and is at 0.5 after half of its 2 s.
    fade.toValue = 0.0;
    fade.duration = 2.0;
    fade.timingFunction = ui::TimingFunction::linear();
    layer->addAnimation(fade, "fade");
    time.advance(1.0);
    EXPECT_NEAR(layer->presentation().opacity, 0.5, 1e-9);
    // Without fill forwards the layer shows its model value after the end.
    time.advance(1.5);
    EXPECT_EQ(layer->presentation().opacity, 1.0);
    EXPECT_FALSE(layer->animationForKey("fade"));
}

TEST_F(AnimationTest, TransactionCompletionWaitsForEveryAnimationAddedInIt)
{
    auto a = Layer::make();
    auto b = Layer::make();
    int completions = 0;
    ui::Transaction::begin();
    // Set before the animations are added, so that both belong to the transaction this block waits
    // for.
    ui::Transaction::setCompletionBlock([&] { ++completions; });
    BasicAnimation shortOne("opacity");
    shortOne.toValue = 0.0;
    shortOne.duration = 1.0;
    a->addAnimation(shortOne, "o");
    BasicAnimation longOne("bounds");
    longOne.toValue = Rect::make(0, 0, 50, 50);
    // On a layer itself the begin time is a time of the shared clock, unlike in a group. Now plus
    // 1 s delays the start, and with 2 s to run the end is at 3 s.
    longOne.beginTime = foundation::sharedClock().now() + 1.0;
    longOne.duration = 2.0;
    b->addAnimation(longOne, "b");
    ui::Transaction::commit();

    // At 1.5 s the short animation is over and the long one is running. At 3.1 s both are over,
    // and the block has run once.
    time.advance(1.5);
    EXPECT_EQ(completions, 0);
    time.advance(1.6);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationTest, AddingUnderATakenKeyReplacesTheOldAnimation)
{
    auto layer = Layer::make();
    std::optional<bool> first;
    BasicAnimation one("opacity");
    one.toValue = 0.0;
    one.duration = 1.0;
    one.didStop = [&](bool f) { first = f; };
    layer->addAnimation(one, "k");
    BasicAnimation two("opacity");
    two.toValue = 0.5;
    two.duration = 1.0;
    layer->addAnimation(two, "k");
    // The replaced animation has already been told it stopped, without any time passing, and the
    // key is left listed once.
    ASSERT_TRUE(first);
    EXPECT_FALSE(*first);
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"k"});
}

}  // namespace

namespace {

TEST(KeyframeAnimationTest, EachKeyFrameRunsInItsShareOfTheDuration)
{
    foundation::ScopedVirtualTime time;
    auto card = ui::View::make(Rect::make(0, 0, 100, 100));
    auto play = ui::View::make(Rect::make(0, 0, 10, 10));
    play->setAlpha(0.0);
    card->setAlpha(0.0);
    int completions = 0;
    ui::ViewAnimationOptions linear;
    linear.curve = ui::TimingFunction::linear();
    ui::ViewAnimation::animateKeyframes(
        0.5, linear,
        [&] {
            ui::ViewAnimation::addKeyframe(0.0, 1.0, [&] { card->setAlpha(1.0); });
            // The start and length are shares of the 0.5 s: this frame begins at 0.45 s and lasts
            // 0.05 s, while the first one takes the whole time.
            ui::ViewAnimation::addKeyframe(0.9, 0.1, [&] { play->setAlpha(1.0); });
        },
        [&](bool) { ++completions; });
    // The model has its final value from the start, although its frame comes last.
    EXPECT_EQ(play->alpha(), 1.0);
    time.advance(0.25);
    EXPECT_NEAR(card->layer()->presentation().opacity, 0.5, 1e-9);
    // The model says 1 by now, but until its frame begins the view has to be shown with the old
    // opacity, or it would flash up early.
    EXPECT_EQ(play->layer()->presentation().opacity, 0.0);
    // Now at 0.475 s, the middle of the late frame. The step after it goes to 0.505 s, past the
    // end.
    time.advance(0.225);
    EXPECT_NEAR(play->layer()->presentation().opacity, 0.5, 1e-9);
    EXPECT_EQ(completions, 0);
    time.advance(0.03);
    EXPECT_EQ(completions, 1);
}

}  // namespace

namespace {

TEST(MovieTimelineTest, AnimationsBegunAtZeroRenderAtTimesOfTheirOwnTimeline)
{
    foundation::ScopedVirtualTime time;
    auto root = ui::Layer::make();
    root->setBounds(Rect::make(0, 0, 10, 10));
    // The position is that of the middle, so the box of 10 × 10 fills 0 to 10 in both directions.
    root->setPosition({5, 5});
    root->setBackgroundColor(ui::Color::black());
    ui::BasicAnimation fade("opacity");
    fade.fromValue = 1.0;
    fade.toValue = 0.0;
    // Begins at zero of the layer's own timeline and not at the current clock time, so frames of a
    // movie can be rendered for times of the movie.
    fade.beginTime = ui::Animation::kBeginTimeAtZero;
    fade.duration = 2.0;
    fade.timingFunction = ui::TimingFunction::linear();
    fade.fillMode = ui::FillMode::Forwards;
    fade.removedOnCompletion = false;
    root->addAnimation(fade, "fade");
    // A pass of the run loop must not clear the animation away before its frames are rendered.
    time.advance(0);
    ASSERT_TRUE(root->animationForKey("fade"));
    // The clock stands still; the time is passed in. 0.5 s of 2 s leaves 0.75, the image at 1 s is
    // half transparent, and 3 s is past the end, where the fill mode holds 0.
    EXPECT_NEAR(root->presentationAt(0.5).opacity, 0.75, 1e-9);
    EXPECT_NEAR(ui::Renderer::renderImageAt(*root, 1, 1.0)->pixel(5, 5).alpha, 0.5, 0.01);
    EXPECT_EQ(root->presentationAt(3.0).opacity, 0.0);
}

}  // namespace
