/*
 * Covers what the settings entries do beyond opening a page: clearing the history, sharing,
 * sending feedback, and showing the version and the about pictures. The tests release entries by
 * label on the page on top, then read the effect from the catalogue's queues, the recorded
 * analytics calls or the share controller's channels. Clearing takes two steps, a question in an
 * alert and an answer that comes back to the page as a message with an index. The share controller
 * is one shared object, so its channels still hold the last texts after a release.
 */
#include <gtest/gtest.h>

#include "platform/foundation/bundle.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/screen.h"
#include "tablet/data/globals.h"
#include "tablet/settings/about_pages.h"
#include "tablet/settings/action_pages.h"
#include "tablet/social/share_controller.h"
#include "tablet/social/share_texts.h"
#include "tests/tablet/settings/settings_fixture.h"
#include "lmcode/source/platform.h"

namespace {

using namespace OVL::Settings;

// Records every clear-history broadcast.
class ClearHistoryTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        listener = root->addChild(new lmtest::Probe("listener"));
        listener->onMessage = [this](const std::string&, const lm::Dictionary& dictionary, lm::Object*) {
            heard.push_back(dictionary);
        };
        // The probe stands in for the parts of the app that listen for the broadcast, and keeps
        // its dictionary for the checks.
        lm::MessageCenter::addSubscriber(OVL::clearHistoryMessage, listener);
        // One video in each queue makes a clearing visible as a step from 1 to 0.
        catalogue.provider->favoriteVideosQueue()->addVideoWithID(101);
        catalogue.provider->recentlyWatchedVideosQueue()->addVideoWithID(102);
        release(entry("SETTINGS"));
    }
    std::size_t favourites() const { return catalogue.provider->favoriteVideosQueue()->queueEntries().size(); }
    std::size_t watched() const { return catalogue.provider->recentlyWatchedVideosQueue()->queueEntries().size(); }
    // Hands the page on top the message that a clicked alert button leads to, 0 for Cancel and 1
    // for OK, without an alert. The settings page has to be on top, and the update lets the
    // broadcast reach the listener.
    void answer(int index)
    {
        lm::Dictionary dictionary;
        dictionary.set("index", index);
        top()->messageHandler(AppSettings::clearAlertMessage, dictionary, nullptr);
        runUpdate();
    }

    lmtest::Probe* listener = nullptr;
    std::vector<lm::Dictionary> heard;
};

TEST_F(ClearHistoryTest, CancelChangesNothingAndOkClearsOnceAndSaysSoWithIndexOne)
{
    // Drops what opening the settings page recorded in SetUp, so the count below belongs to the
    // entry alone.
    analytics.clear();
    release(entry("CLEAR HISTORY"));
    EXPECT_EQ(analytics.calls().size(), 1u) << "reported on the release, before the answer";
    answer(0);
    EXPECT_EQ(favourites(), 1u);
    EXPECT_EQ(watched(), 1u);
    EXPECT_TRUE(heard.empty());
    answer(1);
    EXPECT_EQ(favourites(), 0u);
    EXPECT_EQ(watched(), 0u);
    // One broadcast stands for the whole clearing, though two queues were emptied.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].getInt("index"), 1);
}

TEST_F(ClearHistoryTest, TheClearAlertAsksBeforeAnythingIsClearedAndItsOkClears)
{
    std::vector<lm::AlertRequest> asked;
    // Changes only the alert function in a copy of the current platform, so everything else works
    // as before. The base fixture puts the platform back.
    lm::Platform platform = lm::getPlatform();
    platform.showAlert = [&asked](const lm::AlertRequest& request) { asked.push_back(request); };
    lm::setPlatform(platform);
    release(entry("CLEAR HISTORY"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Clear History");
    EXPECT_EQ(asked[0].message, "All of your previously viewed shows and preferences will be reset.");
    EXPECT_EQ(favourites(), 1u);
    // Goes through the request's own callback, so the way from the alert to the page is tested
    // too, which answer() leaves out.
    asked[0].clicked(1);
    runUpdate();
    EXPECT_EQ(favourites(), 0u);
    EXPECT_EQ(heard.size(), 1u);
}

struct ShareCase {
    const char* entry;
    // The name as reported: the option "email" arrives as "Email".
    const char* platform;
};

class SharePageTest : public SettingsTest, public ::testing::WithParamInterface<ShareCase> {};

// The option's name from the share controller, capitalised by the analytics call.
TEST_P(SharePageTest, EachEntryReportsItsShareOptionOnce)
{
    release(entry("SHARE"));
    // Leaves out what opening the share page recorded, so the single action below comes from the
    // entry.
    analytics.clear();
    release(entry(GetParam().entry));
    const auto actions = analytics.calls("trackAction");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].name, "Share Item");
    EXPECT_EQ(actions[0].data.at("ov.share.platform").asString(), GetParam().platform);
}

INSTANTIATE_TEST_SUITE_P(Options, SharePageTest,
                         ::testing::Values(ShareCase{"VIA EMAIL", "Email"}, ShareCase{"VIA FACEBOOK", "Facebook"},
                                           ShareCase{"VIA TWITTER", "Twitter"}));

TEST_F(SettingsTest, TheShareEntriesCarryTheShareOptionIdsAndHandTheControllerTheAppsTexts)
{
    release(entry("SHARE"));
    // These are the ids that shareOptionNames() maps to names: 0 facebook, 1 twitter, 2 email. An
    // entry with a wrong id would share through another channel.
    EXPECT_EQ(entry("VIA EMAIL")->dictionary.getInt("id"), 2);
    EXPECT_EQ(entry("VIA FACEBOOK")->dictionary.getInt("id"), 0);
    EXPECT_EQ(entry("VIA TWITTER")->dictionary.getInt("id"), 1);
    auto& share = OVL::Social::ShareController::instance();
    release(entry("VIA FACEBOOK"));
    // The channel keeps the text it was given, so it can be read without looking at the sheet.
    EXPECT_EQ(share.facebook->message, "Orvandelyte Channel App");
    EXPECT_EQ(share.facebook->url, OVL::Social::ShareTexts::shared().storePageURL);
    release(entry("VIA TWITTER"));
    EXPECT_EQ(share.twitter->message, "Exploring the @OrvandelyteTV App on my iPad!");
    release(entry("VIA EMAIL"));
    EXPECT_EQ(share.mail->subject, "Check out Orvandelyte Channel App in the iTunes App Store");
}

TEST_F(SettingsTest, FeedbackMailsGoToTheFeedbackAddressWithTheirSubjectAndTheDetailsFooter)
{
    release(entry("FEEDBACK"));
    auto& share = OVL::Social::ShareController::instance();
    const std::vector<std::tuple<const char*, const char*, const char*>> kinds{
        {"BUG REPORT", "Orvandelyte Channel App: Bug Report", "bug report"},
        {"REQUEST", "Orvandelyte Channel App: Feature Request", "request"},
        {"GENERAL HELP", "Orvandelyte Channel App: Feedback", "general help"}};
    for (const auto& [label, subject, report] : kinds) {
        // Starts the count afresh for this kind, so one action is expected in each round and not a
        // growing number.
        analytics.clear();
        release(entry(label));
        EXPECT_EQ(share.mail->to, "feedback@orvandelyte.example");
        // All kinds use the same mail channel, so this also shows that the subject of the round
        // before was replaced.
        EXPECT_EQ(share.mail->subject, subject);
        EXPECT_EQ(share.mail->body, feedbackFooter());
        const auto actions = analytics.calls("trackAction");
        ASSERT_EQ(actions.size(), 1u) << label;
        EXPECT_EQ(actions[0].name, "Choose Feedback Type");
    }
}

TEST(FeedbackFooter, StartsWithTwoLineBreaksAndKeepsItsSpacingWithOrWithoutAToken)
{
    const auto& bundle = foundation::mainBundleInfo();
    // The part that does not depend on the token. The blank between the model and the comma
    // belongs to the text.
    const std::string details = "\n\n< Version: " + bundle.shortVersion() + " (" + bundle.build() +
                                "), Hardware: " + ui::Device::model() + " , iPhone OS: " + ui::Device::systemVersion();
    // A token stored earlier would change the first result. The key is removed again at the end so
    // that later tests find none.
    foundation::UserDefaults::standard().removeObjectForKey("PushNotificationToken");
    // A missing token is written as (null), so the footer keeps its form.
    EXPECT_EQ(feedbackFooter(), details + ", APN Token: (null)>");
    foundation::UserDefaults::standard().setObject("PushNotificationToken", foundation::Value("a1b2c3"));
    EXPECT_EQ(feedbackFooter(), details + ", APN Token: a1b2c3>");
    foundation::UserDefaults::standard().removeObjectForKey("PushNotificationToken");
}

TEST_F(SettingsTest, TheAppPageShowsTheVersionLineOfThePackage)
{
    // Fixed values pin the wording; the page itself is compared with the bundle's own values
    // below.
    EXPECT_EQ(versionLine("3.1", "42"), "Version 3.1 Build: 42");
    const auto& bundle = foundation::mainBundleInfo();
    // With an empty version both sides could agree on a line that shows none.
    ASSERT_FALSE(bundle.shortVersion().empty());
    auto* app = static_cast<AboutApp*>(page(kAboutAppPage));
    EXPECT_EQ(app->versionLine->getText(), "Version " + bundle.shortVersion() + " Build: " + bundle.build());
}

TEST_F(SettingsTest, AboutPicturesExistOnlyWhileTheirPageShows)
{
    release(entry("ABOUT"));
    for (const char* label : {"THE APP", "THE CHANNEL", "LUMORA"}) {
        lm::UI::Button* opener = entry(label);
        // Finds the page through the id its entry carries, before it is opened, so that its
        // children can be counted without pictures.
        auto* about = static_cast<AboutTextPage*>(page(opener->dictionary.getInt("id")));
        const int before = about->getNumChildren();
        release(opener);
        const std::size_t pictures = about->pictures.size();
        EXPECT_EQ(pictures, label == std::string("THE APP") ? 1u : 2u) << label;
        // The first opening adds the back button for good and the pictures for the visit: THE APP
        // grows by 1 + 1, the other two by 1 + 2.
        EXPECT_EQ(about->getNumChildren(), before + 1 + int(pictures)) << label << ": the back button and the pictures";
        back();
        EXPECT_TRUE(about->pictures.empty()) << label;
        EXPECT_EQ(about->getNumChildren(), before + 1) << label << ": only the back button stays";
    }
}

}  // namespace
