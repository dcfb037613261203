/*
 * Runs the show page scene against a small catalogue, from opening a show or series to the tabs,
 * titles, views and popup that result. Catalogue rows and feeds served on loopback supply a store,
 * and the scene reads that store. After opening a page, fill() plays the end of the slide-in and
 * waits until the gallery and airings have answered, which the checks on a page's contents rely
 * on. The popup can be tested with no page open. Taps, the popup's count and the favourites
 * request are globals, so SetUp gives them known values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/episode_scroller.h"
#include "tablet/browse/favorite_popup.h"
#include "tablet/browse/show_page_content.h"
#include "tablet/browse/show_page_menu.h"
#include "tablet/browse/show_page_scene.h"
#include "tablet/browse/show_page_views.h"
#include "tablet/core/back_button.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tests/tablet/browse/browse_scene_fixture.h"
#include "tests/tablet/data/catalogue_fixture.h"
#include "tests/tablet/data/feed_fixture.h"

namespace {

using OVL::ShowPage::Scene;

// Labels in the order the menu's container gives them, so a comparison checks the order of the
// tabs as well as their names.
std::vector<std::string> tabLabels(const OVL::ShowPage::Menu& menu)
{
    std::vector<std::string> labels;
    for (const auto& [id, tab] : menu.tabs) labels.push_back(tab->label->getText());
    return labels;
}

// A show page over a small catalogue: a standalone show with a gallery flag,
// a series of two episodes (one with one full episode, one with two) and
// feeds on loopback for the airings and the gallery.
class ShowPageSceneTest : public BrowseSceneTest {
protected:
    void SetUp() override
    {
        BrowseSceneTest::SetUp();
        OVL::touchIsTap = true;
        // The count and the arming flag live outside the scene, so without this reset the popup
        // tests would depend on what ran before them.
        OVL::favoritePopupCount = 0;
        OVL::favoritePopupArmed = true;
        OVL::showFavoritesOnEntry = false;
        const int nature = catalogue.category("Nature");
        catalogue.show(1, "Beneath the Reef", nature);
        catalogue.database->query("UPDATE shows SET hasGallery = 1, itunesLink = ? WHERE id = 1",
                                  {std::string("https://store.example/reef")});
        catalogue.video(11, 1, 0, "clp");
        catalogue.video(12, 1, 0, "clp");
        catalogue.series(5, "Lighthouse Keepers", nature);
        // Shows 51 and 52 are episodes 1 and 2 of season 1 of series 5. The first gets one full
        // episode and the second two, which is what makes the tab read FULL EPISODE or FULL
        // EPISODES.
        catalogue.show(51, "Fog Bell", nature, {}, 5, 1, 1);
        catalogue.show(52, "Winter Oil", nature, {}, 5, 1, 2);
        catalogue.video(21, 51, 5, "ful");
        catalogue.video(22, 52, 5, "ful");
        catalogue.video(23, 52, 5, "ful");
        catalogue.video(31, 0, 5, "ful", "", true);
        // Empty answers by default; a test that wants photos serves the feed again before it opens
        // a page.
        feeds.serve("airings", R"({"airingList":{"airing":[]}})");
        feeds.serve("assets", R"({"image":[]})");
        store = &catalogue.makeStore();
        // The order matters: the store gets its feed map before it loads, and the main queue is
        // run so that work queued by the load is done before the scene is built on the store.
        store->setFeedMap(std::make_unique<lm::Dictionary>(
            feeds.feedMap({{OVL::nextAiringsFeed, "airings"}, {OVL::assetListFeed, "assets"}})));
        store->loadCatalogue();
        runMainQueue();
        scene = root->addChild(new Scene(*store));
        scene->seriesView->moveHandOff = [this](const lm::Dictionary& entry) { handOffs.push_back(entry); };
    }
    void TearDown() override
    {
        OVL::touchIsTap = false;
        OVL::showFavoritesOnEntry = false;
        BrowseSceneTest::TearDown();
    }
    // The page filled as after the slide-in, its gallery and airings answered.
    void fill(OVL::ShowPage::View& view)
    {
        lm::MessageCenter::broadcastMessage(OVL::sceneTransitionInFinishedMessage, nullptr,
                                            lm::Dictionary().set("direction", 0));
        scene->messageHandler(OVL::sceneTransitionInFinishedMessage, lm::Dictionary().set("direction", 0), nullptr);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The feeds answer in their own time, so the main queue is polled with short sleeps, up to
        // a limit of 60 seconds. The assertion below returns from this helper alone: the calling
        // test goes on after it, already marked as failed.
        while (!view.isFillComplete() && std::chrono::steady_clock::now() < limit) {
            runMainQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(view.isFillComplete());
    }
    void event(int type, float x, float y)
    {
        lm::Event e;
        e.type = type;
        e.globalPosition = lm::Point(x, y, 0.0f);
        scene->eventHandler(e);
    }

    CatalogueFixture catalogue;
    FeedFixture feeds;
    OVL::Data::Store* store = nullptr;
    Scene* scene = nullptr;
    std::vector<lm::Dictionary> handOffs;
};

TEST_F(ShowPageSceneTest, AShowGetsAboutVideosAndScheduleButNoGalleryWithoutPhotos)
{
    scene->openShow(store->showForId(1));
    ASSERT_EQ(scene->standaloneView->getParent(), scene);
    EXPECT_EQ(scene->seriesView->getParent(), nullptr);
    fill(*scene->standaloneView);
    // The show has its gallery flag set, but the feed answers with no image, and the photos decide
    // whether the tab appears.
    EXPECT_EQ(tabLabels(*scene->standaloneView->menu), (std::vector<std::string>{"ABOUT", "VIDEOS", "SCHEDULE"}));
    EXPECT_EQ(scene->standaloneView->titleBox->getText(), "Beneath the Reef");
    EXPECT_NE(scene->standaloneView->content->storeButton, nullptr);
    EXPECT_TRUE(scene->standaloneView->dragEnabled);
}

TEST_F(ShowPageSceneTest, AGalleryWithPhotosAddsItsTabBeforeTheSchedule)
{
    feeds.serve("assets", R"({"image":[{"url":"https://img.example/g/1.jpg","caption":"Coral at dawn","width":1024},
                                       {"url":"https://img.example/g/t.jpg","width":380}]})");
    scene->openShow(store->showForId(1));
    fill(*scene->standaloneView);
    EXPECT_EQ(tabLabels(*scene->standaloneView->menu),
              (std::vector<std::string>{"ABOUT", "VIDEOS", "GALLERY", "SCHEDULE"}));
}

TEST_F(ShowPageSceneTest, EpisodesNameTheirFullEpisodesAndTheSeriesEntryShowsTheOverview)
{
    scene->openShow(store->showForId(51));
    ASSERT_EQ(scene->seriesView->getParent(), scene);
    fill(*scene->seriesView);
    EXPECT_EQ(tabLabels(*scene->seriesView->menu), (std::vector<std::string>{"ABOUT", "FULL EPISODE", "SCHEDULE"}));
    EXPECT_EQ(scene->seriesView->titleBox->getText(), "Lighthouse Keepers: Fog Bell");
    OVL::ShowPage::EpisodeScroller* list = scene->seriesView->episodeScroller;
    ASSERT_EQ(list->buttons.size(), 3u);
    EXPECT_EQ(list->selected, list->buttons[2]);  // Season 1, Episode 1

    // Another episode, then the series entry, change the page in place.
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, list->buttons[1]);
    // Frames first, then the wait: until the release is handled, isFillComplete() can still speak
    // for the previous episode.
    for (int i = 0; i < 3; ++i) runUpdate();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!scene->seriesView->isFillComplete() && std::chrono::steady_clock::now() < limit) runMainQueue();
    EXPECT_EQ(tabLabels(*scene->seriesView->menu), (std::vector<std::string>{"ABOUT", "FULL EPISODES", "SCHEDULE"}));

    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, list->buttons[0]);
    for (int i = 0; i < 3; ++i) runUpdate();
    while (!scene->seriesView->isFillComplete() && std::chrono::steady_clock::now() < limit) runMainQueue();
    EXPECT_EQ(scene->seriesView->show, nullptr);
    EXPECT_EQ(scene->seriesView->titleBox->getText(), "Lighthouse Keepers");
    ASSERT_EQ(handOffs.size(), 2u);
    EXPECT_EQ(handOffs[0].getPtr("show"), store->showForId(52));
    EXPECT_EQ(handOffs[1].getPtr("series"), store->seriesForId(5));
    // Every video of the series is a full episode: no Videos tab, and a series has no store link.
    EXPECT_EQ(tabLabels(*scene->seriesView->menu), (std::vector<std::string>{"ABOUT", "FULL EPISODE", "SCHEDULE"}));
    EXPECT_EQ(scene->seriesView->content->storeButton, nullptr);
}

TEST_F(ShowPageSceneTest, OpeningASeriesEpisodeAfterAStandaloneShowSwapsTheViews)
{
    scene->openShow(store->showForId(1));
    fill(*scene->standaloneView);
    scene->openSeries(store->seriesForId(5));
    EXPECT_EQ(scene->standaloneView->getParent(), nullptr);
    // The view leaves the tree but stays alive in the scene, with its tabs emptied.
    EXPECT_TRUE(scene->standaloneView->menu->tabs.empty());
    EXPECT_EQ(scene->seriesView->getParent(), scene);
    EXPECT_EQ(scene->getChild(0), scene->seriesView.get());
}

TEST_F(ShowPageSceneTest, TheBackLabelIsUpperCasedAndItsPlateEndsUnderIt)
{
    scene->setBackLabel("Search");
    EXPECT_EQ(scene->backButton->labelBox->getText(), "SEARCH");
    // The right end of the label text: the button's edge less half its padding. The plate's right
    // edge is 28 plus that end cut to a whole number, so an end of 131.6 gives 28 + 131 = 159.
    const float end = scene->backButton->position.x + scene->backButton->getWidth() -
                      scene->backButton->getHorizontalPadding() / 2;
    EXPECT_FLOAT_EQ(scene->backPlate->position.x + scene->backPlate->getWidth(), 28.0f + std::trunc(end));
}

TEST_F(ShowPageSceneTest, ThePopupShowsThreeTimesAndAgainAfterHistoryIsCleared)
{
    // Tries to show the popup and takes it off again if it came up. It is detached, not deleted,
    // since the scene's own pointer still holds it for the next call.
    auto shows = [&] {
        scene->showFavoritePopup(lm::Point(600.0f, 500.0f, 0.0f));
        const bool shown = scene->isPopupShown();
        if (shown) scene->removeChild(scene->favoritePopup.get(), false);
        return shown;
    };
    EXPECT_TRUE(shows());
    EXPECT_TRUE(shows());
    EXPECT_TRUE(shows());
    EXPECT_FALSE(shows());
    // Three showings use up the allowance; clearing the history gives all three back.
    store->clearHistory();
    EXPECT_TRUE(shows());
    EXPECT_TRUE(shows());
    EXPECT_TRUE(shows());
    EXPECT_FALSE(shows());
}

TEST_F(ShowPageSceneTest, ThePopupHangsOverTheToggleAndGoesOnATouchElsewhereOrADrag)
{
    scene->showFavoritePopup(lm::Point(600.0f, 500.0f, 0.0f));
    const OVL::FavoritePopup& popup = *scene->favoritePopup;
    // The given point lies at 71.5% of the popup's width and 20 points above its bottom. A popup
    // of 200 by 100 would stand at (457, 420), with its bottom at 520.
    EXPECT_FLOAT_EQ(popup.position.x, 600.0f - 0.715f * popup.getWidth());
    EXPECT_FLOAT_EQ(popup.position.y, 500.0f - popup.getHeight() + 20.0f);
    EXPECT_EQ(scene->getChild(scene->getNumChildren() - 1), scene->favoritePopup.get());
    runUpdate();
    scene->draw();
    event(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 10.0f, 10.0f);
    EXPECT_TRUE(scene->isPopupShown());  // still a tap
    // The position is the same as before; the flag alone makes the move a drag and closes the
    // popup.
    OVL::touchIsTap = false;
    event(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 10.0f, 10.0f);
    OVL::touchIsTap = true;
    EXPECT_FALSE(scene->isPopupShown());

    scene->showFavoritePopup(lm::Point(600.0f, 500.0f, 0.0f));
    event(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 5.0f, 5.0f);
    EXPECT_FALSE(scene->isPopupShown());
}

TEST_F(ShowPageSceneTest, ThePopupLinkEmptiesThePageAndAsksForTheFavoritesRow)
{
    scene->openShow(store->showForId(1));
    fill(*scene->standaloneView);
    auto* probe = root->addChild(new lmtest::Probe("scenes"));
    std::vector<int> requested;
    probe->onMessage = [&](const std::string&, const lm::Dictionary& dictionary, lm::Object*) {
        requested.push_back(dictionary.getInt("scene"));
    };
    lm::MessageCenter::addSubscriber(OVL::showSceneMessage, probe);
    scene->showFavoritePopup(lm::Point(600.0f, 500.0f, 0.0f));

    // A press dragged away sends nothing.
    OVL::touchIsTap = false;
    // The link is held down, then a move without the tap flag lets it go with no message. The
    // frames below give a wrongly sent one time to arrive before the list is checked.
    scene->favoritePopup->link->press(false);
    lm::Event moved;
    moved.type = lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT;
    scene->favoritePopup->eventHandler(moved);
    OVL::touchIsTap = true;
    EXPECT_FALSE(scene->favoritePopup->link->isPressed());
    for (int i = 0; i < 3; ++i) runUpdate();
    EXPECT_TRUE(requested.empty());

    // The release leads to a second message, showSceneMessage, so several frames run before the
    // scene number is read.
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, scene->favoritePopup->link);
    for (int i = 0; i < 4; ++i) runUpdate();
    EXPECT_EQ(requested, std::vector<int>{1});
    EXPECT_TRUE(OVL::showFavoritesOnEntry);
    EXPECT_FALSE(scene->isPopupShown());
    EXPECT_EQ(scene->standaloneView->getParent(), nullptr);
}

TEST_F(ShowPageSceneTest, PullingThePageDownResistsAndReleasingATabPinsTheBanner)
{
    scene->openShow(store->showForId(1));
    fill(*scene->standaloneView);
    OVL::ShowPage::View& view = *scene->standaloneView;
    auto touch = [&](int type, float y) {
        lm::Event e;
        e.type = type;
        e.globalPosition = lm::Point(500.0f, y, 0.0f);
        view.eventHandler(e);
    };
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 400.0f);
    // From rest the page follows the finger in full: 400 to 430 moves it by 30. It is then below
    // its resting place, so the next 90 points count for a third, 30 more, and it stands at 60.
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 430.0f);
    EXPECT_FLOAT_EQ(view.page->position.y, 30.0f);
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 520.0f);  // pulled down: a third of the move
    EXPECT_FLOAT_EQ(view.page->position.y, 60.0f);
    view.update();
    EXPECT_FLOAT_EQ(view.background->position.y, 60.0f);
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 520.0f);
    // Letting go sends the page back to rest within the 0.6 seconds run here.
    after(0.6);
    EXPECT_FLOAT_EQ(view.page->position.y, 0.0f);

    // The first tab from rest: the banner pins exactly (302 − 99).
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, view.menu->tabs.at(0),
                                        view.menu->tabs.at(0)->dictionary);
    runUpdate();
    runUpdate();
    // The tween's end is checked, not the page's position, because the scroll is still under way
    // after two frames. The target is 99 - 302 = -203.
    ASSERT_TRUE(view.page->positionTween.isRunning());
    EXPECT_FLOAT_EQ(view.page->positionTween.endValue.y, -203.0f);
}

}  // namespace
