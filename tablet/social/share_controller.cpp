/*
 * Fronts the Facebook, Twitter and mail channels with one call per action. Construction configures
 * the shortener and hangs each channel under the root view controller; after that, every operation
 * copies its arguments into a channel's fields and starts that channel's flow. The fields persist
 * between calls, so each operation must set all that its flow reads.
 */
#include "tablet/social/share_controller.h"

#include "platform/foundation/log.h"
#include "platform/social/login_session.h"
#include "tablet/social/link_shortening.h"

namespace OVL::Social {

ShareController& ShareController::instance()
{
    static ShareController* controller = new ShareController();
    return *controller;
}

// The comma expression writes the log line before the first channel is built, as facebook is the
// first member to be initialised.
ShareController::ShareController()
    : facebook((foundation::log("ShareController()"), std::make_shared<OVLFacebookViewController>())),
      twitter(std::make_shared<OVLTwitterViewController>()), mail(std::make_shared<OVLMailViewController>())
{
    foundation::log("Configuring the link shortener");
    configureLinkShortener();
    // Attaching has no effect while there is no key window; presentSheet attaches again before
    // each sheet, so an early construction does no harm.
    facebook->attachToRoot();
    auto& session = social::LoginSession::active();
    // Only a session still in the Created state is opened, and the empty handler discards the
    // outcome.
    if (session.state() == social::SessionState::Created)
        session.open(false, [](social::LoginSession&, social::SessionState, const auto&) {});
    twitter->attachToRoot();
    mail->attachToRoot();
}

ShareController::~ShareController() = default;

// Sets the subject alone, because sendEmail takes its text from defaultBody and ignores any body
// or url left by an earlier share.
void ShareController::shareAppByEmail(std::string subject)
{
    mail->subject = std::move(subject);
    mail->sendEmail();
}

void ShareController::shareByEmail(std::string subject, std::string htmlBody, std::string url)
{
    mail->subject = std::move(subject);
    mail->body = std::move(htmlBody);
    mail->url = std::move(url);
    mail->sendEmailWithUrl();
}

void ShareController::shareOnFacebook(std::string message, std::string url)
{
    facebook->message = std::move(message);
    facebook->url = std::move(url);
    facebook->postToFacebook();
}

void ShareController::shareOnTwitter(std::string message, std::string url)
{
    twitter->message = std::move(message);
    twitter->url = std::move(url);
    twitter->postToTwitter();
}

void ShareController::sendEmailTo(std::string recipient, std::string subject, std::string body)
{
    mail->to = std::move(recipient);
    mail->subject = std::move(subject);
    mail->body = std::move(body);
    mail->sendEmailTo();
}

}  // namespace OVL::Social
