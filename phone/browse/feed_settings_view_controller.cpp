/*
 * Lays out a form of three fields and two buttons, fills it from the stored feed settings, and
 * writes edits back. Saving validates the address, stores the settings, purges cached data and
 * starts a feed update whose result appears in the shared progress indicator or an alert. Reset
 * restores the stored defaults and refills the form without starting an update. The fields are the
 * working copy: reloadData() overwrites them from storage each time the screen is about to appear
 * and after each successful save or reset.
 */
#include "phone/browse/feed_settings_view_controller.h"

#include "phone/browse/more_screens_title.h"
#include "services/data/data_store.h"
#include "services/data/feed_dictionary.h"
#include "services/data/feed_settings_utility.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/url.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"

namespace ovl {

namespace {

constexpr double kSideInset = 20;
constexpr double kCaptionHeight = 18;
constexpr double kFieldHeight = 36;
constexpr double kFirstFieldTop = 96;
constexpr double kFieldSpacing = 68;
constexpr double kButtonHeight = 40;

void showAlert(const std::string& title, const std::string& message)
{
    auto alert = std::make_shared<ui::AlertView>(title, message);
    alert->setCancelButtonTitle("Dismiss");
    alert->show();
}

}  // namespace

bool OVLDataSettingsViewController::isFeedDictionaryAddress(const std::string& text)
{
    const auto url = foundation::Url::parse(text);
    return url && (url->scheme() == "http" || url->scheme() == "https") && !url->host().empty();
}

// Places a caption with its field beneath and returns the field. The pair takes 18 + 4 + 36 = 58
// points, so a spacing of 68 leaves 10 before the next caption.
std::shared_ptr<ui::TextField> OVLDataSettingsViewController::addField(const ui::ViewRef& root, const std::string& caption,
                                                                       double top)
{
    const double width = root->bounds().width() - 2 * kSideInset;
    auto label = ui::View::make<ui::Label>(ui::Rect::make(kSideInset, top, width, kCaptionHeight));
    label->setText(caption);
    label->setTextColor(ovlDescriptionColor());
    // The theme font is optional; without it the label keeps its default font.
    if (auto font = ovlAboutTextFont()) label->setFont(font->withSize(12));
    root->addSubview(label);
    auto field = ui::View::make<ui::TextField>(ui::Rect::make(kSideInset, top + kCaptionHeight + 4, width, kFieldHeight));
    field->setBackgroundColor(ui::Color::white(0.14));
    field->textColor = ovlTitleColor();
    if (auto font = ovlAboutTextFont()) field->setFont(*font);
    root->addSubview(field);
    return field;
}

std::shared_ptr<ui::Button> OVLDataSettingsViewController::addButton(const ui::ViewRef& root, const std::string& title,
                                                                     ui::Rect frame)
{
    auto button = ui::View::make<ui::Button>(frame, ui::ButtonType::Custom);
    button->setTitle(title);
    button->setTitleColor(ovlBaseBlackColor());
    button->setBackgroundColor(ovlMenuItemSelectedTextColor());
    root->addSubview(button);
    return button;
}

// Builds the views by hand from the screen's bounds. Handlers and stored values come later, in
// viewDidLoad() and viewWillAppear().
void OVLDataSettingsViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make<ui::View>(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    titleLabel_ = makeOVLScreenTitleLabel(root);
    feedDictionaryURLTextField_ = addField(root, "Feed dictionary URL", kFirstFieldTop);
    usernameTextField_ = addField(root, "User name", kFirstFieldTop + kFieldSpacing);
    passwordTextField_ = addField(root, "Password", kFirstFieldTop + 2 * kFieldSpacing);
    // Three rows down plus a margin: 96 + 3 * 68 + 8 = 308, which is 18 below the end of the
    // password field at 290.
    const double buttonsTop = kFirstFieldTop + 3 * kFieldSpacing + 8;
    // Takes off both side insets and the gap between the buttons, then halves the rest. At a width
    // of 320 that is (320 - 60) / 2 = 130, with the buttons at x 20 and 170.
    const double buttonWidth = (bounds.width() - 3 * kSideInset) / 2;
    resetButton_ = addButton(root, "Reset", ui::Rect::make(kSideInset, buttonsTop, buttonWidth, kButtonHeight));
    saveButton_ = addButton(root, "Save",
                            ui::Rect::make(2 * kSideInset + buttonWidth, buttonsTop, buttonWidth, kButtonHeight));
    setView(root);
}

void OVLDataSettingsViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    injectOVLMenuBarButtonItem(*this);
    setTitle("Feed Settings");
    showOVLScreenTitle(*titleLabel_, title());

    // The fields and buttons belong to this controller and store these closures, so a strong
    // capture would keep it alive through its own controls.
    std::weak_ptr<OVLDataSettingsViewController> weak =
        std::static_pointer_cast<OVLDataSettingsViewController>(shared_from_this());
    for (const auto& field : {feedDictionaryURLTextField_, usernameTextField_, passwordTextField_}) {
        field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        field->delegate.shouldReturn = [weak](ui::TextField& textField) {
            auto self = weak.lock();
            return self ? self->textFieldShouldReturn(textField) : true;
        };
    }
    feedDictionaryURLTextField_->keyboardType = ui::KeyboardType::URL;
    // Shows which address applies while the field is empty. A placeholder is not text, so saving
    // an untouched empty field stores no address instead of this one.
    feedDictionaryURLTextField_->setPlaceholder(OVLFeedDictionary::remoteURL());
    usernameTextField_->keyboardType = ui::KeyboardType::EmailAddress;
    usernameTextField_->setPlaceholder("username");
    passwordTextField_->keyboardType = ui::KeyboardType::ASCIICapable;
    passwordTextField_->setPlaceholder("password");
    passwordTextField_->secureTextEntry = true;

    saveButton_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->saveButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    resetButton_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->resetConfigurationTapped();
        },
        ui::ControlEventTouchUpInside);
}

// Refills the fields on every appearance, so edits left unsaved when the screen went away are
// discarded.
void OVLDataSettingsViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    reloadData();
}

// The indicator is shared by the application, not owned by this screen, so it is dismissed here
// lest it stay up over the next one.
void OVLDataSettingsViewController::viewDidDisappear(bool animated)
{
    OVLViewController::viewDidDisappear(animated);
    ui::ProgressHUD::shared().dismiss();
}

// A setting with no stored value becomes an empty string, which lets the placeholder show.
void OVLDataSettingsViewController::reloadData()
{
    feedDictionaryURLTextField_->setText(OVLFeedSettingsUtility::feedDictionaryURL().value_or(""));
    usernameTextField_->setText(OVLFeedSettingsUtility::feedDictionaryUsername().value_or(""));
    passwordTextField_->setText(OVLFeedSettingsUtility::feedDictionaryPassword().value_or(""));
}

// Return walks the form from address to user name to password, and on the password it saves.
// Fields are told apart by object identity, so a field added to the form needs its own branch.
bool OVLDataSettingsViewController::textFieldShouldReturn(ui::TextField& textField)
{
    if (&textField == feedDictionaryURLTextField_.get()) {
        usernameTextField_->becomeFirstResponder();
    } else if (&textField == usernameTextField_.get()) {
        passwordTextField_->becomeFirstResponder();
    } else if (&textField == passwordTextField_.get()) {
        textField.resignFirstResponder();
        saveAndRefreshApplicationData();
    }
    return true;
}

// Closes the keyboard whichever field is being edited; the buttons call it before they act.
void OVLDataSettingsViewController::resignFirstResponders()
{
    for (const auto& field : {feedDictionaryURLTextField_, usernameTextField_, passwordTextField_})
        if (field->isFirstResponder()) field->resignFirstResponder();
}

void OVLDataSettingsViewController::saveButtonTapped()
{
    resignFirstResponders();
    saveAndRefreshApplicationData();
}

void OVLDataSettingsViewController::resetConfigurationTapped()
{
    resignFirstResponders();
    OVLFeedSettingsUtility::resetDefaults();
    reloadData();
}

// Validation comes before the first write, so a rejected address leaves the stored user name and
// password as they were, and the fields keep what was typed for correction.
bool OVLDataSettingsViewController::saveConfiguration()
{
    const std::string address = feedDictionaryURLTextField_->text();
    // An empty address is valid and means no override; it is stored as nullopt below.
    if (!address.empty() && !isFeedDictionaryAddress(address)) {
        showAlert(kInvalidAddressTitle, "\"" + address +
                                            "\" is not an http or https address with a host name. The feed settings "
                                            "were not changed.");
        return false;
    }
    OVLFeedSettingsUtility::setFeedDictionaryURL(address.empty() ? std::nullopt : std::optional<std::string>(address));
    const std::string username = usernameTextField_->text();
    const std::string password = passwordTextField_->text();
    // Credentials are stored as a pair. If either field is empty both are cleared: "anna" with no
    // password stores neither, and the reload below then empties the user name field.
    if (!username.empty() && !password.empty()) OVLFeedSettingsUtility::setFeedDictionaryUsername(username, password);
    else OVLFeedSettingsUtility::setFeedDictionaryUsername(std::nullopt, std::nullopt);
    // Shows what storage now holds instead of what was typed.
    reloadData();
    return true;
}

// Shared by the Save button and Return in the password field. A failed validation stops it before
// the indicator appears or the cache is touched.
void OVLDataSettingsViewController::saveAndRefreshApplicationData()
{
    if (!saveConfiguration()) return;
    auto& hud = ui::ProgressHUD::shared();
    hud.showWithStatus(kRefreshingStatus, ui::ProgressHUDMaskType::Gradient);
    auto store = OVLDataStore::sharedDataStore();
    // The purge precedes the update; the other way round it could discard data the update had just
    // brought in.
    store->purgeCachedData();
    std::weak_ptr<OVLDataSettingsViewController> weak =
        std::static_pointer_cast<OVLDataSettingsViewController>(shared_from_this());
    store->synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler(
        [weak](bool success, const std::optional<foundation::Error>& error) {
            // The lock merely tests whether the screen still exists. Once it is gone, the result
            // is dropped without a status or an alert.
            if (!weak.lock()) return;
            if (success) {
                ui::ProgressHUD::shared().showSuccessWithStatus(kAcceptedStatus, ui::ProgressHUDMaskType::Gradient);
                return;
            }
            // A failure never leaves the busy indicator blocking the screen.
            ui::ProgressHUD::shared().dismiss();
            if (error)
                showAlert("Feed Configuration Error",
                          "Please verify url and login credentials. " + error->localizedDescription());
        });
}

}  // namespace ovl
