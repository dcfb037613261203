#pragma once

#include <memory>
#include <string>

#include "lmcode/source/object_ref.h"

namespace lm {
class Object;
}

// Shows the platform's modal "Cancel" / "OK" alert for scene-graph code and
// hands the pressed button straight to the asking object's messageHandler:
// the stored message name, a dictionary with the int "index" (0 "Cancel",
// 1 "OK") and no sender, within the frame, not through the message queue.
//
// One alert window per alert; a second show() replaces the handler and the
// message name. The handler is held by reference: when it was destroyed
// before the answer, the answer goes nowhere. Destroying the alert window
// itself before the answer is safe too; the alert's answer is then dropped.
// Main thread only.
class lmUIAlertWindow {
public:
    lmUIAlertWindow();
    ~lmUIAlertWindow();
    lmUIAlertWindow(const lmUIAlertWindow&) = delete;
    lmUIAlertWindow& operator=(const lmUIAlertWindow&) = delete;

    void show(const std::string& title, const std::string& message, lm::Object* handler,
              const std::string& handlerMessage);
    // The platform's answer: the index of the pressed button.
    void alertViewClickedButtonAtIndex(int buttonIndex);

private:
    lm::ObjectRef handler_;
    std::string handlerMessage_;
    // The platform's callback holds this weakly, so it cannot reach a
    // destroyed alert window.
    std::shared_ptr<lmUIAlertWindow*> self_;
};
