/*
 * Builds the browse scene on a test catalogue and checks its menu, its scroller, its search
 * overlay and the texts of its tiles. Scene tests fill `catalogue` first, then call makeScene(),
 * which loads the store and hangs the scene under the root, and then transitionIn(0) to enter it.
 * Taps are broadcasts of the button-released message with the tapped button as sender, followed by
 * update passes before the result is read. The two tile tests need no scene: they build items
 * straight from BrowseRecords.
 */
#include <gtest/gtest.h>

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/find_a_show_item.h"
#include "tablet/browse/find_a_show_menu.h"
#include "tablet/browse/find_a_show_scene.h"
#include "tablet/browse/search_view.h"
#include "tablet/browse/show_scroller.h"
#include "tablet/core/back_button.h"
#include "tablet/data/globals.h"
#include "tablet/core/touch_flags.h"
#include "tests/tablet/browse/browse_scene_fixture.h"
#include "tests/tablet/browse/browse_records.h"
#include "tests/tablet/data/catalogue_fixture.h"

namespace {

using OVL::FindAShow::Scene;

// Reads the entries in menu order, so comparing the result checks the order as well as the texts.
std::vector<std::string> labels(const OVL::ShowScroller::Menu& menu)
{
    std::vector<std::string> texts;
    for (const lm::UI::Button* entry : menu.entries) texts.push_back(entry->label->getText());
    return texts;
}

std::vector<std::string> tileTitles(const OVL::ShowScroller::Scroller& scroller)
{
    std::vector<std::string> titles;
    for (const OVL::ShowScroller::Item* item : scroller.items) titles.push_back(item->titleText->getText());
    return titles;
}

class FindAShowTest : public BrowseSceneTest {
protected:
    void SetUp() override
    {
        BrowseSceneTest::SetUp();
        // A global flag: the releases broadcast by these tests have no real touch before them, so
        // it is set by hand, and TearDown clears it again for later tests.
        OVL::touchIsTap = true;
    }
    void TearDown() override
    {
        OVL::touchIsTap = false;
        BrowseSceneTest::TearDown();
    }
    Scene* makeScene()
    {
        // Categories, shows and feeds must be in the catalogue before this call, because the
        // constructor of the scene already builds the menu from the store.
        store = &catalogue.load();
        scene = root->addChild(new Scene(*store));
        return scene;
    }
    void choose(int value)
    {
        // `value` is the position in the menu, counted from FEATURED at 0; at() throws when there
        // is no such entry.
        lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, scene->findMenu->entries.at(std::size_t(value)));
        for (int i = 0; i < 3; ++i) runUpdate();
    }

    CatalogueFixture catalogue;
    OVL::Data::Store* store = nullptr;
    Scene* scene = nullptr;
};

TEST_F(FindAShowTest, MenuWithoutCategoriesHasFeaturedAndAllShows)
{
    makeScene();
    EXPECT_EQ(labels(*scene->findMenu), (std::vector<std::string>{"FEATURED", "ALL SHOWS"}));
    EXPECT_EQ(scene->findMenu->entries[1]->dictionary.getInt("value"), 1);
    EXPECT_EQ(scene->entryKeys, (std::vector<std::string>{"featured", "all shows"}));
    scene->transitionIn(0);
    // Without a picks feed the featured list is empty, yet it is still the entry shown first.
    EXPECT_TRUE(scene->scroller->items.empty());
    EXPECT_EQ(scene->currentEntryKey, "featured");
    EXPECT_EQ(scene->searchState, 0);
}

TEST_F(FindAShowTest, MenuListsEveryCategoryBetweenFeaturedAndAllShows)
{
    const int ocean = catalogue.category("ocean & coast");
    catalogue.category("history");
    catalogue.show(1, "Tide Tables", ocean);
    makeScene();
    // Ocean was added before history, so this order comes from sorting and not from insertion.
    // History has no shows and is listed all the same.
    EXPECT_EQ(labels(*scene->findMenu), (std::vector<std::string>{"FEATURED", "HISTORY", "OCEAN & COAST", "ALL SHOWS"}));
    EXPECT_EQ(scene->entryKeys, (std::vector<std::string>{"featured", "history", "ocean & coast", "all shows"}));
    const auto& entries = scene->findMenu->entries;
    // The row starts at -10 and leaves 15 between neighbours: a first entry 100 wide would put the
    // second at -10 + 100 + 15 = 105.
    EXPECT_FLOAT_EQ(entries[0]->position.x, -10.0f);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        EXPECT_FLOAT_EQ(entries[i]->position.x, entries[i - 1]->position.x + entries[i - 1]->getWidth() + 15.0f);
        EXPECT_FLOAT_EQ(entries[i]->position.y, -17.0f);
    }
}

TEST_F(FindAShowTest, EntriesFillTheScrollerSortedByTitleColumn)
{
    const int ocean = catalogue.category("ocean");
    catalogue.show(1, "coral Gardens", ocean);
    catalogue.show(2, "Tide Tables", ocean);
    catalogue.series(7, "Abyss Log", ocean);
    catalogue.show(3, "Old Roads", catalogue.category("history"));
    // Shows 1 and 3 are in no pick, so their titles must stay out of the featured list although
    // the catalogue has them.
    catalogue.feedFile(OVL::showListPicksFeed, promotionFeed({{{"seriesid", "7"}}, {{"showid", "99"}}, {{"showid", "2"}}}));
    makeScene();
    scene->transitionIn(0);
    // Featured keeps the pick order, shows before series; an unknown pick is skipped.
    EXPECT_EQ(tileTitles(*scene->scroller), (std::vector<std::string>{"Tide Tables", "Abyss Log"}));

    // The menu is featured, history, ocean, all shows, so 2 is ocean and 3 is all shows.
    choose(2);
    EXPECT_EQ(scene->currentEntryKey, "ocean");
    // The comparison is case-sensitive: a lower-case "c" sorts after "T", which puts "coral
    // Gardens" last.
    EXPECT_EQ(tileTitles(*scene->scroller), (std::vector<std::string>{"Abyss Log", "Tide Tables", "coral Gardens"}));
    EXPECT_EQ(scene->scroller->currentIndex, 0);

    choose(3);
    EXPECT_EQ(tileTitles(*scene->scroller),
              (std::vector<std::string>{"Abyss Log", "Old Roads", "Tide Tables", "coral Gardens"}));
    // Choosing the entry already shown must leave its tiles alone. The pointer is compared because
    // a rebuilt list would have the same titles.
    OVL::ShowScroller::Item* first = scene->scroller->items[0];
    choose(3);
    EXPECT_EQ(scene->scroller->items[0], first);
}

TEST_F(FindAShowTest, SearchOpensAndClosesOverTheMenu)
{
    catalogue.show(1, "Tide Tables", catalogue.category("ocean"));
    makeScene();
    // This test makes no toolkit window, so the search view gets an empty reference as its overlay
    // parent.
    scene->searchView->overlayParent = [] { return ui::ViewRef(); };
    scene->transitionIn(0);
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, scene->searchButton);
    runUpdate();
    // State 1 is the open search: its view takes the place of the scroller and the back button
    // appears. State 0 is the plain menu.
    EXPECT_EQ(scene->searchState, 1);
    EXPECT_TRUE(scene->searchView->visible);
    EXPECT_FALSE(scene->scroller->visible);
    EXPECT_TRUE(scene->backButton->visible);
    scene->searchView->search("tide");
    EXPECT_EQ(scene->searchView->rows.size(), 1u);

    // Leaving for a show page and coming back keeps the results.
    scene->transitionOut(2);
    // The end of the transition is reported by hand, so the scene has fully left before it is
    // entered again.
    scene->messageHandler(OVL::sceneTransitionOutFinishedMessage, lm::Dictionary(), nullptr);
    scene->transitionIn(1);
    EXPECT_TRUE(scene->searchView->visible);
    EXPECT_EQ(scene->searchView->rows.size(), 1u);

    // With the search open, the back button closes it and empties the rows, unlike the transition
    // above, which kept them.
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, scene->backButton);
    runUpdate();
    EXPECT_EQ(scene->searchState, 0);
    EXPECT_TRUE(scene->scroller->visible);
    EXPECT_TRUE(scene->searchView->rows.empty());
}

TEST_F(FindAShowTest, TileTextsCountEpisodesVideosAndGalleries)
{
    BrowseRecords records;
    // The description has no space in it, so a cut at a word boundary leaves no text and the body
    // is just the dots.
    Show* show = records.show(1, "Tide Tables", std::string(300, 'x'));
    records.videoOf(show, 11, "One", "ful");
    records.videoOf(show, 12, "Two", "ful");
    show->hasGallery = true;
    OVL::FindAShow::Item showTile(show);
    ASSERT_NE(showTile.videoCountText, nullptr);
    // Both videos count as full episodes, so none is left for the second number, which is still
    // written as zero.
    EXPECT_EQ(showTile.videoCountText->getText(), "2 FULL EPISODES, 0 VIDEO");
    EXPECT_EQ(showTile.galleryCountText->getText(), "1 GALLERY");
    EXPECT_NE(showTile.badge, nullptr);
    EXPECT_EQ(showTile.bodyText->getText(), "...");

    Series* series = records.series(2, "Abyss Log");
    // A series tile adds up the galleries of its episodes: three episodes with one each give 3.
    for (int i = 0; i < 3; ++i) records.episode(series, 20 + i, "Dive " + std::to_string(i))->hasGallery = true;
    OVL::FindAShow::Item seriesTile(series);
    EXPECT_EQ(seriesTile.galleryCountText->getText(), "3 GALLERIES");
    // Parts with nothing to show are null, not empty text boxes, so code that uses them has to
    // check.
    EXPECT_EQ(seriesTile.videoCountText, nullptr);
    EXPECT_EQ(seriesTile.episodeText, nullptr);
    EXPECT_EQ(seriesTile.badge, nullptr);

    Show* bare = records.show(3, "Old Roads");
    bare->hasGallery = true;
    OVL::FindAShow::Item bareTile(bare);
    EXPECT_EQ(bareTile.galleryCountText->getText(), "1 GALLERY");
    EXPECT_FLOAT_EQ(bareTile.countsRow->getChild(0)->position.x, 18.0f);
}

TEST_F(FindAShowTest, TileBodiesAreCutByTitleLines)
{
    BrowseRecords records;
    std::string description;
    while (description.size() < 300) description += "Keepers of the lighthouse log the weather, ";
    OVL::FindAShow::Item tile(records.show(1, "Tide Tables", description));
    ASSERT_EQ(tile.titleText->getNumLines(), 1u);
    const std::string body = tile.bodyText->getText();
    // The limit for a one-line title is 200 characters plus three dots. The lower bound catches a
    // cut that drops much more than the broken word.
    EXPECT_LE(body.size(), 203u);
    EXPECT_GT(body.size(), 180u);
    EXPECT_EQ(body.substr(body.size() - 3), "...");
    // The character before the dots must not be punctuation; the repeated text has a comma that a
    // cut could land on.
    EXPECT_EQ(std::string("!,.?").find(body[body.size() - 4]), std::string::npos);

    // The values fit a straight fade that reaches zero at scale 0.85: (0.925 - 0.85) / 0.15 = 0.5.
    // At 0.8 the row and the body are hidden altogether.
    tile.setScale(0.925f);
    EXPECT_NEAR(tile.countsRow->alpha, 0.5f, 1e-4);
    EXPECT_TRUE(tile.countsRow->visible);
    tile.setScale(0.8f);
    EXPECT_FALSE(tile.countsRow->visible);
    EXPECT_FALSE(tile.bodyText->visible);
}

}  // namespace
