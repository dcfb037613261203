// Home → settings → clear history → OK on the demo catalogue, headless:
// the Watch scene's Recently Watched and Favorites rows that were filled
// before come back empty, and the history-dependent views are told.
#include <gtest/gtest.h>

#include <vector>

#include "lmcode/source/platform.h"
#include "tablet/settings/action_pages.h"
#include "tablet/settings/settings_scene.h"
#include "tablet/settings/settings_view_controller.h"
#include "tests/tablet/browse/browse_demo_fixture.h"

namespace {

// Adds the settings scene to the browsing demo, and helpers that act by messages as the controls
// would: show a scene, release a menu entry, count the videos in a row.
class ClearHistoryDemoTest : public BrowseDemoTest {
protected:
    void registerScenes() override
    {
        BrowseDemoTest::registerScenes();
        // The store is read when the scene is made, not when the maker is registered.
        OVL::MainView::registerSceneMaker(OVL::kSettingsScene, [this] { return new OVL::Settings::Scene(*store); });
    }
    void TearDown() override
    {
        // Threads are stopped before the base class takes down what their work may still use.
        lm::ThreadCenter::stop();
        BrowseDemoTest::TearDown();
    }
    // The last page on the stack is the visible one; the stack must not be empty.
    OVL::Settings::Page* top() { return OVL::Settings::ViewController::instance().stack().back(); }
    // Releases the visible page's menu entry with that label.
    void releaseEntry(const std::string& label)
    {
        lm::Object* menu = top()->menu;
        for (int i = 0; i < menu->getNumChildren(); ++i) {
            // The cast is unchecked, so the menu's children have to be buttons.
            auto* button = static_cast<lm::UI::Button*>(menu->getChild(i));
            if (button->label->getText() == label) return send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, button, button->dictionary);
        }
        // This failure does not end the test; the caller's next wait or check has to stop it.
        ADD_FAILURE() << "no entry " << label;
    }
    static int videosShown(const OVL::Featured::Playlist& row)
    {
        int count = 0;
        // Items can be present without a video, so the size of the row would not tell whether it
        // looks empty.
        for (const OVL::Featured::Item* item : row.items) count += item->hasVideo() ? 1 : 0;
        return count;
    }
    OVL::Featured::Scene* showWatch()
    {
        send(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", OVL::kFeaturedScene));
        auto* watch = dynamic_cast<OVL::Featured::Scene*>(view->scenes[OVL::kFeaturedScene]);
        // An ASSERT cannot be used in a function that returns a value, so callers check for null
        // themselves.
        EXPECT_NE(watch, nullptr);
        if (watch) {
            EXPECT_TRUE(framesUntil([&] { return view->currentScene() == watch && watch->alpha >= 1.0f; }));
        }
        return watch;
    }
};

TEST_F(ClearHistoryDemoTest, OkOnTheClearAlertEmptiesTheWatchScenesPersonalRows)
{
    std::vector<lm::AlertRequest> asked;
    lm::Platform platform = lm::getPlatform();
    // Alerts are collected instead of shown, which lets the test press a button through the stored
    // request.
    platform.showAlert = [&asked](const lm::AlertRequest& request) { asked.push_back(request); };
    lm::setPlatform(platform);
    lmtest::Probe* listener = stage->addChild(new lmtest::Probe("listener"));
    std::vector<lm::Dictionary> heard;
    listener->onMessage = [&heard](const std::string&, const lm::Dictionary& dictionary, lm::Object*) {
        heard.push_back(dictionary);
    };
    lm::MessageCenter::addSubscriber(OVL::clearHistoryMessage, listener);

    // A watched and a favourite video from the first named playlist show on the Watch scene.
    OVL::Featured::Scene* watch = showWatch();
    ASSERT_NE(watch, nullptr);
    ASSERT_GT(watch->rows.size(), 2u);
    // Two items are needed, so that the watched and the favourite video come from different places
    // in the row.
    ASSERT_GE(watch->rows[2]->items.size(), 2u);
    auto provider = store->userDataProvider();
    provider->recentlyWatchedVideosQueue()->addVideoWithID(watch->rows[2]->items[0]->video->id);
    provider->favoriteVideosQueue()->addVideoWithID(watch->rows[2]->items[1]->video->id);
    // The queues changed while the scene was on view; going home and returning shows it anew
    // before its rows are counted.
    send(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", OVL::kHomeScene));
    ASSERT_TRUE(framesUntil([&] { return view->currentScene() != watch; }));
    watch = showWatch();
    // Both rows must hold something first, or finding them empty at the end would prove nothing.
    ASSERT_GT(videosShown(*watch->recentlyWatchedRow), 0);
    ASSERT_GT(videosShown(*watch->favoritesRow), 0);
    shot("watch-before-clear");

    // Home → settings → SETTINGS → CLEAR HISTORY → OK.
    send(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", OVL::kSettingsScene));
    auto* settings = dynamic_cast<OVL::Settings::Scene*>(view->scenes[OVL::kSettingsScene]);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(framesUntil([&] { return view->currentScene() == settings && settings->alpha >= 1.0f; }));
    releaseEntry("SETTINGS");
    // releaseEntry() searches the visible page, so the settings page has to be on top before its
    // entry is released.
    ASSERT_TRUE(framesUntil([&] { return dynamic_cast<OVL::Settings::AppSettings*>(top()) != nullptr; }));
    releaseEntry("CLEAR HISTORY");
    ASSERT_TRUE(framesUntil([&] { return !asked.empty(); }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Clear History");
    shot("settings-clear-history");
    // Button 1 is the OK of the alert; the same number arrives as "index" in the message below.
    asked[0].clicked(1);
    frame();
    ASSERT_EQ(heard.size(), 1u) << "the history-dependent views are told";
    EXPECT_EQ(heard[0].getInt("index"), 1);

    watch = showWatch();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(videosShown(*watch->recentlyWatchedRow), 0);
    EXPECT_EQ(videosShown(*watch->favoritesRow), 0);
    // A row from the catalogue still has its videos, so the clearing touched the personal rows and
    // did not just leave the whole scene empty.
    EXPECT_GT(videosShown(*watch->rows[2]), 0) << "the named playlists stay";
    shot("watch-after-clear");
}

}  // namespace
