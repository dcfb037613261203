#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/social/link_shortener.h"
#include "tablet/social/sheet_host.h"

// The mail channel of the share controller: the application's
// recommendation (the default body alone), a share mail with a shortened
// link (the caller's HTML, the anchor on the link, the default body) and a
// plain-text feedback mail to one recipient. Without a mail account every
// flow shows the "No Mail Accounts" alert instead of a composer. The
// composer's result is logged only; the controller dismisses it.
class OVLMailViewController : public OVL::Social::SheetHost {
public:
    OVLMailViewController();

    std::string to;
    std::string subject;
    std::string body;
    std::string defaultBody;
    std::string url;

    void sendEmail();
    void sendEmailWithUrl();
    void sendEmailTo();
    void showAlert();

private:
    void sendEmailAfterShorteningURL(const std::string& link);
    // A composer with the mail controller as its delegate, the subject and the body.
    std::shared_ptr<mail::MailComposeViewController> makeComposer(const std::string& text, bool isHTML);
    void mailComposeFinished(const std::optional<foundation::Error>& error);

    std::unique_ptr<social::LinkShortener> shortener_;
};
