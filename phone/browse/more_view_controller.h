#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/browse/more_cells.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/error.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"

namespace ovl {

inline constexpr const char* kOVLMoreViewControllerScene = "OVLMoreViewController";
inline constexpr const char* kOVLHasNewFeatureSplashBeenShownKey =
    "kOVLHasNewFeatureSplashBeenShownOnInitialAppLaunchUserDefaultsKey";
// The package's setting of the channel's feedback address (resources/Info.json).
inline constexpr const char* kOVLFeedbackEmailAddressInfoKey = "OVLFeedbackEmailAddress";
inline constexpr const char* kOVLDefaultFeedbackEmailAddress = "feedback@orvandelyte.example";

// The More screen: a short list of housekeeping actions in three sections:
// clearing the history and resetting the tooltips (each confirmed first),
// feedback (the store review and three mails to the channel) and the legal
// pages of the channel's web site.
class OVLMoreViewController : public OVLViewController {
public:
    enum MenuItem : int {
        ClearHistory = 0,
        ResetTooltips = 1,
        BugReport = 2,
        Request = 3,
        GeneralHelp = 4,
        TermsOfService = 5,
        PrivacyPolicy = 6,
        ReviewApp = 7,
    };
    static constexpr int kResetTooltipsAlertTag = 1090;
    static constexpr int kClearHistoryAlertTag = 1091;
    static constexpr double kDimmedMailRowAlpha = 0.6;
    static constexpr int kFeedbackSection = 1;

    // The user defaults that resetting the tooltips removes.
    static const std::vector<std::string>& tooltipUserDefaultsKeys();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    const std::map<int, std::vector<int>>& menuItemsForSectionsDictionary();
    const std::map<int, std::string>& menuItemTitlesDictionary();
    const std::map<int, std::string>& menuSectionTitlesDictionary();

    int numberOfSections() const { return 3; }
    int numberOfRowsInSection(int section);
    void configureCell(OVLMoreMenuItemTableViewCell& cell, ui::IndexPath indexPath);
    double heightForHeaderInSection(int section) const;
    void processMenuItemSelection(int menuItemType);

    void clearHistoryMenuItemSelected();
    void resetTooltipsMenuItemSelected();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex);
    void clearHistory();
    void resetTooltips();

    void sendFeedbackEmailWithSubject(const std::string& subject);
    // The feedback mail's plain-text body: two line breaks, then the
    // version, build, device model, system version and push token.
    static std::string feedbackEmailBody();
    void mailComposeControllerDidFinish(mail::MailComposeViewController& controller, mail::MailComposeResult result,
                                        const std::optional<foundation::Error>& error);
    void showWebPage(const std::string& url);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::TableView>& moreTableView() const { return moreTableView_; }

private:
    std::shared_ptr<ui::AlertView> showConfirmation(const std::string& title, const std::string& message, int tag);
    std::string pageName() const;

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TableView> moreTableView_;
    std::optional<std::map<int, std::vector<int>>> menuItemsForSectionsDictionary_;
    std::optional<std::map<int, std::string>> menuItemTitlesDictionary_;
    std::optional<std::map<int, std::string>> menuSectionTitlesDictionary_;
    // The tag of each confirmation on screen.
    std::map<const ui::AlertView*, int> alertTags_;
};

}  // namespace ovl
