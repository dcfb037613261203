#pragma once

#include <memory>
#include <string>

#include "lmcode/source/alert_window.h"
#include "tablet/settings/settings_page.h"

namespace OVL::Data {
class Store;
}
namespace OVL::Social {
class ShareController;
}

namespace OVL::Settings {

// Page 6: "CLEAR HISTORY" asks first; "OK" clears the viewer's history in
// the store and broadcasts "SETTINGS_CLEAR_HISTORY_MESSAGE" {"index": 1}.
class AppSettings : public Page {
public:
    static constexpr const char* clearAlertMessage = "SETTINGS_CLEAR_HISTORY_ALERT_MESSAGE";

    explicit AppSettings(Data::Store& store);
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    lmUIAlertWindow clearAlert;

private:
    Data::Store& store_;
};

// Page 7: recommends the application by mail, on Facebook or on Twitter
// (the entries carry the share option ids).
class Share : public Page {
public:
    Share();
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    Social::ShareController& shareController;
};

// Page 8: a plain mail to the channel's feedback address, of three kinds,
// whose body is the details footer.
class Feedback : public Page {
public:
    Feedback();
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    Social::ShareController& shareController;
};

// "\n\n< Version: <short> (<build>), Hardware: <model> , iPhone OS: <system>,
// APN Token: <token>>", the token "(null)" when none is stored.
std::string feedbackFooter();

}  // namespace OVL::Settings
