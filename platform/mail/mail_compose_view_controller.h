#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/mail/mime_message.h"
#include "platform/ui/view_controller.h"

namespace mail {

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

// Where composed mails go and what a test wants to happen. `canSendMail` is
// the device's mail account setting (true by default) and `fromAddress` its
// sender; a sent mail is written to the outbox folder as "<n>-<time>.eml"
// with its envelope (sender and every recipient, Bcc included) beside it as
// "<n>-<time>.envelope.json"; a scripted result finishes a composer as soon
// as it has appeared.
struct MailSettings {
    bool canSendMail = true;
    std::string fromAddress = "Orvandelyte Viewer <viewer@localhost>";
    std::string outboxDirectory;  // empty: "Outbox" in the application-support directory
    std::optional<MailComposeResult> scriptedResult;

    static MailSettings& shared();
    static void resetShared();
    std::string outbox() const;
};

// The mail composer: recipients, subject, a plain or HTML body and
// attachments. Its Send and Cancel buttons (or the scripted result) end it:
// Sent writes the MIME message into the outbox (Failed with the error when
// that fails), and the delegate hears the result. The presenter dismisses it.
class MailComposeViewController : public ui::ViewController {
public:
    using Delegate =
        std::function<void(MailComposeViewController&, MailComposeResult, const std::optional<foundation::Error>&)>;

    static bool canSendMail() { return MailSettings::shared().canSendMail; }

    void setToRecipients(std::vector<std::string> recipients) { message_.to = std::move(recipients); }
    void setCcRecipients(std::vector<std::string> recipients) { message_.cc = std::move(recipients); }
    void setBccRecipients(std::vector<std::string> recipients) { message_.bcc = std::move(recipients); }
    void setSubject(std::string subject);
    void setMessageBody(std::string body, bool isHTML);
    void addAttachmentData(foundation::Data data, std::string mimeType, std::string fileName);
    const MimeMessage& message() const { return message_; }

    Delegate mailComposeDelegate;

    // The composer's own buttons.
    void send() { finish(MailComposeResult::Sent); }
    void cancel() { finish(MailComposeResult::Cancelled); }
    // The file the sent message was written to.
    const std::string& sentFile() const { return sentFile_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void finish(MailComposeResult result);

    MimeMessage message_;
    std::string sentFile_;
    bool finished_ = false;
};

}  // namespace mail
