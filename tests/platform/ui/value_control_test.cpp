/*
 * Drives controls through a window with scripted touches and typed text, then checks their values,
 * the change events they send and the delegate calls they make. Touch points are in window
 * coordinates, so the numbers follow from the frames given to each control. The fixture replaces
 * the clock with virtual time and resets the shared keyboard before each test, because focus and
 * keyboard state would otherwise carry over. The last tests check a text view's drawn pixels and
 * step an image animation along that clock.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/page_control.h"
#include "platform/ui/renderer.h"
#include "platform/ui/search_bar.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/slider.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::TouchScript;
using ui::View;

class ValueControlTest : public ::testing::Test {
protected:
    // Declared before the window, so virtual time is in force while the window is built and until
    // after it is destroyed.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<ui::Window> window = View::make<ui::Window>(Rect::make(0, 0, 320, 568));
    void SetUp() override { ui::Keyboard::shared().reset(); }
};

TEST_F(ValueControlTest, SliderFollowsTheFingerAndReportsChanges)
{
    auto slider = View::make<ui::Slider>(Rect::make(10, 100, 228, 31));
    slider->setMaximumValue(200);
    window->addSubview(slider);
    int changes = 0;
    slider->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEventValueChanged);
    // The thumb's centre runs from x 24 to x 224 in window points: 1 unit per point.
    TouchScript().drag(0, {24, 115}, {124, 115}, 0.3).play(*window);
    // The thumb starts at value 0 at x 24, so 100 points to the right give 100 of the 200 units.
    EXPECT_NEAR(slider->value(), 100, 1e-9);
    EXPECT_GT(changes, 1);
    // The finger ends far beyond the track's end at x 224, so the value stops at the maximum.
    TouchScript().drag(0, {124, 115}, {400, 115}, 0.3).play(*window);
    EXPECT_EQ(slider->value(), 200);
    // A slider that is not continuous reports once per drag. Moving 150 points back from 224 takes
    // 200 down to 50, and one change is counted.
    slider->setContinuous(false);
    changes = 0;
    TouchScript().drag(0, {224, 115}, {74, 115}, 0.3).play(*window);
    EXPECT_NEAR(slider->value(), 50, 1e-9);
    EXPECT_EQ(changes, 1);
}

TEST_F(ValueControlTest, SwitchSegmentsAndPagesChangeOnTouch)
{
    auto toggle = View::make<ui::Switch>(Rect::make(10, 10, 51, 31));
    auto segments = View::make<ui::SegmentedControl>(Rect::make(10, 60, 300, 30), std::vector<std::string>{"A", "B", "C"});
    auto pages = View::make<ui::PageControl>(Rect::make(10, 120, 300, 37));
    pages->setNumberOfPages(5);
    pages->setCurrentPage(2);
    for (auto control : std::vector<std::shared_ptr<ui::Control>>{toggle, segments, pages}) window->addSubview(control);
    int changes = 0;
    for (auto control : std::vector<std::shared_ptr<ui::Control>>{toggle, segments, pages}) {
        control->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEventValueChanged);
    }
    TouchScript().tap(0, {30, 25}).play(*window);
    EXPECT_TRUE(toggle->isOn());
    // Each segment is 100 points wide, so x 250 is 240 into the control and hits index 2. The
    // second tap finds that segment already selected and must not report a change.
    TouchScript().tap(0, {250, 75}).tap(1, {250, 75}).play(*window);
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    // The tap lands far to the left of the dots' centre and steps back a single page, from 2 to 1,
    // instead of jumping to the first.
    TouchScript().tap(0, {20, 138}).play(*window);
    EXPECT_EQ(pages->currentPage(), 1);
    // One change for each control; the repeated tap on the segment adds none.
    EXPECT_EQ(changes, 3);
}

TEST_F(ValueControlTest, TextFieldEditsThroughItsDelegateAndRaisesTheKeyboard)
{
    auto field = View::make<ui::TextField>(Rect::make(10, 10, 300, 40));
    auto other = View::make<ui::TextField>(Rect::make(10, 60, 300, 40));
    window->addSubview(field);
    window->addSubview(other);
    std::vector<std::string> posted;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(ui::UIKeyboardWillShowNotification), nullptr,
        [&](const foundation::Notification& n) { posted.push_back(n.name); });
    auto hidden = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(ui::UIKeyboardWillHideNotification), nullptr,
        [&](const foundation::Notification& n) { posted.push_back(n.name); });
    int returns = 0;
    field->delegate.shouldChangeCharacters = [](ui::TextField&, ui::TextRange, const std::string& s) { return s != "!"; };
    field->delegate.shouldReturn = [&](ui::TextField& f) {
        ++returns;
        // Giving up focus inside the callback is what makes Return close the keyboard.
        f.resignFirstResponder();
        return true;
    };
    TouchScript().tap(0, {100, 30}).play(*window);
    ASSERT_TRUE(field->isFirstResponder());
    window->typeText("Saturn");
    window->typeText("!");
    // This letter is two bytes in UTF-8, so the single backspace has to remove a whole character.
    // The delegate refused "!", so just "Saturn" is left.
    window->typeText("é");
    window->typeBackspace();
    EXPECT_EQ(field->text(), "Saturn");
    // Moving to the next field keeps the keyboard up.
    TouchScript().tap(0, {100, 80}).play(*window);
    EXPECT_TRUE(other->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    // Asking for focus it already holds and then handing it back must not add a show or hide
    // notification to the list checked below.
    other->becomeFirstResponder();
    field->becomeFirstResponder();
    window->typeReturn();
    // Advancing by zero runs work already due without moving the clock, so a hide put off to the
    // run loop is posted before the list is compared.
    time.advance(0);
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(window->firstResponder());
    EXPECT_EQ(posted, (std::vector<std::string>{"UIKeyboardWillShowNotification", "UIKeyboardWillHideNotification"}));

    field->secureTextEntry = true;
    // One bullet stands for each of the six letters.
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022\u2022\u2022\u2022");
}

TEST_F(ValueControlTest, SearchBarAndTextViewTellTheirDelegates)
{
    auto bar = View::make<ui::SearchBar>(Rect::make(0, 0, 320, 44));
    window->addSubview(bar);
    bar->setShowsCancelButton(true);
    // The cancel button needs its frame before the tap at x 290 can reach it.
    window->layoutIfNeeded();
    std::vector<std::string> events;
    bar->delegate.textDidChange = [&](ui::SearchBar&, const std::string& text) { events.push_back("change " + text); };
    bar->delegate.searchButtonClicked = [&](ui::SearchBar&) { events.push_back("search"); };
    bar->delegate.cancelButtonClicked = [&](ui::SearchBar&) { events.push_back("cancel"); };
    TouchScript().tap(0, {100, 22}).play(*window);
    window->typeText("m");
    window->typeReturn();
    TouchScript().tap(0, {290, 22}).play(*window);
    EXPECT_EQ(events, (std::vector<std::string>{"change m", "search", "cancel"}));

    auto notes = View::make<ui::TextView>(Rect::make(0, 100, 320, 100));
    window->addSubview(notes);
    int changes = 0;
    notes->delegate.didChange = [&](ui::TextView&) { ++changes; };
    TouchScript().tap(0, {100, 150}).play(*window);
    window->typeText("line");
    window->typeReturn();
    EXPECT_EQ(notes->text(), "line\n");
    // Typed text counts as one change however many letters it has, and Return, which adds a
    // newline here, as the second.
    EXPECT_EQ(changes, 2);
}

// The top-left corner of the box around the view's dark (text) pixels.
Point inkOrigin(ui::TextView& view)
{
    // A white background makes the unpainted pixels bright, so dark ones can only be text. The
    // view keeps this background afterwards.
    view.setBackgroundColor(ui::Color::whiteColor());
    auto image = ui::Renderer::renderImageAt(*view.layer(), 1, 0);
    // Starts beyond any pixel so that the first dark one replaces it; a view without dark pixels
    // returns these values unchanged.
    Point origin{1e9, 1e9};
    for (int y = 0; y < image->pixelHeight(); ++y) {
        for (int x = 0; x < image->pixelWidth(); ++x) {
            // Edge pixels less than about half covered are skipped, so the corner can be off by a
            // pixel, which the callers' tolerances allow for.
            if (image->pixel(x, y).red > 0.5) continue;
            origin.x = std::min<double>(origin.x, x);
            origin.y = std::min<double>(origin.y, y);
        }
    }
    return origin;
}

TEST_F(ValueControlTest, TextViewSetsItsTextInsideItsTextContainerInset)
{
    auto plain = View::make<ui::TextView>(Rect::make(0, 0, 200, 80));
    plain->setText("Mountain");
    EXPECT_EQ(plain->textContainerInset(), (ui::EdgeInsets{8, 8, 8, 8}));
    const Point plainInk = inkOrigin(*plain);
    // The text starts at the 8-point inset plus the small blank space in front of the first
    // letter, hence a range and not an exact value.
    EXPECT_GE(plainInk.x, 8);
    EXPECT_LT(plainInk.x, 12);

    auto inset = View::make<ui::TextView>(Rect::make(0, 0, 200, 80));
    inset->setText("Mountain");
    // Insets run top, left, bottom, right, so the text moves 15 - 8 = 7 across and 16 - 8 = 8
    // down. The height grows by 32 - 16 = 16 because both vertical insets count.
    inset->setTextContainerInset({16, 15, 16, 15});
    const Point insetInk = inkOrigin(*inset);
    EXPECT_NEAR(insetInk.x - plainInk.x, 7, 1);
    EXPECT_NEAR(insetInk.y - plainInk.y, 8, 1);
    EXPECT_DOUBLE_EQ(inset->sizeThatFits({200, 0}).height, plain->sizeThatFits({200, 0}).height + 16);
}

TEST_F(ValueControlTest, ImageViewPlaysItsFramesOnTheClock)
{
    std::vector<ui::ImageRef> frames;
    // The blank pictures look alike, but each is its own object, and the test compares the
    // references.
    for (int i = 0; i < 4; ++i) frames.push_back(ui::Image::blank({10, 10}, 1));
    ui::ImageView view;
    view.setAnimationImages(frames);
    view.setAnimationDuration(1.0);
    view.setAnimationRepeatCount(2);
    view.startAnimating();
    const struct {
        double at;
        int frame;
    } timeline[] = {{0.1, 0}, {0.3, 1}, {0.6, 2}, {0.9, 3}, {1.3, 1}};
    double elapsed = 0;
    for (const auto& step : timeline) {
        // The clock takes a step and not a point in time, so the time already elapsed is
        // subtracted.
        time.advance(step.at - elapsed);
        elapsed = step.at;
        EXPECT_EQ(view.displayedImage(), frames[step.frame]) << step.at;
    }
    // The clock now reads 2.3, past the two rounds of one second, so the animation has ended by
    // itself.
    time.advance(1.0);
    EXPECT_FALSE(view.isAnimating());

    ui::ActivityIndicatorView spinner;
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
}

}  // namespace
