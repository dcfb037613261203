/*
 * Composes the three kinds of mail and presents them through the sheet host. Two flows open a
 * composer directly; the one with a link first goes through the shortener and resumes in
 * sendEmailAfterShorteningURL. All of them read the public fields, so a caller fills those before
 * starting a flow.
 */
#include "tablet/social/mail_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/ui/alert_view.h"
#include "tablet/social/link_shortening.h"
#include "tablet/social/share_texts.h"

OVLMailViewController::OVLMailViewController()
    : defaultBody(OVL::Social::defaultMailBody(OVL::Social::ShareTexts::shared()))
{
    shortener_ = OVL::Social::makeLinkShortener([this](const std::string& link) { sendEmailAfterShorteningURL(link); });
}

void OVLMailViewController::sendEmail()
{
    if (!mail::MailComposeViewController::canSendMail()) return showAlert();
    presentSheet(makeComposer(defaultBody, true));
}

void OVLMailViewController::sendEmailWithUrl()
{
    OVL::Social::configureLinkShortener();
    // The flow continues in the callback set up by the constructor, and subject and body are read
    // only then.
    shortener_->shortenURL(url);
}

void OVLMailViewController::sendEmailAfterShorteningURL(const std::string& link)
{
    // The result is stored back into body, so the anchor becomes part of it; shareByEmail assigns
    // a fresh body before each share. A body "Hi" ends up as "Hi", the anchor, a blank and the
    // default body.
    body = OVL::Social::bodyWithLink(body, link);
    if (!mail::MailComposeViewController::canSendMail()) return showAlert();
    presentSheet(makeComposer(body + " " + defaultBody, true));
}

void OVLMailViewController::sendEmailTo()
{
    if (!mail::MailComposeViewController::canSendMail()) return showAlert();
    // Passing false sends the body as plain text, and the default HTML block is left out.
    auto composer = makeComposer(body, false);
    composer->setToRecipients({to});
    presentSheet(composer);
}

std::shared_ptr<mail::MailComposeViewController> OVLMailViewController::makeComposer(const std::string& text, bool isHTML)
{
    auto composer = std::make_shared<mail::MailComposeViewController>();
    composer->setSubject(subject);
    composer->setMessageBody(text, isHTML);
    // The composer's delegate holds only a weak reference, so an open composer does not keep this
    // controller alive, and a late result is ignored once it is gone.
    std::weak_ptr<OVLMailViewController> weak = weakSelf(this);
    composer->mailComposeDelegate = [weak](mail::MailComposeViewController&, mail::MailComposeResult,
                                           const std::optional<foundation::Error>& error) {
        if (auto self = weak.lock()) self->mailComposeFinished(error);
    };
    return composer;
}

void OVLMailViewController::mailComposeFinished(const std::optional<foundation::Error>& error)
{
    if (error) foundation::log(error->localizedDescription());
    // Runs with or without an error, since the composer has to be closed in either case.
    dismissViewController(true);
}

void OVLMailViewController::showAlert()
{
    auto alert = std::make_shared<ui::AlertView>("No Mail Accounts", "Please set up a Mail account in order to send email.");
    alert->addButtonWithTitle("OK");
    alert->show();
}
