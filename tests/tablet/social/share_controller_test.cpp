/*
 * Checks what the share controller hands to the mail, Twitter and Facebook sheets, read back from
 * the sent mails and posts. Mails and tweets about a show first ask the link shortener and fall
 * back to the long link if that fails. Facebook posts, the application's own mail and feedback
 * mails leave the shortener out. Values put into HTML mail are escaped, while tweets and feedback
 * are plain text. The fixture plays the shortener, counts its requests and collects the mails and
 * posts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/alert_test_hook.h"
#include "tablet/social/share_controller.h"
#include "tests/tablet/social/share_fixture.h"

namespace OVL::Social {
namespace {

// The & between the two parameters shows where a link is escaped, and where it would be cut short.
constexpr const char* kLongURL = "https://www.orvandelyte.example/shows/harbour-of-bells?season=2&episode=4";
constexpr const char* kShortURL = "https://ovl.to/hb24";

class ShareControllerTest : public ::testing::Test, public test::ShareFixture {
protected:
    // Reads a missing body as empty text, so a comparison fails with a readable difference.
    std::string body(const foundation::Value& mail) { return mail["body"].getString() ? mail["body"].asString() : ""; }
    // Built on each call, so it follows the shared texts as they are at that moment.
    std::string defaultBody() const { return defaultMailBody(ShareTexts::shared()); }
};

TEST_F(ShareControllerTest, TheDefaultBodyEndsEveryShareMailWithTheStoreAnchorAndTheChannelsParagraphs)
{
    // Fixed texts take the place of the current ones, so the whole body can be written out below.
    ShareTexts::shared().storePageURL = "https://apps.orvandelyte.example/app/id1023456789";
    ShareTexts::shared().description = "Stories behind the finds. Full episodes and the schedule.";
    ShareTexts::shared().motto = "Orvandelyte Channel: every object has a story.";
    EXPECT_EQ(defaultMailBody(ShareTexts::shared()),
              "<br/><br/><p><a href='https://apps.orvandelyte.example/app/id1023456789'>Check out Orvandelyte Channel "
              "App</a> in the iTunes App Store.</p><p>Stories behind the finds. Full episodes and the schedule.</p>"
              "<p>Orvandelyte Channel: every object has a story.</p>");
    // Texts that hold markup or quotes stay text.
    ShareTexts::shared().storePageURL = "https://x.example/a?b=1&c='2'";
    // The motto stands between tags and the address inside a quoted attribute, so the two cover
    // both places where markup could slip in.
    ShareTexts::shared().motto = "Finds <b>& stories";
    const std::string escaped = defaultMailBody(ShareTexts::shared());
    // The attribute is held in single quotes, so a bare quote in the address would end it early: '
    // becomes &apos; and & becomes &amp;.
    EXPECT_NE(escaped.find("href='https://x.example/a?b=1&amp;c=&apos;2&apos;'"), std::string::npos) << escaped;
    EXPECT_NE(escaped.find("<p>Finds &lt;b&gt;&amp; stories</p>"), std::string::npos) << escaped;
}

struct LinkCase {
    const char* name;
    // Short answers with the short link, Refused answers with an error, and for NoService nothing
    // is set up to answer.
    enum { Short, Refused, NoService } service;
    const char* link;  // the link the mail and the tweet carry
    // Part of the line expected in the log, or empty where the log is not checked.
    const char* logged;
};

class ShareLinkTest : public ShareControllerTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override
    {
        if (GetParam().service == LinkCase::Short) serveShortLink(kShortURL);
        if (GetParam().service == LinkCase::Refused) refuseKey();
    }
};

TEST_P(ShareLinkTest, AShareMailHoldsTheCallersHtmlTheAnchorOnTheLinkAndTheDefaultBody)
{
    ShareController controller;
    controller.shareByEmail("Harbour of Bells on Orvandelyte Channel", "<p>Watch <i>Harbour of Bells</i>.</p>", kLongURL);
    const auto mail = readMail();
    EXPECT_TRUE(mail["defects"].asArray().empty());
    EXPECT_EQ(mail["subject"].asString(), "Harbour of Bells on Orvandelyte Channel");
    const std::string link = GetParam().link;
    // In HTML the & of the long link is written as &amp;. The short link has nothing to escape and
    // stays as it is.
    const std::string anchorLink = link == kLongURL ? std::string("https://www.orvandelyte.example/shows/harbour-of-bells?season=2&amp;episode=4") : link;
    // The order is the caller's HTML unchanged, a blank, the anchor with the link as both target
    // and text, a blank and the default body.
    EXPECT_EQ(body(mail), "<p>Watch <i>Harbour of Bells</i>.</p> <a href='" + anchorLink + "'>" + anchorLink + "</a> " +
                              defaultBody());
    if (*GetParam().logged) {
        EXPECT_TRUE(environment.logged(GetParam().logged));
    }
}

TEST_P(ShareLinkTest, ATweetIsTheMessageABlankAndTheLink)
{
    ShareController controller;
    controller.shareOnTwitter("I'm exploring the Orvandelyte Channel app with @OrvandelyteTV", kLongURL);
    const auto post = readPost();
    EXPECT_EQ(post["service"].asString(), "Twitter");
    // A tweet is plain text, so here the long link keeps its bare &.
    EXPECT_EQ(post["text"].asString(),
              std::string("I'm exploring the Orvandelyte Channel app with @OrvandelyteTV ") + GetParam().link);
    // The link is already in the text; attaching it as well would show it twice.
    EXPECT_TRUE(post["urls"].asArray().empty());
}

// Both failures still share, with the long link in place of the short one. A refused key is logged
// with the status the service gave, and a service that cannot be reached with status 0 and an
// empty status text.
INSTANTIATE_TEST_SUITE_P(
    Shortening, ShareLinkTest,
    ::testing::Values(LinkCase{"Shortened", LinkCase::Short, kShortURL, ""},
                      LinkCase{"KeyRefused", LinkCase::Refused, kLongURL,
                               "Shortening failed for link https://www.orvandelyte.example/shows/harbour-of-bells"
                               "?season=2&episode=4: status code: 500, status text: INVALID_APIKEY"},
                      LinkCase{"NoService", LinkCase::NoService, kLongURL, ": status code: 0, status text: "}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ShareControllerTest, TheShortenerGetsTheWholeLongLinkAndTheAccountOfThePackage)
{
    serveShortLink(kShortURL);
    ShareController controller;
    controller.shareOnTwitter("Watch this", kLongURL);
    // Reading the post makes sure the tweet is complete, and with it the request to the shortener,
    // before the counters are checked.
    readPost();
    EXPECT_EQ(requests, 1);
    // The link travels as a parameter of another address. Sent without encoding, it would end at
    // its own & and lose the episode.
    EXPECT_EQ(lastLongURL, kLongURL);
    EXPECT_EQ(social::LinkShortenerConfiguration::shared().apiKey, "R_0123456789abcdef0123456789abcdef");
    EXPECT_EQ(social::LinkShortenerConfiguration::shared().login, "orvandelyte");
}

TEST_F(ShareControllerTest, AShortLinkWithQuotesAndMarkupCannotBreakOutOfTheAnchor)
{
    // The quote would close the attribute and the > the tag, if the service's answer went into the
    // mail as it came.
    serveShortLink("https://ovl.to/x'><script>alert(1)</script>");
    ShareController controller;
    controller.shareByEmail("A find", "<p>A find.</p>", kLongURL);
    const std::string text = body(readMail());
    EXPECT_EQ(text.find("<script>"), std::string::npos) << text;
    // The same characters are still there as text, so the link is escaped and not cut.
    EXPECT_NE(text.find("<a href='https://ovl.to/x&apos;&gt;&lt;script&gt;alert(1)&lt;/script&gt;'>"), std::string::npos)
        << text;
}

TEST_F(ShareControllerTest, TheApplicationsMailIsTheDefaultBodyAloneAndNeverAsksTheShortener)
{
    // The shortener is ready to answer, so the count of 0 below means it was not asked.
    serveShortLink(kShortURL);
    ShareController controller;
    controller.shareAppByEmail("Check out Orvandelyte Channel App in the iTunes App Store");
    const auto mail = readMail();
    EXPECT_EQ(mail["subject"].asString(), "Check out Orvandelyte Channel App in the iTunes App Store");
    EXPECT_EQ(body(mail), defaultBody());
    EXPECT_EQ(requests, 0);
}

TEST_F(ShareControllerTest, AFeedbackMailIsPlainTextToExactlyOneRecipientWithoutTheDefaultBody)
{
    ShareController controller;
    // The angle brackets would be escaped in an HTML mail; here they must arrive unchanged.
    const std::string footer = "\n\n< Version: 3.1 (310), Hardware: x86_64 , iPhone OS: 6.8, APN Token: (null)>";
    controller.sendEmailTo("feedback@orvandelyte.example", "Orvandelyte Channel App: Bug Report", footer);
    const auto mail = readMail();
    ASSERT_EQ(mail["to"].asArray().size(), 1u);
    // A recipient is read as a pair, with the address in second place.
    EXPECT_EQ(mail["to"][0][1].asString(), "feedback@orvandelyte.example");
    EXPECT_EQ(body(mail), footer);
    // The content type is looked up in the stored message itself, below the level of the parsed
    // fields.
    std::ifstream raw(mails()[0]);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Content-Type: text/plain"), std::string::npos);
    EXPECT_EQ(body(mail).find("iTunes App Store"), std::string::npos);
}

TEST_F(ShareControllerTest, AFacebookPostCarriesTheMessageAndTheLongLinkUnshortened)
{
    serveShortLink(kShortURL);
    ShareController controller;
    controller.shareOnFacebook("Orvandelyte Channel App", kLongURL);
    const auto post = readPost();
    EXPECT_EQ(post["service"].asString(), "Facebook");
    EXPECT_EQ(post["text"].asString(), "Orvandelyte Channel App");
    // Unlike in a tweet, the link is attached beside the text, whole and without escaping.
    ASSERT_EQ(post["urls"].asArray().size(), 1u);
    EXPECT_EQ(post["urls"][0].asString(), kLongURL);
    EXPECT_EQ(requests, 0);
    // The result is logged once the sheet is done, which may be after the post can be read.
    EXPECT_TRUE(waitFor([&] { return environment.logged("Facebook Result: Sent"); }));
}

TEST_F(ShareControllerTest, WithoutAMailAccountEveryMailFlowShowsTheSameAlertAndNoComposer)
{
    mail::MailSettings::shared().canSendMail = false;
    serveShortLink(kShortURL);
    ShareController controller;
    // The three ways to a mail: the application's, one about a show and feedback. The second also
    // goes through the shortener, so its alert may take longer to come.
    const std::vector<std::function<void()>> flows{
        [&] { controller.shareAppByEmail("Check out Orvandelyte Channel App in the iTunes App Store"); },
        [&] { controller.shareByEmail("A find", "<p>A find.</p>", kLongURL); },
        [&] { controller.sendEmailTo("feedback@orvandelyte.example", "Orvandelyte Channel App: Feedback", "\n\n<>"); },
    };
    for (std::size_t i = 0; i < flows.size(); ++i) {
        flows[i]();
        ASSERT_TRUE(waitFor([] { return !ui::visibleAlertTitles().empty(); })) << "flow " << i;
        EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"No Mail Accounts"}) << "flow " << i;
        EXPECT_FALSE(controller.mail->presentedViewController()) << "flow " << i;
        EXPECT_TRUE(ui::tapAlertButton("OK"));
        // Lets the answered alert go away, or the next flow would find its title and pass without
        // an alert of its own.
        environment.time.advance(0.5);
    }
    EXPECT_TRUE(mails().empty());
}

TEST_F(ShareControllerTest, TheChannelsAreChildrenOfTheRootAndASecondSheetWhileOneShowsIsDropped)
{
    // Without a scripted result the composer stays open until the test cancels it, which leaves
    // time for a second request.
    mail::MailSettings::shared().scriptedResult.reset();
    ShareController controller;
    for (const auto& child : {std::static_pointer_cast<ui::ViewController>(controller.facebook),
                              std::static_pointer_cast<ui::ViewController>(controller.twitter),
                              std::static_pointer_cast<ui::ViewController>(controller.mail)})
        EXPECT_EQ(child->parentViewController(), root);
    controller.shareAppByEmail("First");
    environment.time.advance(0.5);
    auto first = std::dynamic_pointer_cast<mail::MailComposeViewController>(controller.mail->presentedViewController());
    ASSERT_TRUE(first);
    controller.shareAppByEmail("Second");
    environment.time.advance(0.5);
    // The same object as before, so the second request neither replaced the sheet nor waits behind
    // it.
    EXPECT_EQ(controller.mail->presentedViewController(), first);
    first->cancel();
    EXPECT_TRUE(waitFor([&] { return !controller.mail->presentedViewController(); }));
    // The first was cancelled and the second dropped, so neither was sent.
    EXPECT_TRUE(mails().empty());
}

TEST_F(ShareControllerTest, TheInstanceIsOneObjectAndOpensTheKeptLoginOnce)
{
    // The token has to be stored before the first call of instance(), which opens the kept login.
    ASSERT_TRUE(foundation::Keychain::shared().setPassword("social.login", "token", "kept-token"));
    ShareController& first = ShareController::instance();
    EXPECT_TRUE(social::LoginSession::active().isOpen());
    // Closed by hand, so a second opening by the next call would show.
    social::LoginSession::active().close();
    EXPECT_EQ(&ShareController::instance(), &first);
    EXPECT_FALSE(social::LoginSession::active().isOpen());
}

TEST(ShareOptionNames, AreTheLowerCaseNamesOfTheThreeIds)
{
    // The ids are the ones the share entries carry, and the names are what analytics reports with
    // a capital letter.
    EXPECT_EQ(shareOptionNames(), (std::map<int, std::string>{{0, "facebook"}, {1, "twitter"}, {2, "email"}}));
}

}  // namespace
}  // namespace OVL::Social
