// The More screen on virtual time: its rows, the confirmed housekeeping
// actions, the feedback mails and the pages it opens.
#include <gtest/gtest.h>

#include "phone/browse/more_view_controller.h"
#include "services/data/feed_settings_utility.h"
#include "services/app/analytics_utility.h"
#include "services/app/base_app_delegate.h"
#include "platform/foundation/bundle.h"
#include "platform/sdk/rating_prompt.h"
#include "platform/sdk/url_opening.h"
#include "platform/ui/alert_test_hook.h"
#include "tests/phone/browse/screen_test_home.h"

namespace ovl {
namespace {

using foundation::UserDefaults;

// Hosts the More screen by itself on virtual time, with opened addresses, analytics calls and sent
// mails recorded. Rows are addressed by section and index, and selections go through the table's
// delegate.
class MoreScreenTest : public ::testing::Test {
protected:
    MoreScreenTest()
    {
        // Installed before the screen is hosted. Answering true tells the caller that the address
        // was opened, while the test merely notes it.
        sdk::installURLOpener({"vodudozevivovorara"}, [this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        host = std::make_unique<test::ScreenHost>(screen);
        home.time.advance(1);
    }
    // The opener from the constructor captures this fixture, so it is replaced before the
    // fixture's memory goes away.
    ~MoreScreenTest() override { sdk::installURLOpener({"vodudozevivovorara"}); }

    // Scrolls the row into view, since a row off screen has no cell. Throwing on a missing cell
    // lets callers use the result directly, and the test framework reports the exception as a
    // failure.
    std::shared_ptr<OVLMoreMenuItemTableViewCell> row(int section, int index)
    {
        auto& table = *screen->moreTableView();
        table.scrollToRowAtIndexPath({section, index}, ui::TableViewScrollPosition::None, false);
        auto cell = std::dynamic_pointer_cast<OVLMoreMenuItemTableViewCell>(table.cellForRowAtIndexPath({section, index}));
        if (!cell) throw std::runtime_error("no cell on screen");
        return cell;
    }
    // The call to row() is made for its scrolling and its check that the row exists. The half
    // second gives an alert or composer time to appear.
    void select(int section, int index)
    {
        row(section, index);
        auto& table = *screen->moreTableView();
        table.tableDelegate.didSelectRowAtIndexPath(table, {section, index});
        home.time.advance(0.5);
    }
    // Reads titles from real cells, which leaves the table scrolled to the section's last row.
    std::vector<std::string> rowTitles(int section)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < screen->numberOfRowsInSection(section); ++i) titles.push_back(row(section, i)->titleLabel()->text());
        return titles;
    }
    // Null when nothing is presented or when the presented screen is something other than a mail
    // composer.
    std::shared_ptr<mail::MailComposeViewController> composer() const
    {
        return std::dynamic_pointer_cast<mail::MailComposeViewController>(screen->presentedViewController());
    }
    // A viewer with a history and every tooltip seen.
    void useTheApplication()
    {
        // One entry goes into each of the three viewer stores, the sizes that historyKept() looks
        // for.
        auto store = OVLDataStore::sharedDataStore();
        store->userData()->favoriteVideosQueue()->addVideoWithID(100221);
        store->userData()->recentlyWatchedVideosQueue()->addVideoWithID(100222);
        store->userData()->artifactsUserData()->addArtifactID(7);
        auto& defaults = UserDefaults::standard();
        for (const char* key : {"kOVLQuickPicksViewControllerSelectedTagIdentifier",
                                "kOVLQuickPicksViewControllerActiveVideoModelIDs", "kOVLQuickPicksViewControllerContentOffset"})
            defaults.setString(key, "kept");
        defaults.setBool(kOVLHasNewFeatureSplashBeenShownKey, true);
        // The value 3 has no role in the checks; tooltipsKept() asks whether a key is stored at
        // all.
        for (const auto& key : OVLMoreViewController::tooltipUserDefaultsKeys()) defaults.setInteger(key, 3);
    }
    // True when all of the seeded history is still there, so one lost part is enough to make it
    // false. It says nothing about tooltips, which tooltipsKept() counts.
    bool historyKept()
    {
        auto data = OVLDataStore::sharedDataStore()->userData();
        return data->favoriteVideosQueue()->queueEntries().size() == 1 &&
               data->recentlyWatchedVideosQueue()->queueEntries().size() == 1 &&
               data->artifactsUserData()->answeredArtifactIDSet().size() == 1 &&
               UserDefaults::standard().objectForKey("kOVLQuickPicksViewControllerActiveVideoModelIDs").isString() &&
               UserDefaults::standard().boolForKey(kOVLHasNewFeatureSplashBeenShownKey);
    }
    int tooltipsKept()
    {
        int kept = 0;
        for (const auto& key : OVLMoreViewController::tooltipUserDefaultsKeys())
            if (!UserDefaults::standard().objectForKey(key).isNull()) ++kept;
        return kept;
    }
    // Lists the action names in the order they were reported. Page views are recorded under
    // another call and do not appear.
    std::vector<std::string> actions() const
    {
        std::vector<std::string> names;
        for (const auto& call : home.analytics.calls("trackAction")) names.push_back(call.name);
        return names;
    }

    test::ScreenTestHome home;
    // The order of these members matters: the screen is created after the test home, and on
    // destruction the host goes first, then the screen, then the home.
    std::shared_ptr<OVLMoreViewController> screen = std::make_shared<OVLMoreViewController>();
    std::unique_ptr<test::ScreenHost> host;
    std::vector<std::string> opened;
};

TEST_F(MoreScreenTest, ListsTheThreeSectionsOfActions)
{
    host->screenshot("more.png");
    EXPECT_EQ(screen->titleLabel()->text(), "MORE...");
    EXPECT_EQ(rowTitles(0), (std::vector<std::string>{"CLEAR HISTORY", "RESET TOOLTIPS"}));
    EXPECT_EQ(rowTitles(1), (std::vector<std::string>{"REVIEW APP", "BUG REPORT", "REQUEST", "GENERAL HELP"}));
    EXPECT_EQ(rowTitles(2), (std::vector<std::string>{"TERMS OF SERVICE", "PRIVACY POLICY"}));
    // An index past the last section gives zero rows instead of failing.
    EXPECT_EQ(screen->numberOfRowsInSection(3), 0);
    // The first header is lower than the later one checked here, 47 points against 70.
    EXPECT_EQ(screen->moreTableView()->rectForHeaderInSection(0).height(), 47);
    EXPECT_EQ(screen->moreTableView()->rectForHeaderInSection(2).height(), 70);
    auto header = std::dynamic_pointer_cast<OVLMoreMenuSectionTableViewCell>(screen->moreTableView()->headerViewForSection(1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), "FEEDBACK");
    const auto pages = home.analytics.calls("trackState");
    ASSERT_FALSE(pages.empty());
    // The last page view is compared, since hosting the screen may have recorded others before it.
    EXPECT_EQ(pages.back().name, OVLAnalyticsUtility::pageNameForSectionName(std::string("Settings"), std::string("More")));
}

TEST_F(MoreScreenTest, OnlyTheFeedbackRowsAreDimmedWithoutMailEvenInAReusedCell)
{
    mail::MailSettings::shared().canSendMail = false;
    // The cells were configured while the screen appeared, so they have to be built again to pick
    // up the changed mail setting.
    screen->moreTableView()->reloadData();
    // All four feedback rows are dimmed, including the review row, which opens a store page and
    // sends no mail.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row(1, i)->titleLabel()->alpha(), 0.6) << i;
    for (int section : {0, 2})
        for (int i = 0; i < screen->numberOfRowsInSection(section); ++i)
            EXPECT_EQ(row(section, i)->titleLabel()->alpha(), 1.0) << section << "/" << i;
    // Reading the rows scrolled the table, so it is returned to the top for the picture.
    screen->moreTableView()->setContentOffset({0, 0});
    host->screenshot("more-without-mail.png");

    // A cell that showed a feedback row and is then given a legal row.
    OVLMoreMenuItemTableViewCell cell;
    // Configuring one cell twice shows the reuse case directly, without depending on which cell
    // the table hands out. Opacity has to be set for undimmed rows too, or 0.6 would carry over.
    screen->configureCell(cell, {1, 2});
    ASSERT_EQ(cell.titleLabel()->alpha(), 0.6);
    screen->configureCell(cell, {2, 0});
    EXPECT_EQ(cell.titleLabel()->text(), "TERMS OF SERVICE");
    EXPECT_EQ(cell.titleLabel()->alpha(), 1.0);

    // Dimmed rows still answer: the store page opens, a mail explains itself.
    select(1, 0);
    // Comparing the whole list also shows that the store page was opened just once.
    EXPECT_EQ(opened, (std::vector<std::string>{sdk::RatingPrompt::shared().storePageURL()}));
    select(1, 1);
    EXPECT_EQ(ui::visibleAlertTitles(), (std::vector<std::string>{"Email not available"}));
    EXPECT_FALSE(composer());
}

TEST_F(MoreScreenTest, ClearHistoryEmptiesTheViewersDataOnlyAfterYes)
{
    useTheApplication();
    select(0, 0);
    ASSERT_EQ(ui::visibleAlertTitles(), (std::vector<std::string>{"Clear History"}));
    ASSERT_TRUE(ui::tapAlertButton("No"));
    home.time.advance(0.5);
    EXPECT_TRUE(historyKept());
    // Declining leaves no action in analytics, and this is checked before the second round adds
    // one.
    EXPECT_TRUE(actions().empty()) << "nothing beyond the page view";

    select(0, 0);
    ASSERT_TRUE(ui::tapAlertButton("Yes"));
    home.time.advance(0.5);
    auto data = OVLDataStore::sharedDataStore()->userData();
    EXPECT_TRUE(data->favoriteVideosQueue()->queueEntries().empty());
    EXPECT_TRUE(data->recentlyWatchedVideosQueue()->queueEntries().empty());
    EXPECT_TRUE(data->artifactsUserData()->answeredArtifactIDSet().empty());
    // Confirming removes the stored keys altogether, so the check is for a missing object and not
    // for an empty string or false.
    auto& defaults = UserDefaults::standard();
    for (const char* key : {"kOVLQuickPicksViewControllerSelectedTagIdentifier",
                            "kOVLQuickPicksViewControllerActiveVideoModelIDs", "kOVLQuickPicksViewControllerContentOffset",
                            kOVLHasNewFeatureSplashBeenShownKey})
        EXPECT_TRUE(defaults.objectForKey(key).isNull()) << key;
    EXPECT_EQ(tooltipsKept(), 5) << "the tooltips stay";
    // The list covers both rounds, so a single entry means that the declined one added nothing.
    EXPECT_EQ(actions(), (std::vector<std::string>{"Clear History"}));
}

TEST_F(MoreScreenTest, ResetTooltipsForgetsEveryTooltipOnlyAfterYesAndKeepsTheHistory)
{
    useTheApplication();
    select(0, 1);
    ASSERT_EQ(ui::visibleAlertTitles(), (std::vector<std::string>{"Reset Tooltips?"}));
    ASSERT_TRUE(ui::tapAlertButton("No"));
    EXPECT_EQ(tooltipsKept(), 5);

    select(0, 1);
    ASSERT_TRUE(ui::tapAlertButton("Yes"));
    // Checked without advancing the clock: the keys are gone as soon as the button is tapped.
    EXPECT_EQ(tooltipsKept(), 0);
    EXPECT_TRUE(historyKept());

    // Again, with nothing stored.
    select(0, 1);
    // Confirming with no keys left must have the same result, and no alert may remain afterwards.
    ASSERT_TRUE(ui::tapAlertButton("Yes"));
    EXPECT_EQ(tooltipsKept(), 0);
    EXPECT_TRUE(ui::visibleAlertTitles().empty());
}

TEST_F(MoreScreenTest, FeedbackMailsCarryTheSubjectAndTheDeviceFieldsInOrder)
{
    // Five bytes show how the token is printed: in hexadecimal, with a space after each group of
    // four bytes, giving "<deadbeef 01>".
    UserDefaults::standard().setObject(kOVLPushNotificationTokenKey, foundation::Value(foundation::Data{0xde, 0xad, 0xbe, 0xef, 0x01}));
    // A feed password in the keychain never reaches a mail.
    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "feed-secret-771");
    const auto& bundle = foundation::mainBundleInfo();
    // Built from the same bundle and device values that the app reads, so the expectation holds
    // for whatever version and device the tests run as.
    const std::string body = "\n\n< Version: " + bundle.shortVersion() + " (" + bundle.build() +
                             "), Hardware: " + ui::Device::model() + " , iPhone OS: " + ui::Device::systemVersion() +
                             ", APN Token: <deadbeef 01>>";

    // The numbers are row indices in the feedback section. They start at 1 because row 0 is the
    // review row.
    const std::pair<int, const char*> mails[] = {{1, "Orvandelyte Channel App: Bug Report"},
                                                 {2, "Orvandelyte Channel App: Feature Request"},
                                                 {3, "Orvandelyte Channel App: Feedback"}};
    for (const auto& [index, subject] : mails) {
        SCOPED_TRACE(subject);
        select(1, index);
        auto mail = composer();
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->message().subject, subject);
        EXPECT_EQ(mail->message().to, (std::vector<std::string>{"feedback@orvandelyte.example"}));
        EXPECT_EQ(mail->message().body, body);
        EXPECT_FALSE(mail->message().bodyIsHTML);
        // Sending has to dismiss the composer before the next round, which looks up the presented
        // screen again.
        mail->send();
        home.time.advance(0.5);
        EXPECT_FALSE(composer()) << "a sent mail closes its composer";
    }
    const auto sent = home.outbox();
    EXPECT_EQ(sent.size(), 3u);
    // Searches each whole outgoing file, so headers are covered as well as the body.
    for (const auto& file : sent) EXPECT_EQ(test::readFile(file).find("feed-secret-771"), std::string::npos);

    // Without a token the platform's text for nothing stands in.
    UserDefaults::standard().removeObjectForKey(kOVLPushNotificationTokenKey);
    EXPECT_TRUE(OVLMoreViewController::feedbackEmailBody().ends_with(", APN Token: (null)>"));
}

TEST_F(MoreScreenTest, AFailedSendKeepsTheComposerAndSaysSo)
{
    select(1, 1);
    auto mail = composer();
    ASSERT_TRUE(mail);
    // Reports the failure to the screen directly, as the composer would, without having to make a
    // real send fail.
    screen->mailComposeControllerDidFinish(*mail, mail::MailComposeResult::Failed,
                                           foundation::Error("test", 1));
    home.time.advance(0.5);
    EXPECT_EQ(ui::visibleAlertTitles(), (std::vector<std::string>{"Email Error"}));
    // The very same composer must still be presented, so what the viewer wrote is not lost.
    EXPECT_EQ(composer(), mail);
    mail->cancel();
    home.time.advance(0.5);
    EXPECT_FALSE(composer()) << "cancelling closes it";
}

TEST_F(MoreScreenTest, TheLegalPagesOpenOnTheChannelsWebHost)
{
    // The host is set before the rows are tapped and has no slash at its end, because the page
    // paths begin with one.
    OVLDataSettings::shared().channelWebHost = "https://www.orvandelyte.example";
    select(2, 0);
    select(2, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.orvandelyte.example/ov/web/terms-of-use",
                                                "https://www.orvandelyte.example/ov/web/privacy-policy"}));
    const auto pages = home.analytics.calls("trackState");
    ASSERT_GE(pages.size(), 2u);
    // The second tap opened the privacy page, so the last page view carries its name as a third
    // part after the section and the screen.
    EXPECT_EQ(pages.back().name, OVLAnalyticsUtility::pageNameForSectionName(std::string("Settings"), std::string("More"),
                                                                             std::string("Privacy Policy")));
}

}  // namespace
}  // namespace ovl
