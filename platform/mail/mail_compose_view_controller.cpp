/*
 * Keeps the composed message in message_, shows its recipients and subject above a Send and a
 * Cancel button, and reports one outcome to the delegate. Both buttons and the scripted result
 * lead to finish(), which acts once per composer. For Sent it takes the sender from the shared
 * settings, checks the addresses, then writes the envelope and the rendered message to the outbox.
 * The To and Subject labels are built from message_ in loadView(), so recipients and subject
 * belong in place before the view loads.
 */
#include "platform/mail/mail_compose_view_controller.h"

#include <atomic>
#include <filesystem>
#include <random>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/date.h"
#include "platform/foundation/json.h"
#include "platform/foundation/standard_directories.h"
#include "platform/mail/header_encoding.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace mail {

namespace {

// The holder is a pointer so that resetShared() can drop the settings and the next shared() starts
// again from the defaults. A reference obtained from shared() must not be kept across a reset.
std::unique_ptr<MailSettings>& settings()
{
    static std::unique_ptr<MailSettings> instance;
    return instance;
}

// Numbers the sends of this process from 1, for file names and boundaries. A send that fails uses
// up its number too.
std::atomic<unsigned> sentCount{0};

}  // namespace

MailSettings& MailSettings::shared()
{
    if (!settings()) settings() = std::make_unique<MailSettings>();
    return *settings();
}

void MailSettings::resetShared() { settings().reset(); }

std::string MailSettings::outbox() const
{
    if (!outboxDirectory.empty()) return outboxDirectory;
    return (std::filesystem::path(foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationSupport)) /
            "Outbox")
        .string();
}

void MailComposeViewController::setSubject(std::string subject)
{
    message_.subject = std::move(subject);
    // Before the view is loaded the subject is only stored; loadView() sets the title from it
    // later.
    if (isViewLoaded()) setTitle(message_.subject);
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML)
{
    message_.body = std::move(body);
    message_.bodyIsHTML = isHTML;
}

void MailComposeViewController::addAttachmentData(foundation::Data data, std::string mimeType, std::string fileName)
{
    message_.attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
}

void MailComposeViewController::loadView()
{
    auto view = ui::View::make(ui::Screen::main().bounds());
    view->setBackgroundColor(ui::Color::whiteColor());
    auto to = ui::View::make<ui::Label>(ui::Rect::make(15, 70, view->bounds().width() - 30, 30));
    std::string recipients;
    for (const auto& r : message_.to) recipients += (recipients.empty() ? "" : ", ") + r;
    to->setText("To: " + recipients);
    view->addSubview(to);
    auto subject = ui::View::make<ui::Label>(ui::Rect::make(15, 100, view->bounds().width() - 30, 30));
    subject->setText("Subject: " + message_.subject);
    view->addSubview(subject);
    auto cancelButton = ui::View::make<ui::Button>(ui::Rect::make(10, 25, 80, 30), ui::ButtonType::System);
    cancelButton->setTitle("Cancel");
    cancelButton->addTarget([this](ui::Control&) { cancel(); }, ui::ControlEventTouchUpInside);
    view->addSubview(cancelButton);
    auto sendButton = ui::View::make<ui::Button>(ui::Rect::make(view->bounds().width() - 90, 25, 80, 30),
                                                 ui::ButtonType::System);
    sendButton->setTitle("Send");
    sendButton->addTarget([this](ui::Control&) { send(); }, ui::ControlEventTouchUpInside);
    view->addSubview(sendButton);
    setView(view);
    setTitle(message_.subject);
}

void MailComposeViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (auto scripted = MailSettings::shared().scriptedResult) finish(*scripted);
}

namespace {

// "<random>.<milliseconds>@<the sender's domain>", unique per message.
std::string newMessageID(const std::string& from, double now)
{
    // The sender may carry a display name, so it is reduced to its bare address first: "Viewer
    // <viewer@localhost>" yields the domain "localhost".
    const std::string address = addressOf(from);
    const auto at = address.rfind('@');
    std::string domain = at == std::string::npos ? "" : address.substr(at + 1);
    // addressOf() puts a domain that is not a dot-atom in quotes, and one that IDNA refuses comes
    // back as an empty quoted string; neither can stand in a message ID.
    if (domain.empty() || domain.front() == '"') domain = "localhost";
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string unique;
    for (int i = 0; i < 16; ++i) unique += "0123456789abcdef"[digit(source)];
    return unique + "." + std::to_string(static_cast<long long>(now * 1000)) + "@" + domain;
}

}  // namespace

void MailComposeViewController::finish(MailComposeResult result)
{
    // Set before any work, so a second tap or another appearance neither writes a second mail nor
    // calls the delegate again. A failed send also ends the composer.
    if (finished_) return;
    finished_ = true;
    std::optional<foundation::Error> error;
    if (result == MailComposeResult::Sent) {
        const std::string folder = MailSettings::shared().outbox();
        std::error_code ec;
        // The error code keeps this from throwing and is not examined; a folder that could not be
        // made is left to the writes below to report.
        std::filesystem::create_directories(folder, ec);
        const double now = foundation::Date::now().timeIntervalSince1970();
        const unsigned number = ++sentCount;
        // The third send at 1700000000.5 seconds gets the stem "3-1700000000500".
        const std::string stem = (std::filesystem::path(folder) /
                                  (std::to_string(number) + "-" + std::to_string(static_cast<long long>(now * 1000))))
                                     .string();
        // Has to precede the address check, the envelope, the message ID and render(), which all
        // read message_.from.
        message_.from = MailSettings::shared().fromAddress;
        // Part contents are base64, which has no hyphen, so no line of them can be taken for this
        // boundary.
        const std::string boundary = "ovl-mail-" + std::to_string(number);
        foundation::Error writeError;
        const auto problem = message_.addressProblem();
        if (problem) writeError = foundation::Error::withDescription("mail", 1, "Cannot send: " + *problem + ".");
        // The chain stops at the first failure: an address problem writes nothing, and the .eml is
        // written only once its envelope is in place.
        const bool written =
            !problem &&
            foundation::writeFileAtomically(stem + ".envelope.json", foundation::writeJson(message_.envelope(), true),
                                            &writeError) &&
            foundation::writeFileAtomically(stem + ".eml", message_.render(now, newMessageID(message_.from, now), boundary),
                                            &writeError);
        if (written) {
            sentFile_ = stem + ".eml";
        } else {
            // The envelope may have been written before the .eml failed, and must not stay behind
            // alone. If it was never written, the removal does nothing.
            std::filesystem::remove(stem + ".envelope.json", ec);
            result = MailComposeResult::Failed;
            error = writeError;
        }
    }
    // The delegate may release the last outside reference to this controller; this one keeps it
    // alive until the call returns.
    auto keep = shared_from_this();
    if (mailComposeDelegate) mailComposeDelegate(*this, result, error);
}

}  // namespace mail
