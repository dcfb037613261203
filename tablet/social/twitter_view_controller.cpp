/*
 * Posts a tweet in two steps: postToTwitter starts the shortening, and the answer, short or long,
 * comes back through shortened, which builds the text and opens the compose sheet.
 */
#include "tablet/social/twitter_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/social/compose_view_controller.h"
#include "tablet/social/link_shortening.h"

OVLTwitterViewController::OVLTwitterViewController()
{
    shortener_ = OVL::Social::makeLinkShortener([this](const std::string& link) { shortened(link); });
}

void OVLTwitterViewController::postToTwitter()
{
    // The account settings must be in place before the request below is started.
    OVL::Social::configureLinkShortener();
    shortener_->shortenURL(url);
}

// message is read when the answer arrives, not when the request starts; "Look" with link L gives
// "Look L".
void OVLTwitterViewController::shortened(const std::string& link) { postMessageToTwitter(message + " " + link); }

void OVLTwitterViewController::postMessageToTwitter(const std::string& text)
{
    auto sheet = social::ComposeViewController::composeViewControllerForServiceType(social::ServiceType::Twitter);
    sheet->setInitialText(text);
    sheet->completionHandler = [](social::ComposeResult result) {
        foundation::log(result == social::ComposeResult::Done ? "Tweet done." : "Tweet cancelled.");
    };
    presentSheet(sheet);
}
