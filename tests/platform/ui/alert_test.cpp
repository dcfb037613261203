/*
 * Shows alerts and the progress indicator over a key window and works them as a user would. The
 * fixture installs a fresh shared Application with a window and a root screen, and drops the
 * shared objects afterwards. Alerts are read and answered through visibleAlertTitles and
 * tapAlertButton, which go by the titles on show. What depends on an animation or a display time
 * is brought about by advancing virtual time.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/window.h"

namespace {

// A key window with a root screen, as the application has.
struct KeyWindowFixture : ::testing::Test {
    // First member, so it is in force before the window and the root screen are made and until
    // they are gone.
    foundation::ScopedVirtualTime time;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();

    // The shared Application outlives a test, so it is reset before the window becomes key, lest
    // state of an earlier test show up here.
    KeyWindowFixture()
    {
        ui::Application::resetShared();
        window->setRootViewController(root);
        ui::Application::shared().setKeyWindow(window);
    }
    // The indicator goes first, while the application and its key window still exist.
    ~KeyWindowFixture() override
    {
        ui::ProgressHUD::resetShared();
        ui::Application::resetShared();
    }
};

TEST_F(KeyWindowFixture, AnAlertWithABlockButtonRunsTheBlockWhenTheTestTapsIt)
{
    int retries = 0;
    auto alert = std::make_shared<ui::AlertView>("Sorry!", "We're unable to connect.");
    alert->addButtonWithTitle("Retry", [&] { ++retries; });
    alert->show();
    EXPECT_EQ(ui::visibleAlertTitles(), (std::vector<std::string>{"Sorry!"}));
    // Nothing but its button takes it away: a tap beside the box does nothing.
    window->touchDown(1, {5, 5});
    window->touchUp(1, {5, 5});
    EXPECT_TRUE(alert->isVisible());
    // No button bears this title, so the tap reports false and leaves the alert up.
    EXPECT_FALSE(ui::tapAlertButton("Cancel"));
    EXPECT_TRUE(ui::tapAlertButton("Retry"));
    // An AlertView's block has run by the time the tap returns; no time needs to pass.
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(ui::visibleAlertTitles().empty());
}

TEST_F(KeyWindowFixture, TheOlderAlertNumbersItsButtonsWithTheCancelButtonFirstAndTellsItsDelegate)
{
    auto alert = std::make_shared<ui::AlertView>("Calendar", "Add this show to your calendar?");
    alert->addButtonWithTitle("Add");
    alert->setCancelButtonTitle("Cancel");
    // Cancel was set after "Add" and still takes index 0, which moves "Add" to 1. Code that
    // compares button indexes relies on this.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "Add");
    std::vector<std::string> calls;
    // Both callbacks write into one list, so the test sees their order as well as the index:
    // clicked comes before dismissed.
    alert->delegate.clickedButtonAtIndex = [&](ui::AlertView&, int i) { calls.push_back("clicked " + std::to_string(i)); };
    alert->delegate.didDismissWithButtonIndex = [&](ui::AlertView&, int i) {
        calls.push_back("dismissed " + std::to_string(i));
    };
    alert->show();
    alert.reset();  // a shown alert keeps itself
    EXPECT_TRUE(ui::tapAlertButton("Add"));
    EXPECT_EQ(calls, (std::vector<std::string>{"clicked 1", "dismissed 1"}));
}

TEST_F(KeyWindowFixture, AnAlertControllerIsPresentedAndRunsTheTappedActionAfterDismissal)
{
    auto alert = std::make_shared<ui::AlertController>("Email Error", "There was an error sending your email.");
    std::vector<std::string> ran;
    alert->addAction({"OK", ui::AlertActionStyle::Cancel, [&](const ui::AlertAction& a) {
                          // Checked inside the handler, because it must find the presenter free
                          // again, for instance to present something else.
                          EXPECT_EQ(root->presentedViewController(), nullptr);
                          ran.push_back(a.title);
                      }});
    root->presentViewController(alert, true);
    // The presentation is animated; a second is enough for it to end.
    time.advance(1);
    EXPECT_EQ(ui::visibleAlertTitles(), (std::vector<std::string>{"Email Error"}));
    // Over the screen: the presenter stays visible beneath.
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(ui::tapAlertButton("OK"));
    // The tap merely begins the dismissal. The handler has to wait until that is over, within the
    // next second.
    EXPECT_TRUE(ran.empty());
    time.advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(ui::visibleAlertTitles().empty());
}

TEST_F(KeyWindowFixture, TheProgressIndicatorShowsBusyUntilDismissedAndSuccessDismissesItself)
{
    auto& hud = ui::ProgressHUD::shared();
    hud.showWithStatus("Refreshing App Content", ui::ProgressHUDMaskType::Gradient);
    EXPECT_TRUE(hud.isVisible());
    EXPECT_EQ(hud.status(), "Refreshing App Content");
    // The mask blocks touches to the screen beneath.
    EXPECT_NE(window->hitTest({10, 10}, nullptr), root->view());
    // A busy status has no display time of its own, so even 10 s do not take it away.
    time.advance(10);
    EXPECT_TRUE(hud.isVisible());
    hud.showSuccessWithStatus("Settings Accepted");
    EXPECT_EQ(hud.state(), ui::ProgressHUDState::Success);
    // The success status was given no mask, so the one from the busy status is lifted and touches
    // reach the root view again.
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), root->view());
    // Stops 0.1 s before the success status would go.
    time.advance(ui::ProgressHUD::displayDuration("Settings Accepted") - 0.1);
    EXPECT_TRUE(hud.isVisible());
    // A new status restarts the time.
    hud.showErrorWithStatus("Failed");
    // 0.5 s is more than the 0.1 s the old status had left, so still being visible proves the
    // restart.
    time.advance(0.5);
    EXPECT_TRUE(hud.isVisible());
    // Together with the 0.5 s before, this is past the display time of "Failed".
    time.advance(ui::ProgressHUD::displayDuration("Failed"));
    EXPECT_FALSE(hud.isVisible());
}

}  // namespace
