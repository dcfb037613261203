/*
 * Checks the links at the foot of the settings menu: terms and privacy open their address at once,
 * while the review link asks in an alert first. The application's URL opener is replaced by one
 * that records, so a test reads the outcome from the list of opened addresses. The alerts are
 * answered through the test hook, by the title of a button. The review prompt is also tested as a
 * view controller, for leaving its parent and for being answered twice.
 */
#include <gtest/gtest.h>

#include "platform/ui/alert_test_hook.h"
#include "platform/ui/application.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tablet/data/globals.h"
#include "tablet/settings/main_page.h"
#include "tablet/settings/review_alert.h"
#include "tests/tablet/settings/settings_fixture.h"

namespace {

using namespace OVL::Settings;

// The menu page with the addresses it opens recorded.
class MainPageTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The first callback agrees to any address and the second records it instead of opening
        // it. The second holds this fixture, so TearDown has to take it out again.
        ui::Application::shared().setURLOpener({[](const std::string&) { return true; },
                                                [this](const std::string& url) {
                                                    opened.push_back(url);
                                                    return true;
                                                }});
    }
    void TearDown() override
    {
        // Cancels until no alert has such a button, so a prompt left by a test that stopped early
        // does not show up in the next.
        while (ui::tapAlertButton("Cancel")) {
        }
        ui::Application::shared().setURLOpener({});
        SettingsTest::TearDown();
    }
    Main* menu() { return static_cast<Main*>(page(kMainPage)); }

    std::vector<std::string> opened;
};

TEST_F(MainPageTest, TheTermsAndPrivacyLinksOpenTheSitesPages)
{
    release(menu()->termsLink);
    release(menu()->privacyLink);
    EXPECT_EQ(opened, (std::vector<std::string>{OVL::termsOfUseURL, OVL::privacyPolicyURL}));
    EXPECT_NE(OVL::termsOfUseURL.find("/ov/web/terms-of-use"), std::string::npos);
    EXPECT_NE(OVL::privacyPolicyURL.find("/ov/web/privacy-policy"), std::string::npos);
    EXPECT_EQ(top(), page(kMainPage)) << "the links open no page";
}

TEST_F(MainPageTest, HoldingTheReviewLinkTurnsItsArrowWhiteAndReleasingAsksFirst)
{
    // A press without its release keeps the link held, so the state in between can be checked.
    menu()->reviewLink->sendPressedMessage();
    runUpdate();
    EXPECT_FALSE(menu()->reviewArrow->visible);
    EXPECT_TRUE(menu()->pressedReviewArrow->visible);
    release(menu()->reviewLink);
    EXPECT_TRUE(menu()->reviewArrow->visible);
    EXPECT_FALSE(menu()->pressedReviewArrow->visible);
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Review App"});
    ASSERT_TRUE(ui::tapAlertButton("Cancel"));
    EXPECT_TRUE(opened.empty()) << "Cancel does nothing";

    // Asks again after a Cancel, so the first answer must not have used the link up.
    release(menu()->reviewLink);
    ASSERT_TRUE(ui::tapAlertButton("OK"));
    EXPECT_EQ(opened, std::vector<std::string>{OVL::storePageURL});
}

TEST_F(MainPageTest, TheReviewPromptsControllerLeavesTheRootOnceAnswered)
{
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 1024, 768));
    auto rootController = std::make_shared<ui::ViewController>();
    // The prompt's controller becomes a child of the key window's root, so the window has to stand
    // before the link is released.
    window->setRootViewController(rootController);
    window->makeKeyAndVisible();
    release(menu()->reviewLink);
    ASSERT_EQ(rootController->childViewControllers().size(), 1u);
    ASSERT_TRUE(ui::tapAlertButton("Cancel"));
    EXPECT_TRUE(rootController->childViewControllers().empty());
}

TEST_F(MainPageTest, AReviewPromptAnsweredTwiceOpensTheStorePageOnce)
{
    auto prompt = std::make_shared<OVLAlertViewController>();
    prompt->alertViewClickedButtonAtIndex(1);
    // Index 1 is the answer that opens the store page. The repeat must find the prompt already
    // answered and add no second address.
    prompt->alertViewClickedButtonAtIndex(1);
    EXPECT_EQ(opened, std::vector<std::string>{OVL::storePageURL});
}

}  // namespace
