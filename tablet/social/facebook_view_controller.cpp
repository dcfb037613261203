/*
 * Fills a Facebook compose sheet from the current message and url and passes it to presentSheet,
 * whose refusal is not reported to the caller.
 */
#include "tablet/social/facebook_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/social/compose_view_controller.h"

void OVLFacebookViewController::postToFacebook()
{
    auto sheet = social::ComposeViewController::composeViewControllerForServiceType(social::ServiceType::Facebook);
    sheet->setInitialText(message);
    sheet->addURL(url);
    // Captures nothing, so the handler does not depend on this controller's lifetime.
    sheet->completionHandler = [](social::ComposeResult result) {
        foundation::log(result == social::ComposeResult::Done ? "Facebook Result: Sent" : "Facebook Result: Cancelled");
    };
    presentSheet(sheet);
}
