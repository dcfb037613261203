/*
 * Checks the page stack of the settings scene: what a push shows, which label its back button
 * gets, where back leads and what is reported. Releasing an entry pushes the page whose id the
 * entry carries, and the page's back button pops it. Only the page on top is visible. Leaving the
 * scene empties this history, so the next visit has the menu page alone. The fixture clears the
 * analytics calls after entering the scene, so the counts here start at zero.
 */
#include <gtest/gtest.h>

#include "tablet/settings/about_pages.h"
#include "tablet/settings/channel_finder_page.h"
#include "tablet/settings/main_page.h"
#include "tests/tablet/settings/settings_fixture.h"

namespace {

using namespace OVL::Settings;

TEST_F(SettingsTest, TheMenuPageShowsSixEntriesFromItsCornerAndNoBackButton)
{
    ASSERT_EQ(controller().stack().size(), 1u);
    Page* menu = top();
    EXPECT_EQ(menu, page(kMainPage));
    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(menu->backButton, nullptr);
    EXPECT_EQ(menu->heading(), "");
    EXPECT_FLOAT_EQ(menu->menu->position.x, 108.0f);
    EXPECT_FLOAT_EQ(menu->menu->position.y, 79.0f);
    // Labels with the page ids they open, in the order they are drawn.
    const std::vector<std::pair<std::string, int>> entries{{"ABOUT", 1},    {"HELP", 5},     {"SETTINGS", 6},
                                                           {"SHARE", 7},    {"FEEDBACK", 8}, {"CHANNEL FINDER", 9}};
    ASSERT_EQ(menu->menu->getNumChildren(), int(entries.size()));
    // The first entry starts at -13 both ways from the menu's corner, and the next ones follow at
    // the foot of the entry before.
    float y = -13.0f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* button = static_cast<lm::UI::Button*>(menu->menu->getChild(int(i)));
        EXPECT_EQ(button->label->getText(), entries[i].first);
        EXPECT_EQ(button->dictionary.getInt("id"), entries[i].second);
        EXPECT_FLOAT_EQ(button->position.x, -13.0f);
        EXPECT_FLOAT_EQ(button->position.y, y) << "entries touch";
        y += button->getBounds().height;
    }
    auto* main = static_cast<Main*>(menu);
    // The rule lies 27 below the menu, cut to a whole number: a menu 300.5 high would give 406.5
    // and so 406.
    EXPECT_FLOAT_EQ(main->rule->position.y, std::trunc(79.0f + menu->menu->getBounds().height + 27.0f));
}

struct PathCase {
    const char* name;
    std::vector<const char*> entries;  // released in turn, each on the page then on top
    int page;
    // Names the page that did the opening. The main page has an empty heading and goes by MENU
    // here.
    const char* backLabel;
    // The page on top after a single back.
    int pageAfterBack;
};

class SettingsPathTest : public SettingsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SettingsPathTest, APushSetsTheBackLabelAndBackReturnsToTheOpener)
{
    // The label is looked up on the page on top at that moment, so the order matters: THE APP can
    // be found only once ABOUT is open.
    for (const char* label : GetParam().entries) release(entry(label));
    EXPECT_EQ(top(), page(GetParam().page));
    EXPECT_EQ(backLabel(), GetParam().backLabel);
    // Pages further down the stack must be hidden as well as those never opened.
    for (int id = 0; id < kPageCount; ++id) EXPECT_EQ(page(id)->visible, id == GetParam().page) << "page " << id;
    back();
    EXPECT_EQ(top(), page(GetParam().pageAfterBack));
    EXPECT_TRUE(top()->visible);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SettingsPathTest,
    ::testing::Values(PathCase{"About", {"ABOUT"}, kAboutPage, "MENU", kMainPage},
                      PathCase{"Help", {"HELP"}, kHelpPage, "MENU", kMainPage},
                      PathCase{"Settings", {"SETTINGS"}, kAppSettingsPage, "MENU", kMainPage},
                      PathCase{"Share", {"SHARE"}, kSharePage, "MENU", kMainPage},
                      PathCase{"Feedback", {"FEEDBACK"}, kFeedbackPage, "MENU", kMainPage},
                      PathCase{"FinderFromMenu", {"CHANNEL FINDER"}, kChannelFinderPage, "MENU", kMainPage},
                      PathCase{"TheApp", {"ABOUT", "THE APP"}, kAboutAppPage, "ABOUT", kAboutPage},
                      PathCase{"TheChannel", {"ABOUT", "THE CHANNEL"}, kAboutChannelPage, "ABOUT", kAboutPage},
                      PathCase{"Lumora", {"ABOUT", "LUMORA"}, kAboutLumoraPage, "ABOUT", kAboutPage}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SettingsTest, TheChannelFinderNamesThePageThatOpenedItAndBackGoesThere)
{
    const std::vector<std::pair<const char*, const char*>> openers{{"THE APP", "ABOUT THE APP"},
                                                                   {"THE CHANNEL", "ABOUT THE CHANNEL"}};
    release(entry("ABOUT"));
    for (const auto& [opener, label] : openers) {
        release(entry(opener));
        Page* aboutPage = top();
        auto* text = static_cast<OVL::Settings::AboutTextPage*>(aboutPage);
        release(text->link);
        EXPECT_EQ(top(), page(kChannelFinderPage));
        // The same finder page serves both openers, so its label has to be set anew on each push;
        // a kept one would fail in the second round.
        EXPECT_EQ(backLabel(), label);
        back();
        EXPECT_EQ(top(), aboutPage);
        // The second back returns from the opener to the ABOUT page, where the entry for the next
        // round is found.
        back();
    }
    EXPECT_EQ(top(), page(kAboutPage));
}

TEST_F(SettingsTest, EveryPushReportsOnePageViewAndAPopReportsNothing)
{
    const std::vector<const char*> labels{"ABOUT", "THE APP"};
    for (const char* label : labels) {
        const std::size_t before = analytics.calls().size();
        release(entry(label));
        // Exactly one more call, so the release of the entry must not be reported beside the page
        // view.
        EXPECT_EQ(analytics.calls().size(), before + 1) << label;
    }
    back();
    back();
    // Two pushes made two calls, and the two pops added none.
    EXPECT_EQ(analytics.calls().size(), 2u);
    release(entry("ABOUT"));
    EXPECT_EQ(analytics.calls().size(), 3u) << "a page shown before is reported again";
    ASSERT_FALSE(analytics.calls("trackState").empty());
}

TEST_F(SettingsTest, LeavingFromADeepPageAndComingBackStartsAtTheMenuWithNoHistory)
{
    release(entry("ABOUT"));
    release(entry("THE APP"));
    release(static_cast<AboutTextPage*>(top())->link);
    // The menu, ABOUT, THE APP and the channel finder.
    ASSERT_EQ(controller().stack().size(), 4u);
    scene->transitionOut(2);
    // Goes through all pages, including those never opened in this visit.
    for (int id = 0; id < kPageCount; ++id) {
        EXPECT_FALSE(page(id)->visible);
        EXPECT_EQ(page(id)->getParent(), nullptr);
    }
    scene->transitionIn(2);
    ASSERT_EQ(controller().stack().size(), 1u);
    EXPECT_EQ(top(), page(kMainPage));
    EXPECT_EQ(top()->backButton, nullptr);
    back();
    EXPECT_EQ(controller().stack().size(), 1u) << "the menu page is never popped";
}

TEST_F(SettingsTest, AnIdOutsideThePagesIsNeverPushed)
{
    // The channel finder has id 9, so 10 lies just past it, and -1 lies below the first page.
    controller().showPage(10);
    controller().showPage(-1);
    EXPECT_EQ(controller().stack().size(), 1u);
    EXPECT_TRUE(page(kMainPage)->visible);
}

TEST_F(SettingsTest, TheChannelFinderPageEntersItsSceneWhileOnTopAndLeavesItAfter)
{
    // The page and the scene inside it exist before the first opening; the scene is only hidden.
    auto* finder = static_cast<ChannelFinder*>(page(kChannelFinderPage));
    ASSERT_NE(finder->finder, nullptr);
    EXPECT_FALSE(finder->finder->visible);
    release(entry("CHANNEL FINDER"));
    EXPECT_TRUE(finder->finder->visible);
    EXPECT_EQ(finder->finder->sceneTitle(), "CHANNEL FINDER");
    back();
    EXPECT_FALSE(finder->finder->visible);
}

}  // namespace
