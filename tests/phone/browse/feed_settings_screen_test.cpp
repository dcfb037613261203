// The feed settings screen against the demo channel service with feed
// credentials (loopback, the run loop on virtual time).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "phone/browse/feed_settings_view_controller.h"
#include "services/data/feed_settings_utility.h"
#include "platform/foundation/base64.h"
#include "platform/ui/alert_test_hook.h"
#include "tests/phone/browse/screen_test_home.h"
#include "tools/channel-service/channel_service_process.h"

namespace ovl {
namespace {

namespace fs = std::filesystem;

// The service is started with this pair and the tests type the same pair into the fields, so a
// login succeeds when both are entered unchanged.
constexpr const char* kUser = "editor";
constexpr const char* kPassword = "violet-harbour-42";

class FeedSettingsScreenTest : public ::testing::Test {
protected:
    FeedSettingsScreenTest() : service({"--user", kUser, "--password", kPassword})
    {
        // The address is set before the host displays the screen, which is why the host is made
        // here.
        OVLDataSettings::shared().channelWebHost = service.baseURL();
        host = std::make_unique<test::ScreenHost>(screen);
        home.time.advance(1);
    }

    // Fills the three fields only. Nothing is stored until a test saves, by the button or by
    // Return in the password field.
    void enter(const std::string& url, const std::string& user, const std::string& password)
    {
        screen->feedDictionaryURLTextField()->setText(url);
        screen->usernameTextField()->setText(user);
        screen->passwordTextField()->setText(password);
    }
    // Waits until a refresh has ended in one of three ways: the indicator reports success, an
    // alert is up, or the indicator is gone. The answer does not say which, so callers that care
    // check the indicator and the alerts themselves.
    bool refreshEnded()
    {
        return test::advanceUntil(home.time, [] {
            auto& hud = ui::ProgressHUD::shared();
            return hud.state() == ui::ProgressHUDState::Success || !ui::visibleAlertTitles().empty() || !hud.isVisible();
        });
    }
    // Searches the test's home directory at any depth and answers the first file with this name.
    // An empty path means that there is none.
    fs::path fileNamed(const std::string& name) const
    {
        for (const auto& entry : fs::recursive_directory_iterator(home.home()))
            if (entry.path().filename() == name) return entry.path();
        return {};
    }
    // Counts the requests the service has recorded, which start again from none after a
    // clearRequests action.
    std::size_t requests() const { return service.controlQuery("/_control/requests")["requests"].asArray().size(); }

    test::ScreenTestHome home;
    channel_service::ChannelServiceProcess service;
    std::shared_ptr<OVLDataSettingsViewController> screen = std::make_shared<OVLDataSettingsViewController>();
    std::unique_ptr<test::ScreenHost> host;
};

TEST_F(FeedSettingsScreenTest, SavingStoresTheSettingsWithThePasswordOnlyInTheKeychainAndRefreshes)
{
    EXPECT_EQ(screen->titleLabel()->text(), "FEED SETTINGS");
    // The empty address field shows the built-in address as its placeholder, so the user can see
    // what applies without an entry.
    EXPECT_EQ(screen->feedDictionaryURLTextField()->placeholder(), OVLFeedDictionary::remoteURL());
    enter(service.dictionaryURL(), kUser, kPassword);
    host->screenshot("feed-settings.png");
    // This looks at the text as drawn. The field's real text still holds the password, which is
    // needed for saving.
    EXPECT_EQ(screen->passwordTextField()->displayedText().find(kPassword), std::string::npos) << "never shown";

    screen->saveButtonTapped();
    EXPECT_EQ(ui::ProgressHUD::shared().status(), OVLDataSettingsViewController::kRefreshingStatus);
    EXPECT_EQ(ui::ProgressHUD::shared().maskType(), ui::ProgressHUDMaskType::Gradient);
    ASSERT_TRUE(refreshEnded());
    EXPECT_EQ(ui::ProgressHUD::shared().state(), ui::ProgressHUDState::Success);
    EXPECT_EQ(ui::ProgressHUD::shared().status(), OVLDataSettingsViewController::kAcceptedStatus);
    EXPECT_TRUE(ui::visibleAlertTitles().empty());
    // The indicator's success is not taken as proof that the content is loaded. The test waits
    // separately until the store has shows.
    ASSERT_TRUE(test::advanceUntil(home.time, [] { return !OVLDataStore::sharedDataStore()->allShowModels().empty(); }))
        << "the content came from the new source";

    EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryURL(), service.dictionaryURL());
    EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryUsername(), kUser);
    const fs::path keychain = fileNamed("keychain.json");
    const fs::path defaults = fileNamed("user-defaults.json");
    ASSERT_FALSE(keychain.empty());
    ASSERT_FALSE(defaults.empty());
    // The keychain file holds the password in its base64 form, so that is what is searched for.
    // The other places are searched for both forms.
    const std::string encoded = foundation::base64Encode(std::string_view(kPassword));
    EXPECT_NE(test::readFile(keychain).find(encoded), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(keychain.c_str(), &info), 0);
    // The mask leaves only the permission bits of the mode. Reading and writing are allowed to the
    // owner, and nothing to anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const std::string& secret : {std::string(kPassword), encoded}) {
        EXPECT_EQ(test::readFile(defaults).find(secret), std::string::npos);
        EXPECT_EQ(home.loggedText().find(secret), std::string::npos);
    }

    // Another visit shows what is stored, the password hidden.
    auto again = std::make_shared<OVLDataSettingsViewController>();
    // The first screen is taken down before the second is displayed. This is also what dismisses
    // the indicator that is checked at the end.
    host.reset();
    test::ScreenHost revisit(again);
    EXPECT_EQ(again->feedDictionaryURLTextField()->text(), service.dictionaryURL());
    EXPECT_EQ(again->usernameTextField()->text(), kUser);
    EXPECT_EQ(again->passwordTextField()->displayedText().find(kPassword), std::string::npos);
    EXPECT_FALSE(ui::ProgressHUD::shared().isVisible()) << "leaving the screen dismissed the indicator";
}

TEST_F(FeedSettingsScreenTest, ARefusedLoginExplainsItself)
{
    enter(service.dictionaryURL(), kUser, "wrong-password");
    // This path saves through the text field's Return key, where the other tests use the button.
    ASSERT_TRUE(screen->textFieldShouldReturn(*screen->passwordTextField())) << "Return in the password field saves";
    ASSERT_TRUE(refreshEnded());
    ASSERT_EQ(ui::visibleAlertTitles(), (std::vector<std::string>{"Feed Configuration Error"}));
    EXPECT_TRUE(ui::AlertView::visibleAlertViews().front()->message().starts_with(
        "Please verify url and login credentials. "));
    EXPECT_FALSE(ui::ProgressHUD::shared().isVisible());
    // A refused login does not undo the save: the user name stays stored, so only the password
    // needs to be corrected.
    EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryUsername(), kUser) << "kept as entered";
}

TEST_F(FeedSettingsScreenTest, AMalformedAddressIsRefusedAndChangesNothing)
{
    // Valid settings are stored beforehand and loaded into the fields, so that the checks in the
    // loop can tell unchanged from empty.
    OVLFeedSettingsUtility::setFeedDictionaryURL(service.dictionaryURL());
    OVLFeedSettingsUtility::setFeedDictionaryUsername(kUser, kPassword);
    screen->reloadData();
    // The service's list is cleared last, so the count at the end covers only the refused saves.
    service.control(foundation::Value::dictionary({{"action", "clearRequests"}}));

    // The three addresses fail in different ways: one has no scheme, one has a scheme other than
    // HTTP, and one has no host.
    for (const char* address : {"not a url", "ftp://127.0.0.1/dictionary.json", "http://"}) {
        SCOPED_TRACE(address);
        // The user and the password are changed as well, so a save that stored only part of the
        // entry would be noticed.
        enter(address, "someone-else", "other");
        screen->saveButtonTapped();
        ASSERT_EQ(ui::visibleAlertTitles(), (std::vector<std::string>{"Invalid Feed Address"}));
        EXPECT_NE(ui::AlertView::visibleAlertViews().front()->message().find(address), std::string::npos);
        // The alert is closed in each pass, so the next one finds exactly its own.
        ASSERT_TRUE(ui::tapAlertButton("Dismiss"));
        EXPECT_FALSE(ui::ProgressHUD::shared().isVisible());
        EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryURL(), service.dictionaryURL());
        EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryUsername(), kUser);
        EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryPassword(), kPassword);
    }
    // A refresh that had been started would get a second of virtual time to reach the service
    // before the requests are counted.
    home.time.advance(1);
    EXPECT_EQ(requests(), 0u) << "no refresh started";
}

TEST_F(FeedSettingsScreenTest, AUserWithoutPasswordClearsTheCredentialsAndResetForgetsEverything)
{
    // Credentials are stored first, since clearing them could not be observed otherwise.
    OVLFeedSettingsUtility::setFeedDictionaryUsername(kUser, kPassword);
    enter(service.dictionaryURL(), kUser, "");
    screen->saveButtonTapped();
    // Both values are gone directly after the tap, before the refresh has ended.
    EXPECT_FALSE(OVLFeedSettingsUtility::feedDictionaryUsername());
    EXPECT_FALSE(OVLFeedSettingsUtility::feedDictionaryPassword());
    EXPECT_EQ(screen->usernameTextField()->text(), "") << "the fields show what was stored";
    // The outcome of this refresh does not matter here. It only has to be over before the reset.
    ASSERT_TRUE(refreshEnded());

    screen->resetConfigurationTapped();
    EXPECT_FALSE(OVLFeedSettingsUtility::feedDictionaryURL());
    EXPECT_EQ(screen->feedDictionaryURLTextField()->text(), "");
    EXPECT_EQ(screen->feedDictionaryURLTextField()->placeholder(), OVLFeedDictionary::remoteURL());
}

}  // namespace
}  // namespace ovl
