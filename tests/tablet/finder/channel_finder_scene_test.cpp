/*
 * Drives the tablet's channel finder through whole visits, from the offline warning to a sent
 * channel request, against a demo channel service. A test brings the scene in, gives the finder a
 * zip code by typing or through the device location, waits for the provider lookup and then picks
 * a provider by its index. The fixture replaces process-wide state (reachability, location,
 * keyboard, service address), so its set-up must come before the first transition in and its
 * tear-down must undo it. Network answers need waitFor, while scrolling is checked on a virtual
 * clock.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/bundle.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/location/location_settings.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/application.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "services/providers/tv_provider_api.h"
#include "tablet/core/reachability.h"
#include "tablet/finder/channel_finder_scene.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tablet/core/tablet_scene_fixture.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using State = ovl::OVLTVProviderProcessState;

// The channel finder scene over a 1024 × 768 window, offline as far as the
// tablet's probe knows, with the demo channel service's provider lookup.
class ChannelFinderSceneTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        ui::Keyboard::shared().reset();
        foundation::setResourceDirectory(packageResources());
        location::LocationSettings::resetShared();
        OVL::InternetReachability::factory() = [] {
            // The probe answers false, and the blocks it is handed go to the main queue, so a
            // reachability report arrives when the test runs that queue.
            return net::Reachability::withProbe([] { return false; }, [](std::function<void()> block) {
                foundation::MainQueue::async(std::move(block));
            });
        };
        root = std::make_shared<ui::ViewController>();
        root->setView(ui::View::make(ui::Rect::make(0, 0, 1024, 768)));
        window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 1024, 768));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        ovl::OVLTVProviderAPISettings::shared().baseURL = service.baseURL();
    }
    // The scene goes before the window that shows its view, and both go before the shared settings
    // they were used with. Fixture members are destroyed after this method, so without the
    // explicit resets the scene would outlive those settings.
    void TearDown() override
    {
        scene.reset();
        window.reset();
        OVL::InternetReachability::reset();
        OVL::InternetReachability::factory() = nullptr;
        ovl::OVLTVProviderAPISettings::shared() = {};
        location::LocationSettings::resetShared();
        foundation::setResourceDirectory({});
        TabletSceneTest::TearDown();
    }
    bool waitFor(const std::function<bool()>& condition)
    {
        // Pausing alone would not be enough: work posted to the main queue waits there until it is
        // run, so a turn pauses 0.05 s and then runs that queue before the condition is read
        // again.
        return bounded::waitUntil(condition, [&] {
            after(0.05);
            runMainQueue();
        });
    }
    void screenshot(const std::string& name)
    {
        // Layout is brought up to date first because the renderer draws the layers as they stand.
        // A failed write fails the test but returns from this helper alone, so the calling test
        // carries on.
        window->layoutIfNeeded();
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(ui::Renderer::renderImage(*window->layer(), 1)->writePng(folder / name));
    }

    channel_service::ChannelServiceProcess service;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::Window> window;
    // Built with the fixture, before SetUp has run, so constructing a scene must not depend on the
    // window or the settings; its finder exists from transitionIn to transitionOut.
    std::unique_ptr<OVL::ChannelFinder::Scene> scene = std::make_unique<OVL::ChannelFinder::Scene>();
};

TEST_F(ChannelFinderSceneTest, ComingInOfflineWarnsAndOpensAFinderThatLooksUpAndJudges)
{
    EXPECT_EQ(scene->sceneTitle(), "CHANNEL FINDER");
    EXPECT_FALSE(scene->viewController());
    location::LocationSettings::shared().servicesEnabled = false;
    scene->transitionIn(2);
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Requires Internet Connection"});
    auto finder = scene->viewController();
    ASSERT_TRUE(finder);
    EXPECT_EQ(finder->view()->superview(), root->view());
    EXPECT_EQ(finder->view()->frame(), ui::Rect::make(0, 80, 1024, 592));
    EXPECT_EQ(finder->zipCodeTextField()->textContentInsets, (ui::EdgeInsets{5, 10, 5, 10}));

    auto field = finder->zipCodeTextField();
    field->becomeFirstResponder();
    // The trailing space is deliberate input: the lookup must still succeed with it.
    field->insertText("94105 ");
    field->resignFirstResponder();
    ASSERT_TRUE(waitFor([&] { return finder->flow()->hasDetailedProviders(); }));
    ASSERT_EQ(finder->mapView()->annotations().size(), 1u);
    finder->displayProviderList();
    ASSERT_TRUE(finder->isDisplayingProviderList());
    EXPECT_DOUBLE_EQ(finder->providerListTableView()->frame().height(), 2 * 45 - 1);
    EXPECT_EQ(finder->flow()->providerList()[0].name, "Bayview Cable");
    // Index 1 is the second provider of the list, after Bayview Cable. The verdict is read
    // straight after the call, so choosing a provider must settle the state without a wait.
    finder->chooseProvider(1);
    EXPECT_EQ(finder->flow()->processState(), State::ChannelNotAvailable);
    EXPECT_FALSE(finder->providerRequestView()->isHidden());
    EXPECT_EQ(finder->providerResultLabel()->text(),
              "Unfortunately, Golden Gate Fiber does not offer Orvandelyte Channel in your area.");
    finder->formFields()[0]->setText("Teodora");
    finder->formFields()[1]->setText("Vance");
    finder->formFields()[2]->setText("teodora.vance@example.com");
    finder->submitButton()->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(waitFor([] { return ui::ProgressHUD::shared().status() == "Request sent!"; }));
    screenshot("channel_finder_form.png");

    scene->transitionOut(0);
    EXPECT_FALSE(scene->viewController());
    EXPECT_TRUE(root->view()->subviews().empty());
}

TEST_F(ChannelFinderSceneTest, TheKeyboardPadsTheScrollViewAndEditingTheFormScrollsItIntoView)
{
    location::LocationSettings::shared().servicesEnabled = false;
    scene->transitionIn(2);
    auto finder = scene->viewController();
    ASSERT_TRUE(finder);
    auto field = finder->zipCodeTextField();
    field->becomeFirstResponder();
    field->insertText("94105");
    field->resignFirstResponder();
    ASSERT_TRUE(waitFor([&] { return finder->flow()->hasDetailedProviders(); }));
    runMainQueue();
    finder->displayProviderList();
    finder->chooseProvider(1);
    ASSERT_EQ(finder->flow()->processState(), State::ChannelNotAvailable);
    auto scroll = finder->scrollView();
    // The finder's bottom lies 80 points below its content's: that much of
    // the keyboard covers nothing of the finder.
    const double uncovered = 80;
    // The keyboard's frame takes in the Done bar above its keys.
    const double keyboard = ui::Keyboard::kHeight + ui::Toolbar::kHeight;
    // Made after the lookup has been waited for; from here the scroll animation moves by advance()
    // and not by real time.
    foundation::ScopedVirtualTime scrolling;

    finder->formFields()[1]->becomeFirstResponder();
    EXPECT_DOUBLE_EQ(finder->keyboardHeight(), keyboard);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, keyboard - uncovered);
    EXPECT_DOUBLE_EQ(scroll->scrollIndicatorInsets().bottom, keyboard - uncovered);
    scrolling.advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, finder->providerRequestView()->frame().minY() + 1);

    // A keyboard of another size is announced by hand. Its frame starts at 416 and is 352 high, so
    // it ends at the window's bottom, 768, and the bottom inset becomes 352 - 80 = 272.
    foundation::NotificationCenter::defaultCenter().post(
        ui::UIKeyboardWillShowNotification, nullptr,
        {{std::string(ui::UIKeyboardFrameEndUserInfoKey),
          foundation::Value::dictionary({{"x", 0.0}, {"y", 416.0}, {"width", 1024.0}, {"height", 352.0}})}});
    EXPECT_DOUBLE_EQ(finder->keyboardHeight(), 352);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 352 - uncovered);
    screenshot("channel_finder_keyboard.png");

    // Focus passes from the form field to the comments and then to nothing, after which the finder
    // scrolls back to the top.
    finder->commentsTextView()->becomeFirstResponder();
    finder->commentsTextView()->resignFirstResponder();
    scrolling.advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0) << "no form control is active any more";
    scrolling.advance(0);
    EXPECT_DOUBLE_EQ(finder->keyboardHeight(), 0);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
    EXPECT_DOUBLE_EQ(scroll->scrollIndicatorInsets().bottom, 0);
}

TEST_F(ChannelFinderSceneTest, EachVisitMakesAFreshFinderFromTheDeviceLocation)
{
    location::LocationSettings::shared().position = location::Coordinate{33.8444, -84.4741};
    scene->transitionIn(2);
    auto first = scene->viewController();
    ASSERT_TRUE(waitFor([&] { return first->flow()->hasDetailedProviders(); }));
    EXPECT_EQ(first->zipCodeTextField()->text(), "30301");
    first->displayProviderList();
    screenshot("channel_finder_list.png");
    scene->transitionOut(0);
    scene->transitionIn(2);
    ASSERT_TRUE(scene->viewController());
    EXPECT_NE(scene->viewController(), first);
    // The position is still set, yet the new finder has looked nothing up at this point: a visit
    // starts from the initial state.
    EXPECT_EQ(scene->viewController()->flow()->processState(), State::NothingLookedUp);
}

}  // namespace
