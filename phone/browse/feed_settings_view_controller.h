#pragma once

#include <memory>
#include <optional>
#include <string>

#include "phone/shell/ovl_view_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace ovl {

inline constexpr const char* kOVLDataSettingsViewControllerScene = "OVLDataSettingsViewController";

// The development screen that points the application at another feed
// dictionary and sets the feed service's user name and password, then
// refreshes all content from it. The address and the user name go to the
// user defaults, the password to the keychain only; the password field
// never shows its text.
class OVLDataSettingsViewController : public OVLViewController {
public:
    static constexpr const char* kRefreshingStatus = "Refreshing App Content";
    static constexpr const char* kAcceptedStatus = "Settings Accepted";
    static constexpr const char* kInvalidAddressTitle = "Invalid Feed Address";

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void reloadData();
    bool textFieldShouldReturn(ui::TextField& textField);
    void saveButtonTapped();
    void resetConfigurationTapped();
    // Stores what the fields hold; false, changing nothing, when the
    // address is not an http or https URL with a host (an alert says so).
    bool saveConfiguration();
    void saveAndRefreshApplicationData();

    // Whether the text is an address the feed client can fetch.
    static bool isFeedDictionaryAddress(const std::string& text);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::TextField>& feedDictionaryURLTextField() const { return feedDictionaryURLTextField_; }
    const std::shared_ptr<ui::TextField>& usernameTextField() const { return usernameTextField_; }
    const std::shared_ptr<ui::TextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ui::Button>& resetButton() const { return resetButton_; }

private:
    void resignFirstResponders();
    std::shared_ptr<ui::TextField> addField(const ui::ViewRef& root, const std::string& caption, double top);
    std::shared_ptr<ui::Button> addButton(const ui::ViewRef& root, const std::string& title, ui::Rect frame);

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TextField> feedDictionaryURLTextField_;
    std::shared_ptr<ui::TextField> usernameTextField_;
    std::shared_ptr<ui::TextField> passwordTextField_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Button> resetButton_;
};

}  // namespace ovl
