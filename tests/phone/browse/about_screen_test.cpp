// The About screen on virtual time: its sections and rows, the jump menu
// that follows scrolling, the floating section headers and the moving title.
#include <gtest/gtest.h>

#include "phone/browse/about_content.h"
#include "phone/browse/about_view_controller.h"
#include "phone/browse/floating_section_headers_views.h"
#include "platform/foundation/bundle.h"
#include "tests/phone/browse/screen_test_home.h"

namespace ovl {
namespace {

// The members are built in declaration order: home first, then the screen, then the host, which is
// given the already built screen. The constructor then lets one second of virtual time pass, so
// each test starts with a screen that is already displayed.
class AboutScreenTest : public ::testing::Test {
protected:
    AboutScreenTest() : screen(std::make_shared<OVLAboutViewController>()), host(screen) { home.time.advance(1); }

    std::shared_ptr<OVLTableOfContentsMenu> menu() const { return screen->tableOfContentsMenu(); }
    std::shared_ptr<OVLHeaderInsetTableView> table() const { return screen->tableView(); }
    // Scrolls so that the content shows from `scrolled` points below its rest position.
    void scrollBy(double scrolled)
    {
        // The content offset counts from the content's top, while at rest the content starts below
        // the top inset. A `scrolled` of 0 therefore gives an offset of minus the inset, and 40
        // gives 40 points more than that. The layout is forced right after, so that a check can
        // follow without time passing.
        table()->setContentOffset({0, scrolled - table()->contentInset().top});
        host.window()->layoutIfNeeded();
    }
    std::string closedMenuText() const { return menu()->titleLabel()->text(); }

    test::ScreenTestHome home;
    std::shared_ptr<OVLAboutViewController> screen;
    test::ScreenHost host;
};

TEST_F(AboutScreenTest, ShowsThreeSectionsWithTheirRowsAndAMenuEntryForEach)
{
    ASSERT_EQ(table()->numberOfSections(), 3);
    // The application: its picture and its text, no heading.
    EXPECT_EQ(table()->numberOfRowsInSection(0), 2);
    // The reuse identifier tells which kind of cell a row gets, so the order of pictures, headings
    // and texts is checked without building cells.
    EXPECT_STREQ(screen->determineReuseIdentifierForIndexPath({0, 0}), kOVLAboutImageTableViewCellIdentifier);
    EXPECT_STREQ(screen->determineReuseIdentifierForIndexPath({0, 1}), kOVLAboutTextTableViewCellIdentifier);
    // The channel: a picture, the heading, the text.
    EXPECT_EQ(table()->numberOfRowsInSection(1), 3);
    EXPECT_STREQ(screen->determineReuseIdentifierForIndexPath({1, 1}), kOVLAboutTitleTableViewCellIdentifier);
    // The design firm: two pictures, the heading, the text.
    EXPECT_EQ(table()->numberOfRowsInSection(2), 4);
    EXPECT_STREQ(screen->determineReuseIdentifierForIndexPath({2, 1}), kOVLAboutImageTableViewCellIdentifier);
    // Row 4 is one past the last of the section's four rows, and section 3 one past the last
    // section. Both lookups must answer with nothing.
    EXPECT_FALSE(screen->contentItemAtIndexPath({2, 4}));
    EXPECT_FALSE(screen->sectionModelAtIndex(3));

    std::vector<std::string> titles;
    for (const auto& item : screen->tableOfContentsMenuItems()) titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"THE APP", "THE CHANNEL", "LUMORA"}));
    EXPECT_EQ(menu()->title(), "SECTION");
    EXPECT_EQ(screen->titleLabel()->text(), "ABOUT");
    // The closed menu names the section on screen.
    EXPECT_EQ(closedMenuText(), "THE APP  ");
    host.screenshot("about-top.png");
}

TEST_F(AboutScreenTest, TheApplicationTextEndsWithTheRunningVersionAndHangsItsFeatureLines)
{
    auto app = screen->sectionModelAtIndex(0);
    const auto& bundle = foundation::mainBundleInfo();
    ASSERT_TRUE(app->bodyText);
    // The expected ending is put together from the running bundle, so a new version or build
    // number needs no change here.
    EXPECT_TRUE(app->bodyText->ends_with("\n\nVersion " + bundle.shortVersion() + " Build: " + bundle.build()));
    ASSERT_TRUE(app->attributedBodyText);
    const auto& body = *app->attributedBodyText;
    // A position without a paragraph style is read as having the default style, so the lambda
    // gives a number for plain text too.
    const auto indentAt = [&](std::size_t position) {
        return body.attributesAt(position).paragraphStyle.value_or(ui::ParagraphStyle{}).headIndent;
    };
    // The lines come from the same function that supplies the content. A changed wording is
    // followed by itself, and a line that is missing from the text stops the test with its name.
    for (const auto& line : ovlAboutFeatureLines()) {
        const auto at = body.string().find(line);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_EQ(indentAt(at), 12) << line;
    }
    EXPECT_EQ(indentAt(0), 0) << "the opening sentence";
    // The search runs from the end, so the word is found in the closing line even if the text
    // above it uses it as well.
    EXPECT_EQ(indentAt(body.string().rfind("Version")), 0) << "the version line";
    // The other sections are plain text.
    EXPECT_FALSE(screen->sectionModelAtIndex(1)->attributedBodyText);
}

TEST_F(AboutScreenTest, RowsSizeThemselvesAndAreAtLeast44PointsHigh)
{
    for (int section = 0; section < 3; ++section)
        for (int row = 0; row < table()->numberOfRowsInSection(section); ++row)
            EXPECT_GE(screen->heightForRowAtIndexPath({section, row}), 44) << section << "/" << row;
    // The long texts grow with their lines; the channel's picture is as
    // high as its drawing plus its spacings.
    EXPECT_GT(screen->heightForRowAtIndexPath({0, 1}), 400);
    // The height of the channel's drawing is also used for the application's row below, so that
    // check relies on both drawings being equally high. Their rows differ by 10 points of spacing:
    // 20 in all for the channel, 30 for the application.
    const double picture = screen->sectionModelAtIndex(1)->image1->size().height;
    EXPECT_EQ(screen->heightForRowAtIndexPath({1, 0}), picture + 20);
    EXPECT_EQ(screen->heightForRowAtIndexPath({0, 0}), picture + 30) << "the first picture keeps 20 points below";
}

TEST_F(AboutScreenTest, TheTitleRestsForFortyPointsThenMovesWithTheContent)
{
    // The constraint is read anew at each call. The expected value is -10 up to 40 points of
    // scrolling and then grows point for point: 41 gives -9, and 120 gives -10 + 80 = 70.
    const auto constant = [&] { return screen->titleLabelCenterYLayoutConstraint()->constant(); };
    scrollBy(0);
    EXPECT_EQ(constant(), -10);
    scrollBy(40);
    EXPECT_EQ(constant(), -10);
    scrollBy(41);
    EXPECT_EQ(constant(), -9);
    scrollBy(120);
    EXPECT_EQ(constant(), 70);
    // A growing constant moves the title up. At -10 its centre lies 10 points below the middle of
    // the header, and at 70 it lies 70 above it, which is the 80 points of travel subtracted
    // below.
    const double restingCentre = screen->topHeaderView()->bounds().height() / 2 + 10;
    EXPECT_DOUBLE_EQ(screen->titleLabel()->frame().midY(), restingCentre - 80);
}

TEST_F(AboutScreenTest, TheSelectedSectionFollowsScrolling)
{
    // Scrolling by a section's own top brings that section to the upper edge of the visible
    // content.
    const double channelTop = table()->rectForSection(1).minY();
    scrollBy(channelTop);
    // The selection is read after 0.31 seconds of virtual time, which is how long the test lets
    // the menu take to follow a scroll.
    home.time.advance(0.31);
    EXPECT_EQ(screen->selectedIndexForTableOfContentsMenu(), 1u);
    EXPECT_EQ(closedMenuText(), "THE CHANNEL  ");
    scrollBy(table()->rectForSection(2).minY());
    home.time.advance(0.31);
    EXPECT_EQ(closedMenuText(), "LUMORA  ");
    host.screenshot("about-lumora.png");
    // The way back up is checked as well, from the last section straight to the first.
    scrollBy(0);
    home.time.advance(0.31);
    EXPECT_EQ(closedMenuText(), "THE APP  ");
}

TEST_F(AboutScreenTest, AJumpScrollsToTheSectionAndClosesTheMenuAfterAFifthOfASecond)
{
    menu()->handleHeaderTapGestureRecognizer();
    home.time.advance(0.5);
    ASSERT_TRUE(menu()->isOpen());
    host.screenshot("about-menu-open.png");

    // The menu's callback is called directly with the entry's index, in place of a tap on the
    // entry.
    screen->tableOfContentsMenuDidSelectItemAtIndex(1);
    const ui::Rect channel = table()->rectForSection(1);
    // The section's top comes to rest 56 points above the lower edge of the top inset, the same
    // height at which its floating header sticks. With an inset of 200, for example, it would
    // stand 144 points below the table's top.
    EXPECT_EQ(table()->contentOffset().y, channel.minY() - (table()->contentInset().top - 56));
    // The two steps enclose the moment of closing: at 0.19 seconds the menu is still open, at 0.21
    // it is not.
    home.time.advance(0.19);
    EXPECT_TRUE(menu()->isOpen());
    home.time.advance(0.02);
    EXPECT_FALSE(menu()->isOpen());
    home.time.advance(0.5);
    EXPECT_EQ(closedMenuText(), "THE CHANNEL  ");
    host.screenshot("about-channel.png");

    // Choosing the section already shown scrolls nowhere and still closes.
    menu()->setOpen(true, false);
    // The offset is taken after the jump above has finished, so any further scrolling would show
    // as a difference.
    const double offset = table()->contentOffset().y;
    screen->tableOfContentsMenuDidSelectItemAtIndex(1);
    EXPECT_EQ(table()->contentOffset().y, offset);
    home.time.advance(0.21);
    EXPECT_FALSE(menu()->isOpen());
}

TEST_F(AboutScreenTest, SectionHeadersFloatInTheTopHeaderAreaWhileTheirSectionShows)
{
    // The extra 100 points push the section's own header out of its resting place, which is when
    // its floating view has to stay behind in the top area.
    scrollBy(table()->rectForSection(1).minY() + 100);
    // The pointer is kept for the whole test. It still reaches the header after the table has
    // stopped answering with it, which the last check needs.
    auto channelHeader = std::dynamic_pointer_cast<OVLSectionIndexHeaderView>(table()->headerViewForSection(1));
    ASSERT_TRUE(channelHeader);
    EXPECT_EQ(channelHeader->titleLabel()->text(), "THE CHANNEL");
    EXPECT_EQ(channelHeader->floatingView()->superview(), screen->topHeaderView());
    EXPECT_TRUE(screen->visibleFloatingHeaderViews().count(channelHeader));
    // Stuck 56 points above the visible content's top, which is the table's
    // top inset below the window's top.
    const ui::Rect onScreen = channelHeader->floatingView()->convertRectTo(channelHeader->floatingView()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(onScreen.minY(), table()->contentInset().top - 56);
    host.screenshot("about-channel-scrolled.png");

    // Past the content no header shows: each floating view is back inside its header.
    scrollBy(table()->contentSize().height + 1000);
    EXPECT_FALSE(table()->headerViewForSection(1));
    EXPECT_TRUE(screen->visibleFloatingHeaderViews().empty());
    EXPECT_EQ(channelHeader->floatingView()->superview().get(), channelHeader.get());
}

TEST_F(AboutScreenTest, ReturningToTheScreenScrollsBackToTheFirstSection)
{
    scrollBy(table()->rectForSection(2).minY());
    // Each begin is paired with its end. The first pair takes the screen away and the second
    // brings it back, without a second screen being involved.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_EQ(table()->contentOffset().y, -table()->contentInset().top);
    // The top inset is 10 points less than the header's height, so the content begins slightly
    // beneath the header. The bottom inset equals the height of the menu's header, which lets the
    // last row scroll clear of it.
    EXPECT_EQ(table()->contentInset().top, screen->topHeaderView()->frame().height() - 10);
    EXPECT_EQ(table()->contentInset().bottom, menu()->headerView()->frame().height());
}

}  // namespace
}  // namespace ovl
