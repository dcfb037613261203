/*
 * Checks where a text input's accessory view is placed and what the keyboard announces as editing
 * moves between views. The tests drive focus with becomeFirstResponder and resignFirstResponder,
 * then look at the bar's superview and frame and at the recorded notifications. The keyboard is
 * one object shared by the process, so the fixture resets it both before and after each test. The
 * order of focus changes matters, since each expected notification depends on the height that was
 * announced before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "platform/ui/window.h"

namespace {

using ui::Rect;
using ui::View;

// Two fields and a text view on a screen-sized window, the first field and
// the text view with accessory views of two heights; the keyboard's
// notifications are recorded as name and end-frame height.
struct KeyboardAccessoryTest : ::testing::Test {
    foundation::ScopedVirtualTime time;
    ui::WindowRef window = View::make<ui::Window>(ui::Screen::main().bounds());
    std::shared_ptr<ui::TextField> withBar = View::make<ui::TextField>(Rect::make(10, 40, 200, 30));
    std::shared_ptr<ui::TextField> plain = View::make<ui::TextField>(Rect::make(10, 80, 200, 30));
    std::shared_ptr<ui::TextView> notes = View::make<ui::TextView>(Rect::make(10, 120, 200, 80));
    // The bars start with zero width: only their height is meaningful, and the keyboard is
    // expected to stretch them across the window.
    ui::ViewRef bar = View::make(Rect::make(0, 0, 0, 44));
    ui::ViewRef tallBar = View::make(Rect::make(0, 0, 0, 60));
    std::vector<std::pair<std::string, double>> posted;
    // Declared after the list the callbacks write to, so the tokens are destroyed before it.
    std::vector<foundation::NotificationToken> observers;

    KeyboardAccessoryTest()
    {
        // Clears whatever an earlier test in the same process left in the shared keyboard.
        ui::Keyboard::shared().reset();
        withBar->inputAccessoryView = bar;
        notes->inputAccessoryView = tallBar;
        // The explicit ViewRef conversions give the braced list one element type, since text
        // fields and text views differ.
        for (const auto& view : {ui::ViewRef(withBar), ui::ViewRef(plain), ui::ViewRef(notes)}) window->addSubview(view);
        for (auto name : {ui::UIKeyboardWillShowNotification, ui::UIKeyboardWillHideNotification}) {
            observers.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const foundation::Notification& notification) {
                    // Looking the frame up with at() throws if a notification lacks it, rather
                    // than recording a made-up height.
                    const auto frame = notification.userInfo.at(std::string(ui::UIKeyboardFrameEndUserInfoKey));
                    posted.emplace_back(notification.name, frame["height"].asDouble());
                }));
        }
    }
    // Runs before the members are destroyed, so the keyboard is reset while the window and fields
    // still exist.
    ~KeyboardAccessoryTest() override { ui::Keyboard::shared().reset(); }
    // Top edge of the keys alone; an accessory of height 44 is expected to start 44 above it.
    double keysTop() const { return window->bounds().height() - ui::Keyboard::kHeight; }
};

TEST_F(KeyboardAccessoryTest, TheAccessoryLiesAboveTheKeysWhileItsViewEditsAndTheFrameTakesItIn)
{
    ASSERT_TRUE(withBar->becomeFirstResponder());
    EXPECT_EQ(bar->superview(), window);
    EXPECT_EQ(bar->frame(), Rect::make(0, keysTop() - 44, window->bounds().width(), 44));
    EXPECT_EQ(window->subviews().back(), bar) << "over the window's views";
    EXPECT_EQ(ui::Keyboard::shared().frame().height(), ui::Keyboard::kHeight + 44);

    // On to a field without one: the bar goes, and the keyboard tells its lower frame.
    ASSERT_TRUE(plain->becomeFirstResponder());
    EXPECT_FALSE(bar->superview());
    // On to the text view: its taller bar, and the frame grows again.
    ASSERT_TRUE(notes->becomeFirstResponder());
    EXPECT_EQ(tallBar->frame().minY(), keysTop() - 60);
    ASSERT_TRUE(notes->resignFirstResponder());
    EXPECT_FALSE(tallBar->superview());
    // Runs work that is already due without moving the clock forward, before the whole record is
    // compared.
    time.advance(0);

    // Moving between views posts a new show with the new height and no hide in between. The final
    // hide reports the keys alone, without the 60 of the last bar.
    const std::vector<std::pair<std::string, double>> expected = {
        {std::string(ui::UIKeyboardWillShowNotification), ui::Keyboard::kHeight + 44},
        {std::string(ui::UIKeyboardWillShowNotification), ui::Keyboard::kHeight},
        {std::string(ui::UIKeyboardWillShowNotification), ui::Keyboard::kHeight + 60},
        {std::string(ui::UIKeyboardWillHideNotification), ui::Keyboard::kHeight}};
    EXPECT_EQ(posted, expected);
}

TEST_F(KeyboardAccessoryTest, MovingBetweenViewsWhoseAccessoriesAreAsTallTellsNothingNew)
{
    // A third field whose bar is also 44 high, so the move swaps the bars while the total height
    // stays the same.
    auto other = View::make<ui::TextField>(Rect::make(10, 220, 200, 30));
    auto otherBar = View::make(Rect::make(0, 0, 0, 44));
    other->inputAccessoryView = otherBar;
    window->addSubview(other);
    ASSERT_TRUE(withBar->becomeFirstResponder());
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(bar->superview());
    EXPECT_EQ(otherBar->superview(), window);
    // Only the first focus change is announced: the second leaves the frame at the key height plus
    // 44.
    EXPECT_EQ(posted.size(), 1u);
}

}  // namespace
