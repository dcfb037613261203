#pragma once

#include <memory>
#include <optional>
#include <string>

#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/error.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/value.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_controller_navigation_item.h"

namespace ovl {

inline constexpr const char* kOVLDataIntegrityReportViewControllerScene = "OVLDataIntegrityReportViewController";

// A development screen that checks the whole catalogue against fresh feeds:
// it drops the store's models, has the synchroniser fetch every feed again,
// waits until no download runs, runs the object check of every model and
// shows the report as JSON, which a second button mails as an attachment.
class OVLDataIntegrityReportViewController : public OVLViewController {
public:
    static constexpr double kPreparationDelay = 2;
    static constexpr double kFirstCheckDelay = 4;
    static constexpr double kCheckPollInterval = 2;
    static constexpr const char* kPreparingText =
        "Preparing for integrity check.\nPurging cached objects.\nPreparing to fetch feeds.";
    static constexpr const char* kCheckingText = "Checking integrity of objects.";
    static constexpr const char* kNoResultText = "No result data.";

    ~OVLDataIntegrityReportViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void runIntegrityCheckButtonTapped() { prepareForIntegrityCheck(); }
    void emailReportButtonTapped();
    void mailComposeControllerDidFinish(mail::MailComposeViewController& controller);

    void prepareForIntegrityCheck();
    void kickoffDownload();
    void activeDownloadTasksDidChange();
    void delayedRunIntegrityCheck();
    void runIntegrityCheck();

    const std::optional<foundation::Data>& jsonData() const { return jsonData_; }
    void setJsonData(const std::optional<foundation::Data>& data);
    // The attachment's file name for the moment: "IntergrityReport_" and
    // the date's default text (UTC).
    static std::string reportFileName(const foundation::Date& date);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const ui::BarButtonItemRef& runIntegrityCheckButton() const { return runIntegrityCheckButton_; }
    const ui::BarButtonItemRef& emailReportButton() const { return emailReportButton_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

private:
    void showText(const std::string& text);
    std::weak_ptr<OVLDataIntegrityReportViewController> weakSelf();

    std::shared_ptr<ui::Label> titleLabel_;
    ui::BarButtonItemRef runIntegrityCheckButton_;
    ui::BarButtonItemRef emailReportButton_;
    std::shared_ptr<ui::ScrollView> textScrollView_;
    std::shared_ptr<ui::TextView> textView_;
    std::optional<foundation::Data> jsonData_;
    foundation::KeyValueObserver observer_;
    // The target of the screen's delayed calls, so they can be cancelled.
    std::shared_ptr<int> delayedCallTarget_ = std::make_shared<int>(0);
};

}  // namespace ovl
