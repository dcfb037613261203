/*
 * Exercises the sharing sheet through its buttons and checks what it hands to the composers, what
 * it tracks and whether it stays open. The fixture resets the shared mail, social, pasteboard and
 * shortener settings, then shows a plain host controller; present() fills a sheet and shows it
 * over that host. Composer results come either from calling the composer directly or from a
 * scripted result set before the tap. A share counts once it is completed, which the tests read
 * from the recorded "Share Item" actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "phone/browse/sharing_view_controller.h"
#include "services/data/data_settings.h"
#include "services/app/link_shortener_settings.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/sdk/analytics.h"
#include "platform/social/link_shortener.h"
#include "platform/social/social_settings.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/window.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/app/shell_test_environment.h"

namespace ovl {
namespace {

constexpr const char* kLongURL = "https://www.orvandelyte.example/videos/the-night-shift";

// A sheet presented over a plain screen, on virtual time, with no link
// shortener to answer (the service address is a closed loopback port).
class SharingSheetTest : public ::testing::Test {
protected:
    SharingSheetTest()
    {
        mail::MailSettings::resetShared();
        social::SocialSettings::resetShared();
        ui::Pasteboard::general().reset();
        OVLLinkShortenerSettings::resetShared();
        // The address is set before any sheet exists, so a link that is shortened on presentation
        // already goes to this port and fails without leaving the machine.
        OVLLinkShortenerSettings::shared().serviceURL = "http://127.0.0.1:9/shortener/v3/shorten";
        window->makeKeyAndVisible();
        window->setRootViewController(host);
        environment.time.advance(0.1);
    }
    // Tests switch accounts off and script results in shared settings, so these are put back for
    // whichever test runs next.
    ~SharingSheetTest() override
    {
        mail::MailSettings::resetShared();
        social::SocialSettings::resetShared();
        social::LinkShortenerConfiguration::resetShared();
        OVLLinkShortenerSettings::resetShared();
    }

    // Text, link and tracking data are set before presentation, because the sheet begins
    // shortening its link without waiting for a tap. The half second lets the presentation settle.
    std::shared_ptr<OVLSharingViewController> present(bool allowDismiss = true, std::string url = kLongURL)
    {
        auto sheet = std::make_shared<OVLSharingViewController>();
        sheet->setTwitterContent("Check out this video I just found in the @OrvandelyteTV App!");
        sheet->setFacebookContent("Check out this video from Orvandelyte Channel.");
        sheet->setEmailSubject("Check out this video from Orvandelyte Channel");
        sheet->setEmailContent("<html>" + url + "</html>");
        sheet->setSharingURL(url);
        sheet->setAllowDismiss(allowDismiss);
        sheet->setTrackingData({{"ov.share.contentType", "Video"}});
        host->presentViewController(sheet, false);
        environment.time.advance(0.5);
        return sheet;
    }
    // Other tracked actions are filtered out. remove_if keeps the order of the rest, so
    // shares()[0] is the earliest share.
    std::vector<sdk::AnalyticsCall> shares() const
    {
        auto calls = analytics.calls("trackAction");
        calls.erase(std::remove_if(calls.begin(), calls.end(), [](const auto& c) { return c.name != "Share Item"; }),
                    calls.end());
        return calls;
    }
    static void tap(ui::Button& button) { button.sendActions(ui::ControlEventTouchUpInside); }

    test::ShellTestEnvironment environment;
    sdk::AnalyticsRecorder analytics;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
};

// A caption of spaces is not empty, so this shows that the fallback to "SHARE" covers blank text
// as well. Dimming is only a look: the Twitter button at kDimmedAlpha still opens its composer.
TEST_F(SharingSheetTest, ABlankCaptionReadsShareAndDimmedButtonsStillShare)
{
    // The accounts are switched off before the sheet is presented, so that its buttons are dimmed
    // from the start. Facebook is left alone and serves as the contrast, with an alpha of 1.
    social::SocialSettings::shared().twitterAccount = false;
    mail::MailSettings::shared().canSendMail = false;
    auto sheet = std::make_shared<OVLSharingViewController>();
    sheet->setShareButtonsText("   ");
    host->presentViewController(sheet, false);
    EXPECT_EQ(sheet->shareButtonsLabel->text(), "SHARE");
    EXPECT_DOUBLE_EQ(sheet->twitterButton->alpha(), OVLSharingViewController::kDimmedAlpha);
    EXPECT_DOUBLE_EQ(sheet->emailButton->alpha(), OVLSharingViewController::kDimmedAlpha);
    EXPECT_DOUBLE_EQ(sheet->facebookButton->alpha(), 1.0);
    // Without a link nothing is shortened and the post carries none.
    EXPECT_FALSE(sheet->determinePostURL());
    tap(*sheet->twitterButton);
    environment.time.advance(0.5);
    auto post = std::dynamic_pointer_cast<social::ComposeViewController>(sheet->presentedViewController());
    ASSERT_TRUE(post);
    EXPECT_TRUE(post->urls().empty());
}

TEST_F(SharingSheetTest, APostCarriesTheLongLinkWhenTheShortenerFailsAndReportsOnlyWhenDone)
{
    auto sheet = present();
    environment.time.advance(0.5);
    // The failure arrives asynchronously, so the log line is awaited within a bound. Checking
    // straight away could run before the shortener has answered.
    ASSERT_TRUE(
        bounded::advanceUntil(environment.time, [&] { return environment.logged("Shortening failed for link"); }));
    // No HTTP response was ever received, hence status code 0.
    EXPECT_TRUE(environment.logged("Shortening failed for link " + std::string(kLongURL) + ": status code: 0"));
    EXPECT_FALSE(sheet->shortenedSharingURL());

    tap(*sheet->twitterButton);
    environment.time.advance(0.5);
    auto tweet = std::dynamic_pointer_cast<social::ComposeViewController>(sheet->presentedViewController());
    ASSERT_TRUE(tweet);
    // There is no shortened link at this point, so the post falls back to the long one and still
    // carries exactly one URL.
    EXPECT_EQ(tweet->urls(), std::vector<std::string>{kLongURL});
    EXPECT_EQ(tweet->initialText(), "Check out this video I just found in the @OrvandelyteTV App!");
    // Cancelling closes only the composer: nothing is tracked and the sheet stays up, which is
    // what allows the Facebook attempt below on the same sheet.
    tweet->cancel();
    environment.time.advance(0.5);
    EXPECT_TRUE(shares().empty());
    EXPECT_EQ(host->presentedViewController(), sheet);

    tap(*sheet->facebookButton);
    environment.time.advance(0.5);
    auto post = std::dynamic_pointer_cast<social::ComposeViewController>(sheet->presentedViewController());
    ASSERT_TRUE(post);
    post->post();
    environment.time.advance(1);
    EXPECT_TRUE(std::filesystem::exists(post->postedFile()));
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(shares()[0].data.at("ov.share.platform").asString(), "Facebook");
    // The content type comes from the tracking data given in present(), and the platform is added
    // by the sheet, so both appear in one call.
    EXPECT_EQ(shares()[0].data.at("ov.share.contentType").asString(), "Video");
    EXPECT_FALSE(host->presentedViewController());
}

// The same completed shares that would close a normal sheet are tracked here, but the sheet
// remains. That is why one sheet can serve Twitter and then mail, with the count going from 1 to
// 2.
TEST_F(SharingSheetTest, WithDismissingOffCompletedSharesAndBackgroundTapsLeaveTheSheetOpen)
{
    auto sheet = present(false);
    // With a scripted result the composer finishes by itself, so the test does not call post().
    // The longer wait of 1.5 seconds covers its opening, its answer and its closing.
    social::SocialSettings::shared().scriptedResult = social::ComposeResult::Done;
    tap(*sheet->twitterButton);
    environment.time.advance(1.5);
    EXPECT_EQ(shares().size(), 1u);
    EXPECT_EQ(host->presentedViewController(), sheet);
    // The tap handler is called directly, so this checks the handler's respect for allowDismiss
    // and not the gesture that leads to it.
    sheet->sharingViewTapped();
    environment.time.advance(0.5);
    EXPECT_EQ(host->presentedViewController(), sheet);
    mail::MailSettings::shared().scriptedResult = mail::MailComposeResult::Sent;
    tap(*sheet->emailButton);
    environment.time.advance(1.5);
    EXPECT_EQ(shares().size(), 2u);
    EXPECT_EQ(host->presentedViewController(), sheet);
    EXPECT_FALSE(sheet->presentedViewController());
}

TEST_F(SharingSheetTest, ACancelledMailLeavesTheSheetOpenAndMailWithoutAnAccountOnlyAlerts)
{
    auto sheet = present();
    mail::MailSettings::shared().scriptedResult = mail::MailComposeResult::Cancelled;
    tap(*sheet->emailButton);
    environment.time.advance(1.5);
    EXPECT_EQ(host->presentedViewController(), sheet);
    EXPECT_FALSE(sheet->presentedViewController());
    EXPECT_TRUE(shares().empty());

    // Mail is switched off after the sheet is already up, so the alert shows that availability is
    // checked at the moment of the tap.
    mail::MailSettings::shared().canSendMail = false;
    tap(*sheet->emailButton);
    environment.time.advance(0.5);
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Email not available"});
    EXPECT_TRUE(shares().empty());
    // Closes the alert so that it is not still visible when the next test asks for alert titles.
    ui::tapAlertButton("Dismiss");
}

// Copying has no composer to confirm it, so the tap itself completes the share: it is tracked at
// once and the sheet closes. The shortener does not answer here, so the copied text is the long
// link.
TEST_F(SharingSheetTest, CopyingTheLinkPutsItOnThePasteboardAndCountsAsAShare)
{
    auto sheet = present();
    tap(*sheet->copyLinkButton);
    environment.time.advance(0.5);
    EXPECT_EQ(ui::Pasteboard::general().string(), std::optional<std::string>(kLongURL));
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(shares()[0].data.at("ov.share.platform").asString(), "Copy Link");
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(SharingSheetTest, TheButtonGroupSitsHigherInLandscape)
{
    auto sheet = std::make_shared<OVLSharingViewController>();
    // Asking for the view loads it, and the constraint read below depends on that. The sheet need
    // not be presented.
    sheet->view();
    struct Case {
        ui::InterfaceOrientation orientation;
        double constant;
    };
    // Landscape and portrait alternate, so the constant has to go 28, 43, 28, 43. A value left
    // over from the previous case would fail.
    for (const Case& c : {Case{ui::InterfaceOrientation::LandscapeLeft, 28}, Case{ui::InterfaceOrientation::Portrait, 43},
                          Case{ui::InterfaceOrientation::LandscapeRight, 28},
                          Case{ui::InterfaceOrientation::PortraitUpsideDown, 43}}) {
        sheet->setInterfaceOrientation(c.orientation);
        EXPECT_EQ(sheet->containerViewCenterYConstraint->constant(), c.constant);
        EXPECT_EQ(sheet->preferredInterfaceOrientationForPresentation(), c.orientation);
    }
}

}  // namespace
}  // namespace ovl
