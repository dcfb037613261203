#include "tablet/settings/review_alert.h"

#include <memory>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "tablet/data/globals.h"

void OVLAlertViewController::showAlert()
{
    auto alert = std::make_shared<ui::AlertView>(alertTitle, alertMessage);
    alert->setCancelButtonTitle("Cancel");
    alert->addButtonWithTitle("OK");
    // The alert keeps its delegate only while it shows, so holding the
    // controller there makes no cycle.
    auto self = std::static_pointer_cast<OVLAlertViewController>(shared_from_this());
    alert->delegate.clickedButtonAtIndex = [self](ui::AlertView&, int index) { self->alertViewClickedButtonAtIndex(index); };
    alert->show();
}

void OVLAlertViewController::alertViewClickedButtonAtIndex(int buttonIndex)
{
    if (answered_) return;
    answered_ = true;
    if (buttonIndex == 1) ui::Application::shared().openURL(OVL::storePageURL);
    removeFromParentViewController();
}
