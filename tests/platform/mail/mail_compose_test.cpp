/*
 * Presents a mail composer from a root screen, ends it by sending or by a scripted result, and
 * checks the reported result and the files left in the outbox. The composer reports through its
 * delegate, which records the result and dismisses it. A sent mail gives two files, the MIME
 * message and a JSON envelope with the sender and all recipients. Failed and cancelled mails must
 * leave nothing behind. The last test renders a message directly, without a composer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/base64.h"
#include "platform/foundation/json.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/ui/window.h"

namespace {

// Opened in binary so that the CRLF line ends the tests look for arrive unchanged. A file that
// cannot be opened gives an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A root screen in a window that presents composers; the outbox is a
// fresh temporary folder.
struct ComposeFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    std::filesystem::path outbox = std::filesystem::temp_directory_path() /
                                   ("ovl-outbox-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::vector<mail::MailComposeResult> results;
    std::optional<foundation::Error> lastError;

    ComposeFixture()
    {
        // Leftovers are removed but the folder is not created, so a test can take its absence as
        // proof that nothing was written.
        std::filesystem::remove_all(outbox);
        mail::MailSettings::resetShared();
        mail::MailSettings::shared().outboxDirectory = outbox.string();
        window->setRootViewController(root);
    }
    ~ComposeFixture() override
    {
        mail::MailSettings::resetShared();
        std::filesystem::remove_all(outbox);
    }

    std::shared_ptr<mail::MailComposeViewController> composer()
    {
        auto c = std::make_shared<mail::MailComposeViewController>();
        // The callback captures the fixture, so a composer must not report after the fixture is
        // gone. Dismissing is the delegate's task, and the check that the root presents nothing
        // after a send depends on it.
        c->mailComposeDelegate = [this](mail::MailComposeViewController& sender, mail::MailComposeResult r,
                                        const std::optional<foundation::Error>& e) {
            results.push_back(r);
            lastError = e;
            sender.dismissViewController(true);
        };
        return c;
    }
};

TEST_F(ComposeFixture, ASentMailIsWrittenToTheOutboxAsAMimeMessage)
{
    auto c = composer();
    c->setToRecipients({"viewer@example.org", "friend@example.org"});
    c->setBccRecipients({"Hidden Friend <hidden@example.org>"});
    c->setSubject("Watch “Night Skies”");
    c->setMessageBody("<p>Have a look</p>", true);
    c->addAttachmentData({1, 2, 3, 250}, "image/jpeg", "poster.jpg");
    root->presentViewController(c, true);
    // The presentation is animated, so time has to pass before the composer is sent. The advance
    // after the send does the same for the dismissal.
    time.advance(1);
    c->send();
    time.advance(1);
    ASSERT_EQ(results, (std::vector<mail::MailComposeResult>{mail::MailComposeResult::Sent}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    const std::string text = readFile(c->sentFile());
    EXPECT_EQ(std::filesystem::path(c->sentFile()).parent_path(), outbox);
    EXPECT_NE(text.find("To: viewer@example.org, friend@example.org\r\n"), std::string::npos);
    EXPECT_NE(text.find("From: Orvandelyte Viewer <viewer@localhost>\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nMessage-ID: <"), std::string::npos);
    // The curly quotes are outside ASCII, so the subject has to travel as a base64 encoded word.
    EXPECT_NE(text.find("Subject: =?UTF-8?B?" + foundation::base64Encode("Watch “Night Skies”") + "?=\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Content-Type: multipart/mixed; boundary="), std::string::npos);
    EXPECT_NE(text.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
    EXPECT_NE(text.find(foundation::base64Encode("<p>Have a look</p>")), std::string::npos);
    EXPECT_NE(text.find("Content-Disposition: attachment; filename=\"poster.jpg\""), std::string::npos);
    // Neither the header name nor the address of the hidden recipient may appear in the message.
    // That recipient is found in the envelope alone.
    EXPECT_EQ(text.find("Bcc"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    // The envelope lies beside the message under the same name, with the last four characters
    // replaced by the longer ending.
    const std::string envelopeFile = c->sentFile().substr(0, c->sentFile().size() - 4) + ".envelope.json";
    auto envelope = foundation::parseJson(readFile(envelopeFile));
    ASSERT_TRUE(envelope);
    EXPECT_EQ((*envelope.value)["from"], foundation::Value("viewer@localhost"));
    EXPECT_EQ((*envelope.value)["recipients"],
              foundation::Value::array({"viewer@example.org", "friend@example.org", "hidden@example.org"}));
    // These are the attachment's four bytes, 250 being 0xfa, which encode to "AQID+g==".
    EXPECT_NE(text.find(foundation::base64Encode(std::string("\x01\x02\x03\xfa"))), std::string::npos);
}

TEST_F(ComposeFixture, AScriptedResultEndsTheComposerOnceItHasAppearedAndCancelWritesNothing)
{
    mail::MailSettings::shared().scriptedResult = mail::MailComposeResult::Cancelled;
    auto c = composer();
    c->setSubject("Feedback");
    // Presented without animation, the composer appears within this call, so the scripted result
    // is already recorded on the next line although no time has passed.
    root->presentViewController(c, false);
    EXPECT_EQ(results, (std::vector<mail::MailComposeResult>{mail::MailComposeResult::Cancelled}));
    EXPECT_FALSE(std::filesystem::exists(outbox));
    mail::MailSettings::shared().canSendMail = false;
    EXPECT_FALSE(mail::MailComposeViewController::canSendMail());
}

TEST_F(ComposeFixture, AnAddressMailCannotCarryFailsWithTheReasonAndWritesNothing)
{
    auto c = composer();
    // The display name could be encoded, but the letter before the @ cannot, so the whole mail is
    // refused when it is sent.
    c->setToRecipients({"Zoë <zoë@example.org>"});
    c->setSubject("Report");
    root->presentViewController(c, false);
    c->send();
    ASSERT_EQ(results, (std::vector<mail::MailComposeResult>{mail::MailComposeResult::Failed}));
    ASSERT_TRUE(lastError.has_value());
    EXPECT_NE(lastError->localizedDescription().find("zoë@example.org has letters outside ASCII"), std::string::npos)
        << lastError->localizedDescription();
    EXPECT_TRUE(c->sentFile().empty());
    // An empty folder is accepted as well, so the test does not depend on whether the outbox is
    // created before the addresses are checked.
    EXPECT_TRUE(!std::filesystem::exists(outbox) || std::filesystem::is_empty(outbox));
}

TEST_F(ComposeFixture, AnOutboxThatCannotBeWrittenFailsWithTheError)
{
    std::filesystem::create_directories(outbox.parent_path());
    // A plain file takes the outbox's path, so no folder can be made there and no message can be
    // written in it.
    std::ofstream(outbox.string()) << "a file where the folder should be";
    auto c = composer();
    c->setSubject("Report");
    root->presentViewController(c, false);
    c->send();
    ASSERT_EQ(results, (std::vector<mail::MailComposeResult>{mail::MailComposeResult::Failed}));
    EXPECT_TRUE(lastError.has_value());
    EXPECT_TRUE(c->sentFile().empty());
    std::filesystem::remove(outbox);
}

TEST(MimeMessageTest, LineBreaksInHeaderValuesCannotAddHeaders)
{
    mail::MimeMessage message;
    // The injected text may survive inside the To value. What must not happen is that it begins a
    // line of its own, where a reader would take it for a header.
    message.to = {"viewer@example.org\r\nBcc: everyone@example.org"};
    message.subject = "Hello\nX-Injected: yes";
    message.body = "plain";
    const std::string text = message.render(0, "id@example.org", "b");
    EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(text.find("\nX-Injected"), std::string::npos);
    // The line feed in the subject becomes one space, which keeps both halves on one header line.
    EXPECT_NE(text.find("Subject: Hello X-Injected: yes\r\n"), std::string::npos);
    EXPECT_NE(text.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos);
    // Without attachments the body is the message's single part and needs no multipart wrapper.
    EXPECT_EQ(text.find("multipart"), std::string::npos);
}

}  // namespace
