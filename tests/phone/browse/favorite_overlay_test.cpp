/*
 * Shows the overlay for an added favourite on a bare screen and follows it through virtual time.
 * The first request stores a flag in the user defaults and adds the overlay as a subview, and
 * later requests find the flag and add nothing. The overlay leaves by its timer, by a tap or by
 * its button, which also posts a notification. The tests look for it among the subviews, so not
 * finding it means that it was removed, not just hidden.
 */
#include <gtest/gtest.h>

#include <memory>

#include "phone/browse/favorite_added_overlay_view.h"
#include "phone/shell/neighbour_screens.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/window.h"
#include "tests/services/app/shell_test_environment.h"

namespace ovl {
namespace {

class FavoriteOverlayTest : public ::testing::Test {
protected:
    FavoriteOverlayTest()
    {
        window->makeKeyAndVisible();
        window->setRootViewController(screen);
        environment.time.advance(0.1);
    }
    // Answers the first overlay among the screen's direct subviews, or null when there is none.
    std::shared_ptr<OVLFavoriteAddedOverlayView> overlay() const
    {
        for (const auto& subview : screen->view()->subviews())
            if (auto found = std::dynamic_pointer_cast<OVLFavoriteAddedOverlayView>(subview)) return found;
        return nullptr;
    }

    // The environment is declared first, so it exists before the window and the screen and
    // outlives both.
    test::ShellTestEnvironment environment;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
};

TEST_F(FavoriteOverlayTest, TheFirstRequestFadesTheOverlayInForFiveSecondsAndNoLaterOneShowsIt)
{
    displayFavoriteAddedOverlayIfNeeded(*screen);
    // This pointer keeps the view alive after the screen has dropped it, so its hidden state can
    // still be read at the end.
    auto shown = overlay();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(kOVLFavoriteAddedDisplayUserDefaultsKey));
    EXPECT_FALSE(shown->isHidden());
    environment.time.advance(0.35);
    EXPECT_DOUBLE_EQ(shown->alpha(), 1.0);
    displayFavoriteAddedOverlayIfNeeded(*screen);
    EXPECT_EQ(screen->view()->subviews().size(), 1u);
    // By now 4.85 seconds have passed since the request, just short of the five. The next step
    // reaches 5.85, which leaves room for fading out.
    environment.time.advance(4.5);
    EXPECT_TRUE(overlay());
    environment.time.advance(1.0);
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(shown->isHidden());

    // The flag outlives the installation's run: a fresh defaults read still has it.
    ASSERT_TRUE(foundation::UserDefaults::standard().synchronize());
    // The values are written out first and the shared object is then dropped, so the next request
    // has to read the flag from storage.
    foundation::UserDefaults::resetStandard();
    displayFavoriteAddedOverlayIfNeeded(*screen);
    EXPECT_FALSE(overlay());
}

TEST_F(FavoriteOverlayTest, ATapHidesItAtOnceAndTheLaterScheduledHideChangesNothing)
{
    displayFavoriteAddedOverlayIfNeeded(*screen);
    auto shown = overlay();
    ASSERT_TRUE(shown);
    // The tap comes 0.1 seconds in, while the overlay is still fading in.
    environment.time.advance(0.1);
    shown->overlayViewTapped();
    environment.time.advance(0.35);
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(shown->isHidden());
    // This runs to 6.45 seconds, beyond the hide that was scheduled when the overlay appeared.
    environment.time.advance(6);
    EXPECT_TRUE(shown->isHidden());
}

TEST_F(FavoriteOverlayTest, ViewFavoritesHidesTheOverlayAndAsksForTheFavoritesScreen)
{
    int requests = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        kOVLFavoritesCrossLinkNavigationRequestedNotification, nullptr, [&](const foundation::Notification&) { ++requests; });
    displayFavoriteAddedOverlayIfNeeded(*screen);
    auto shown = overlay();
    ASSERT_TRUE(shown && shown->viewFavoritesButton);
    environment.time.advance(0.35);
    shown->viewFavoritesButton->sendActions(ui::ControlEventTouchUpInside);
    // The notification must have arrived before any time passes, so it does not wait for the
    // overlay to fade.
    EXPECT_EQ(requests, 1);
    environment.time.advance(0.35);
    EXPECT_FALSE(overlay());
}

TEST_F(FavoriteOverlayTest, TheLabelSitsOn70PointsInLandscapeAnd103InPortrait)
{
    struct Case {
        ui::InterfaceOrientation orientation;
        double constant;
    };
    for (const Case& c : {Case{ui::InterfaceOrientation::LandscapeLeft, 70}, Case{ui::InterfaceOrientation::LandscapeRight, 70},
                          Case{ui::InterfaceOrientation::Portrait, 103}}) {
        // Each case takes a new view, so the hidden and transparent starting state is checked
        // before an orientation is set.
        auto view = OVLFavoriteAddedOverlayView::initUsingDefaultNib();
        EXPECT_TRUE(view->isHidden());
        EXPECT_EQ(view->alpha(), 0);
        view->setInterfaceOrientation(c.orientation);
        EXPECT_EQ(view->addedToFavoritesLabelCenterYConstraint->constant(), c.constant);
    }
}

}  // namespace
}  // namespace ovl
