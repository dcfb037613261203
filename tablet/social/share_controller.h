#pragma once

#include <memory>
#include <string>

#include "tablet/social/facebook_view_controller.h"
#include "tablet/social/mail_view_controller.h"
#include "tablet/social/share_options.h"
#include "tablet/social/twitter_view_controller.h"

namespace OVL::Social {

// The one object every share and mail action of the tablet goes through.
// Callers build the texts (UTF-8; the HTML body already escaped) and the
// public link; the controller shortens links, composes the mail bodies and
// presents the platform's sheets over the window. Main thread only.
//
// Each operation sets what its flow reads on the channel's controller and
// starts the flow; results are logged, never returned.
class ShareController {
public:
    // The process-wide controller, made on first use and never destroyed.
    static ShareController& instance();

    // Builds the three channels; opens the social network's login from a
    // token kept on the device when the session is not open yet.
    ShareController();
    virtual ~ShareController();
    ShareController(const ShareController&) = delete;
    ShareController& operator=(const ShareController&) = delete;

    // An HTML mail whose body is the default body alone; nothing is shortened.
    void shareAppByEmail(std::string subject);
    // An HTML mail: the body, the anchor on the shortened link (the long
    // one when shortening fails), the default body.
    void shareByEmail(std::string subject, std::string htmlBody, std::string url);
    // A post of the message with the link, unshortened.
    void shareOnFacebook(std::string message, std::string url);
    // A tweet: the message, a blank and the shortened (or long) link.
    void shareOnTwitter(std::string message, std::string url);
    // A plain-text mail to the one recipient.
    void sendEmailTo(std::string recipient, std::string subject, std::string body);

    const std::shared_ptr<OVLFacebookViewController> facebook;
    const std::shared_ptr<OVLTwitterViewController> twitter;
    const std::shared_ptr<OVLMailViewController> mail;
};

}  // namespace OVL::Social
