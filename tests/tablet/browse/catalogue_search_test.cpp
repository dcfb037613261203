/*
 * Checks the catalogue search from matching up to the screen: searchCatalogue picks and orders the
 * results, highlightKeyword turns text into markup, and the search view shows rows with a count.
 * The view tests type through the field controller, which keeps the last query outside any one
 * view, so that query is reset around each of them. Titles on screen are compared after parsing,
 * because they may hold markup characters themselves.
 */
#include <gtest/gtest.h>

#include "lmcode/source/markup.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/text_box.h"
#include "platform/ui/text_field.h"
#include "tablet/browse/catalogue_search.h"
#include "tablet/browse/search_field_controller.h"
#include "tablet/browse/search_view.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tests/tablet/browse/browse_records.h"
#include "tests/tablet/browse/browse_scene_fixture.h"
#include "tests/tablet/data/catalogue_fixture.h"

namespace {

using namespace OVL::FindAShow::Search;

const std::string kBlueOpen = "<coloredText color='" + OVL::blue.toString() + "'>";

// Gives the text a reader would see: tags are gone and escaped characters are themselves again.
std::string plain(const std::string& markup)
{
    return lm::parseMarkup(markup, {}).plainText;
}

TEST(CatalogueSearch, GroupsTitleMatchesThenVideoMatchesThenTheRest)
{
    // Title matches come first, sorted without regard to case: apple, Oceans, Zebra. Kelp follows
    // through a clip title, then Coral through a tag and Tides through a full episode, which ranks
    // below a clip match.
    BrowseRecords records;
    Series* oceans = records.series(1, "Oceans Alive");
    Video* trailer = records.video(11, "Deep Ocean Trailer", "snk");
    oceans->addVideo(trailer);
    Show* coral = records.show(2, "Coral Life");
    coral->tags = {"ocean life", "reefs"};
    Show* zebra = records.show(3, "Zebra Ocean Crossing");
    Show* apple = records.show(4, "apple Ocean Orchards");
    Show* kelp = records.show(5, "Kelp Forests");
    records.videoOf(kelp, 51, "The Ocean Floor");
    Show* tides = records.show(6, "Tides");
    records.videoOf(tides, 61, "Ocean Tides Full", "ful");

    const auto results = searchCatalogue({oceans}, {coral, zebra, apple, kelp, tides}, "Ocean");
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0].show, apple);
    EXPECT_EQ(results[1].series, oceans);
    EXPECT_EQ(results[1].videoTitles, (std::vector<std::string>{"Deep Ocean Trailer"}));
    EXPECT_EQ(results[2].show, zebra);
    EXPECT_EQ(results[3].show, kelp);
    EXPECT_EQ(results[4].show, coral);
    // The tag is stored in lower case and reported with capitals; "reefs" does not match and is
    // left out.
    EXPECT_EQ(results[4].topics, (std::vector<std::string>{"Ocean Life"}));
    EXPECT_EQ(results[5].show, tides);
    EXPECT_EQ(results[5].fullEpisodeTitles, (std::vector<std::string>{"Ocean Tides Full"}));
}

TEST(CatalogueSearch, MatchesTheQueryAsTypedAndIgnoresAnEmptyOne)
{
    BrowseRecords records;
    Show* reef = records.show(1, "Reef Nights");
    Show* reefs = records.show(2, "Reefs");
    // The trailing space counts: "reef " is found in "Reef Nights" but not in "Reefs".
    EXPECT_EQ(searchCatalogue({}, {reef, reefs}, "reef ").size(), 1u);
    EXPECT_TRUE(searchCatalogue({}, {reef, reefs}, "").empty());
    EXPECT_TRUE(searchCatalogue({}, {reef, reefs}, std::string(1000, 'q')).empty());
    EXPECT_TRUE(searchCatalogue({}, {}, "reef").empty());
}

TEST(HighlightKeyword, ColoursEveryOccurrenceAndEscapesTheText)
{
    // Matching ignores case but the coloured part keeps the letters of the text, and a match
    // inside a word counts, as in "VIDEOS".
    EXPECT_EQ(highlightKeyword("VIDEOS: Video Diary", "video"),
              kBlueOpen + "VIDEO</coloredText>S: " + kBlueOpen + "Video</coloredText> Diary");
    // The text holds a closing tag of its own, so unescaped output would end a colour early or
    // lose characters when parsed.
    const std::string outside = "Salt & Smoke <b>\"Live\"</coloredText> 'Oceans'";
    const std::string markup = highlightKeyword(outside, "ocean");
    EXPECT_EQ(plain(markup), outside);
    EXPECT_EQ(markup.find("<b>"), std::string::npos);
    EXPECT_EQ(plain(highlightKeyword(outside, "<b>")), outside);
    EXPECT_EQ(highlightKeyword("a & b", ""), "a &amp; b");
    const std::string longQuery(1000, 'w');
    EXPECT_EQ(plain(highlightKeyword("Wild " + longQuery, longQuery)), "Wild " + longQuery);
}

TEST(MatchCount, SaysItemOrItems)
{
    EXPECT_EQ(matchCountText(1), "1 item matched");
    EXPECT_EQ(matchCountText(2), "2 items matched");
}

class SearchViewTest : public BrowseSceneTest {
protected:
    void SetUp() override
    {
        BrowseSceneTest::SetUp();
        // The last query is static state of the controller; without the reset a query typed by an
        // earlier test could reappear here.
        OVLSearchFieldViewController::resetLastQuery();
        const int ocean = catalogue.category("ocean");
        catalogue.show(1, "Salt & Smoke <Live>", ocean);
        catalogue.show(2, "Reef \"Nights\"", ocean);
        store = &catalogue.load();
        view = root->addChild(new View(*store));
        view->overlayParent = [] { return ui::ViewRef(); };
        view->position.y = 89;
    }
    void TearDown() override
    {
        OVLSearchFieldViewController::resetLastQuery();
        BrowseSceneTest::TearDown();
    }
    // Enters a query the way the keyboard's return key does, then runs two updates so that the
    // results are in place when the caller looks.
    void type(const std::string& text)
    {
        view->fieldController->tf->setText(text);
        view->fieldController->textFieldShouldReturn();
        runUpdate();
        runUpdate();
    }

    CatalogueFixture catalogue;
    OVL::Data::Store* store = nullptr;
    View* view = nullptr;
};

TEST_F(SearchViewTest, CountsMatchesOrSaysThereAreNone)
{
    view->show(false);
    type("s");
    // Both titles contain an s, in "Nights" and in "Salt"; the rows come in title order, not in
    // the order of the ids.
    EXPECT_EQ(view->rows.size(), 2u);
    EXPECT_EQ(view->matchCountText->getText(), "2 items matched");
    // The count is right-aligned: its right edge stays 28 short of the 1024 wide screen whatever
    // the width of the text.
    EXPECT_FLOAT_EQ(view->matchCountText->position.x, 1024.0f - view->matchCountText->getWidth() - 28.0f);
    EXPECT_FLOAT_EQ(view->rows[1]->position.y, 185.0f);
    EXPECT_EQ(plain(view->rows[0]->titleText->getText()), "Reef \"Nights\"");
    EXPECT_EQ(plain(view->rows[1]->titleText->getText()), "Salt & Smoke <Live>");

    type("smoke <live>");
    EXPECT_EQ(view->matchCountText->getText(), "1 item matched");

    type("glacier");
    EXPECT_TRUE(view->rows.empty());
    EXPECT_TRUE(view->noResultsText->visible);
    EXPECT_FALSE(view->matchCountText->visible);
    EXPECT_EQ(view->noResultsText->getText(), "There are no shows associated with the keyword \"glacier\"");
}

TEST_F(SearchViewTest, BlankQueriesPutThePreviousOneBack)
{
    view->show(false);
    type("reef");
    ASSERT_EQ(view->rows.size(), 1u);
    for (const std::string blank : {"", "   ", " \t "}) {
        type(blank);
        EXPECT_EQ(view->fieldController->tf->text(), "reef");
        EXPECT_EQ(view->rows.size(), 1u);
    }
    // A direct call skips the field, so the view has to ignore blanks itself.
    view->search("   ");
    EXPECT_EQ(view->rows.size(), 1u);
}

TEST_F(SearchViewTest, AThousandCharacterQueryFindsNothingSafely)
{
    view->show(false);
    // One title holds a single opening angle bracket, so a run of a thousand cannot match, and the
    // no-results text has to carry the whole query.
    type(std::string(1000, '<'));
    EXPECT_TRUE(view->rows.empty());
    EXPECT_TRUE(view->noResultsText->visible);
}

TEST_F(SearchViewTest, ATapOnARowOpensItsShowPage)
{
    view->show(false);
    type("reef");
    runDraw();
    auto* probe = root->addChild(new lmtest::Probe("pages"));
    std::vector<lm::Dictionary> pages;
    probe->onMessage = [&](const std::string&, const lm::Dictionary& dictionary, lm::Object*) { pages.push_back(dictionary); };
    lm::MessageCenter::addSubscriber(OVL::viewShowPageMessage, probe);
    // The flag is global and tells a tap from a drag's release, so it is set before the row gets
    // its message and put back afterwards.
    OVL::touchIsTap = true;
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, view->rows[0]);
    runUpdate();
    runUpdate();
    OVL::touchIsTap = false;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].getPtr("show"), store->showForId(2));
    EXPECT_EQ(pages[0].getString("sceneName"), "Search");
}

TEST_F(SearchViewTest, ShortListsSpringBackAndFlingsAreBounded)
{
    view->show(false);
    type("s");
    // Two rows fit on the screen, so both ends of the scroll range are 66 and either direction
    // ends there.
    view->scrollTo(-500.0f, false);
    EXPECT_FLOAT_EQ(view->list->position.y, 66.0f);
    view->scrollTo(400.0f, false);
    EXPECT_FLOAT_EQ(view->list->position.y, 66.0f);
}

}  // namespace
