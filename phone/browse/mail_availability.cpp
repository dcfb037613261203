/*
 * Checks whether the device can send mail and puts up the explaining alert itself, so a caller
 * only has to return when the answer is false.
 */
#include "phone/browse/mail_availability.h"

#include <memory>

#include "platform/mail/mail_compose_view_controller.h"
#include "platform/ui/alert_view.h"

namespace ovl {

bool ovlCanSendMailOrExplain()
{
    if (mail::MailComposeViewController::canSendMail()) return true;
    auto alert = std::make_shared<ui::AlertView>("Email not available",
                                                 "You must enable email on this device before using this option");
    alert->setCancelButtonTitle("Dismiss");
    alert->show();
    return false;
}

}  // namespace ovl
