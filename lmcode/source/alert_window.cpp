/*
 * Shows an alert and routes its answer back to the asking object. The request's callback locks a
 * weak pointer to reach this window, then alertViewClickedButtonAtIndex() sends the index to the
 * stored handler.
 */
#include "lmcode/source/alert_window.h"

#include "lmcode/source/dictionary.h"
#include "lmcode/source/object.h"
#include "lmcode/source/platform.h"

// The shared cell holds this object's address and self_ is its lasting owner, so it expires with
// the window. A copied window would share a cell that points at the original.
lmUIAlertWindow::lmUIAlertWindow() : self_(std::make_shared<lmUIAlertWindow*>(this)) {}

lmUIAlertWindow::~lmUIAlertWindow() = default;

void lmUIAlertWindow::show(const std::string& title, const std::string& message, lm::Object* handler,
                           const std::string& handlerMessage)
{
    lm::AlertRequest request;
    request.title = title;
    request.message = message;
    request.cancelButtonTitle = "Cancel";
    request.otherButtonTitle = "OK";
    request.clicked = [weak = std::weak_ptr<lmUIAlertWindow*>(self_)](int buttonIndex) {
        if (const auto alive = weak.lock()) {
            (*alive)->alertViewClickedButtonAtIndex(buttonIndex);
        }
    };
    lm::showAlert(request);
    handler_ = lm::ObjectRef(handler);
    handlerMessage_ = handlerMessage;
}

void lmUIAlertWindow::alertViewClickedButtonAtIndex(int buttonIndex)
{
    lm::Object* handler = handler_.get();
    if (handler == nullptr) {
        return;
    }
    lm::Dictionary answer;
    answer.set("index", buttonIndex);
    handler->messageHandler(handlerMessage_, answer, nullptr);
}
