#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "services/data/data_api_synchronizer.h"
#include "platform/foundation/date.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/image_view.h"
#include "tablet/core/intro_scene.h"
#include "tablet/core/main_view.h"
#include "tablet/data/globals.h"
#include "tests/app/tablet_start_fixture.h"

namespace {

using apptest::TabletStartTest;

// Hears the loading scene's mode messages, in delivery order.
class ModeListener : public lm::Object {
public:
    ModeListener() { lm::MessageCenter::addSubscriber(OVL::introModeChangeMessage, this); }
    void messageHandler(const std::string&, const lm::Dictionary& dictionary, lm::Object*) override
    {
        modes.push_back(dictionary.getInt("mode"));
    }
    std::vector<int> modes;
};

TEST_F(TabletStartTest, FromTheSplashThroughTheOfflineStartAndTheDataUpdateToTheMainView)
{
    ui::Application::shared().setDelegate(delegate);
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
    ASSERT_NE(delegate->fakeSplash(), nullptr);
    EXPECT_EQ(delegate->lmcodeVC(), nullptr) << "no GL controller before the first activation";
    ModeListener listener;

    {
        SCOPED_TRACE("offline at the first activation: the overlay and the alert, drawing goes on under them");
        online = false;
        activate();
        ASSERT_NE(delegate->lmcodeVC(), nullptr);
        probeAnswers(false);
        EXPECT_NE(delegate->noInternet(), nullptr);
        EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Requires Internet Connection"});
        EXPECT_FALSE(delegate->lmcodeVC()->isPaused());
        ASSERT_TRUE(ui::tapAlertButton("OK"));
        frames(0.1);
        ASSERT_NE(root(), nullptr) << "the first frame makes the root object";
        ASSERT_NE(root()->intro, nullptr);
        EXPECT_EQ(root()->intro->getMode(), 4);
    }
    {
        SCOPED_TRACE("the splash covers the first second and fades out by 1.5 s");
        const double activated = time.now() - 0.1;
        frames(activated + 0.95 - time.now());
        ASSERT_NE(delegate->fakeSplash(), nullptr);
        EXPECT_NEAR(delegate->fakeSplash()->layer()->presentation().opacity, 1.0, 1e-6);
        frames(0.3);
        ASSERT_NE(delegate->fakeSplash(), nullptr);
        const double fading = delegate->fakeSplash()->layer()->presentation().opacity;
        EXPECT_GT(fading, 0.05);
        EXPECT_LT(fading, 0.95);
        frames(0.35);
        EXPECT_EQ(delegate->fakeSplash(), nullptr);
    }
    const lumoraCodeViewController* made = delegate->lmcodeVC().get();
    {
        SCOPED_TRACE("a later activation without network: the overlay again, the frame loop stays paused");
        resign();
        EXPECT_TRUE(delegate->lmcodeVC()->isPaused());
        activate();
        EXPECT_EQ(delegate->lmcodeVC().get(), made) << "the GL controller is made once";
        EXPECT_TRUE(delegate->lmcodeVC()->isPaused());
        EXPECT_NE(delegate->noInternet(), nullptr);
        ASSERT_TRUE(ui::tapAlertButton("OK"));
    }
    {
        SCOPED_TRACE("the network returns while active: the overlay goes and drawing resumes at once");
        listener.modes.clear();
        probeAnswers(true);
        EXPECT_EQ(delegate->noInternet(), nullptr);
        EXPECT_FALSE(delegate->lmcodeVC()->isPaused());
        ASSERT_TRUE(framesUntil([&] { return root()->mainView != nullptr; }));
        EXPECT_EQ(fileMovers.load(), 1) << "the installer starts once";
        ASSERT_FALSE(listener.modes.empty());
        EXPECT_EQ(std::count(listener.modes.begin(), listener.modes.end(), 0), 2)
            << "mode 0 once from the root object, once from the data update";
        EXPECT_EQ(listener.modes.back(), 2);
        EXPECT_TRUE(std::filesystem::exists(documents + "data/settings.xml"));
    }
    {
        SCOPED_TRACE("the cross-fade: both scenes, then the loading scene goes after the walk it faded out in");
        EXPECT_EQ(root()->getNumChildren(), 3);
        while (root()->intro && root()->intro->alphaTween.isRunning()) frames(1.0 / 60);
        ASSERT_NE(root()->intro, nullptr) << "deleted from inside its own fade";
        frames(1.0 / 60);
        EXPECT_EQ(root()->intro, nullptr);
        ASSERT_EQ(root()->getNumChildren(), 2);
        EXPECT_EQ(root()->getChild(0), static_cast<lm::Object*>(root()->background));
        EXPECT_EQ(root()->getChild(1), static_cast<lm::Object*>(root()->mainView));
        EXPECT_TRUE(delegate->hasSettledAfterLaunch());
    }
    {
        SCOPED_TRACE("the player pauses drawing: coming back from another application leaves it paused");
        delegate->lmcodeVC()->stopAnimation();
        resign();
        activate();
        EXPECT_TRUE(delegate->lmcodeVC()->isPaused());
        delegate->lmcodeVC()->startAnimation();
        resign();
        activate();
        EXPECT_FALSE(delegate->lmcodeVC()->isPaused());
    }
    {
        SCOPED_TRACE("the background: the viewer's data is saved; the process ends only once an update is due");
        delegate->applicationDidEnterBackground();
        EXPECT_TRUE(terminations.empty()) << "the refresh has just been made";
        foundation::UserDefaults::standard().setDate(ovl::OVLDataUpdateUtilities::kLastDataUpdateTimestampKey,
                                                     foundation::Date::now().addingTimeInterval(-10801));
        delegate->applicationDidEnterBackground();
        EXPECT_EQ(terminations, std::vector<int>{0});
    }
}

// Offline through two activations without the viewer answering the alert:
// one alert at a time, and the network's return takes it away with the
// overlay before the home appears.
TEST_F(TabletStartTest, TheOfflineAlertGoesWithTheOverlayWhenTheNetworkReturns)
{
    ui::Application::shared().setDelegate(delegate);
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
    online = false;
    activate();
    probeAnswers(false);
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Requires Internet Connection"});
    resign();
    activate();
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Requires Internet Connection"})
        << "one alert at a time";

    probeAnswers(true);
    EXPECT_EQ(delegate->noInternet(), nullptr);
    EXPECT_TRUE(ui::visibleAlertTitles().empty()) << "the alert stays over the loading scene";
    ASSERT_TRUE(framesUntil([&] { return root() && root()->mainView != nullptr; }));
    EXPECT_TRUE(ui::visibleAlertTitles().empty());
    EXPECT_FALSE(ui::tapAlertButton("OK"));
}

}  // namespace
