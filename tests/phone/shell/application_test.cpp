/*
 * Checks how the installed application hooks turn motions and touches into notifications, and how
 * the interface idiom picks the delegate class. A fixture counts the shake and status bar
 * notifications that reach the default centre, and its tests feed input in and compare the counts.
 * The shared application is reset before the hooks are installed and again after each fixture
 * test.
 */
#include <gtest/gtest.h>

#include "phone/shell/entry_point.h"
#include "services/app/ovl_application.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/window.h"

namespace {

// Counts the two application notifications while it lives.
struct ApplicationFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;
    // Both counters are declared ahead of the tokens, so they are initialised before an observer
    // can run and are still there when the tokens are destroyed.
    int shakes = 0;
    int statusBarTaps = 0;
    foundation::NotificationToken shakeToken = foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::OVLApplicationDidReceiveMotionShakeEventNotification, nullptr,
        [this](const foundation::Notification& n) {
            EXPECT_EQ(n.object, nullptr);
            EXPECT_TRUE(n.userInfo.empty());
            ++shakes;
        });
    foundation::NotificationToken tapToken = foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::OVLApplicationDidReceiveStatusBarTapEventNotification, nullptr,
        [this](const foundation::Notification&) { ++statusBarTaps; });

    ApplicationFixture()
    {
        ui::Application::resetShared();
        ovl::OVLApplication::install(ui::Application::shared());
    }
    ~ApplicationFixture() override { ui::Application::resetShared(); }
};

TEST_F(ApplicationFixture, OnlyAShakeMotionPostsTheShakeNotification)
{
    ui::Application::shared().motionEnded(ui::MotionSubtype::None);
    EXPECT_EQ(shakes, 0);
    ui::Application::shared().motionEnded(ui::MotionSubtype::Shake);
    EXPECT_EQ(shakes, 1);
}

TEST_F(ApplicationFixture, ATouchEndingInTheStatusBarPostsTheTapAfterTheWindowHandledIt)
{
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    bool viewSawTheTouch = false;
    // A local struct cannot use the test's local variables, so it reaches them through pointers.
    // Both must be set before the first touch, because touchesEnded dereferences them unchecked.
    struct Recorder : ui::View {
        bool* saw = nullptr;
        int* taps = nullptr;
        void touchesEnded(const ui::TouchEvent&) override
        {
            *saw = true;
            // Holds for both touches: the one at y 300 posts no tap at all, and the one at y 10
            // posts its tap only after this view has returned.
            EXPECT_EQ(*taps, 0);
        }
    };
    auto recorder = ui::View::make<Recorder>(window->bounds());
    recorder->saw = &viewSawTheTouch;
    recorder->taps = &statusBarTaps;
    window->addSubview(recorder);
    window->touchDown(1, {100, 300});
    window->touchUp(1, {100, 300});
    EXPECT_EQ(statusBarTaps, 0);
    window->touchDown(1, {100, 10});
    window->touchUp(1, {100, 10});
    EXPECT_TRUE(viewSawTheTouch);
    EXPECT_EQ(statusBarTaps, 1);
    // A touch that ends with nothing to read counts as the zero point, which is in the bar.
    ovl::OVLApplication::touchesEnded(ui::Application::shared(), ui::TouchEvent{});
    EXPECT_EQ(statusBarTaps, 2);
}

TEST(EntryPointTest, TheTabletIdiomStartsTheTabletDelegateAndEveryOtherThePhoneOne)
{
    EXPECT_EQ(ovl::applicationDelegateClassNameForIdiom(ui::UserInterfaceIdiom::Pad), "AppDelegate");
    for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Unspecified, ui::UserInterfaceIdiom::TV}) {
        EXPECT_EQ(ovl::applicationDelegateClassNameForIdiom(idiom), "OVLAppDelegate");
    }
}

}  // namespace
