/*
 * Runs the check as a chain of calls on the main run loop. prepareForIntegrityCheck() purges the
 * store; 2 seconds later kickoffDownload() starts the fetch; 4 seconds after that
 * delayedRunIntegrityCheck() looks for active downloads, repeating every 2 seconds until there are
 * none, and runIntegrityCheck() then writes the report. Meanwhile observer_ keeps the text in step
 * with the downloads. The delayed calls share one target and differ by name, and jsonData_ decides
 * whether the report can be mailed.
 */
#include "phone/browse/data_integrity_report_view_controller.h"

#include "phone/browse/data_integrity_report_document.h"
#include "phone/browse/more_screens_title.h"
#include "services/data/data_api_client.h"
#include "services/data/data_integrity_reporter.h"
#include "services/data/data_store.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/screen.h"

namespace ovl {

namespace {

// The bar holds the two buttons and the menu button, so the title sits
// below it, above the text.
constexpr double kTitleTop = 68;
constexpr double kTitleHeight = 36;
// 68 + 36 + 4 = 108. loadView() also subtracts it from the screen height, so the text area ends at
// the bottom edge.
constexpr double kTextTop = kTitleTop + kTitleHeight + 4;
constexpr const char* kDelayedCheck = "delayedRunIntegrityCheck";
constexpr const char* kDelayedKickoff = "kickoffDownload";

// The break goes before a line, and only once there is text, so "a" and "b" give "a\nb" with no
// break at the end.
std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

OVLDataIntegrityReportViewController::~OVLDataIntegrityReportViewController()
{
    // No name is given, so both kinds of delayed call are dropped. Their closures hold weak
    // pointers and would do nothing after this point.
    foundation::RunLoop::main().cancelPerforms(delayedCallTarget_.get());
}

// Needs a controller already owned by a shared_ptr, so it can't be used in a constructor or
// destructor.
std::weak_ptr<OVLDataIntegrityReportViewController> OVLDataIntegrityReportViewController::weakSelf()
{
    return std::static_pointer_cast<OVLDataIntegrityReportViewController>(shared_from_this());
}

void OVLDataIntegrityReportViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make<ui::View>(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    textScrollView_ = ui::View::make<ui::ScrollView>(
        ui::Rect::make(0, kTextTop, bounds.width(), bounds.height() - kTextTop));
    textScrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    textView_ = ui::View::make<ui::TextView>(ui::Rect::make(0, 0, bounds.width(), bounds.height() - kTextTop));
    textView_->editable = false;
    textView_->setBackgroundColor(ui::Color::clear());
    textView_->textColor = ovlDescriptionColor();
    textView_->setFont(ui::Font::systemFont(11));
    textScrollView_->addSubview(textView_);
    root->addSubview(textScrollView_);
    titleLabel_ = makeOVLScreenTitleLabel(root);
    titleLabel_->setFrame(ui::Rect::make(0, kTitleTop, bounds.width(), kTitleHeight));
    setView(root);
}

void OVLDataIntegrityReportViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    auto weak = weakSelf();
    runIntegrityCheckButton_ = ui::BarButtonItem::withTitle("Run", [weak] {
        if (auto self = weak.lock()) self->runIntegrityCheckButtonTapped();
    });
    emailReportButton_ = ui::BarButtonItem::withTitle("Email", [weak] {
        if (auto self = weak.lock()) self->emailReportButtonTapped();
    });
    navigationItem().setLeftBarButtonItem(runIntegrityCheckButton_);
    injectOVLMenuBarButtonItem(*this);
    // Read after the menu button is injected, so Email joins the items already there instead of
    // replacing them.
    auto right = navigationItem().rightBarButtonItems();
    right.push_back(emailReportButton_);
    navigationItem().setRightBarButtonItems(right);
    setTitle("Data Integrity");
    showOVLScreenTitle(*titleLabel_, title());
    emailReportButton_->enabled = false;
    // The items were set before the button was disabled, so they are set once more.
    navigationItem().setRightBarButtonItems(navigationItem().rightBarButtonItems());
    automaticallyAdjustsScrollViewInsets = false;
}

void OVLDataIntegrityReportViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    // The text on screen and jsonData_ are copies of their own and outlast this clearing.
    OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
}

void OVLDataIntegrityReportViewController::showText(const std::string& text)
{
    textView_->setText(text);
    const double width = textScrollView_->bounds().width();
    // Measured after the text is set, and never less than the visible height: in a 600-point area,
    // text needing 250 gets 600, while text needing 900 gets 900 and scrolls.
    const double height = std::max(textScrollView_->bounds().height(), textView_->sizeThatFits({width, 0}).height);
    textView_->setFrame(ui::Rect::make(0, 0, width, height));
    textScrollView_->setContentSize({width, height});
}

void OVLDataIntegrityReportViewController::prepareForIntegrityCheck()
{
    OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
    showText(kPreparingText);
    OVLDataStore::sharedDataStore()->purgeCachedData();
    auto weak = weakSelf();
    // Waiting hands control back to the run loop, so the preparing text can be drawn before the
    // fetch begins.
    foundation::RunLoop::main().perform(delayedCallTarget_, kDelayedKickoff, kPreparationDelay, [weak] {
        if (auto self = weak.lock()) self->kickoffDownload();
    });
}

void OVLDataIntegrityReportViewController::kickoffDownload()
{
    auto weak = weakSelf();
    // Initial calls the handler at once, so the text reflects the current downloads without
    // waiting for a change.
    observer_.observe(OVLDataAPIClient::sharedAPIClient(), "activeTasks",
                      foundation::ObservingOptions::Initial | foundation::ObservingOptions::New,
                      [weak](const foundation::Change&) {
                          if (auto self = weak.lock()) self->activeDownloadTasksDidChange();
                      });
    // The completion handler is empty; the end of the fetch is found by polling activeTasks
    // instead.
    OVLDataStore::sharedDataStore()->synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler({});
    // The wait gives downloads time to appear in the list, since an empty list counts as finished.
    foundation::RunLoop::main().perform(delayedCallTarget_, kDelayedCheck, kFirstCheckDelay, [weak] {
        if (auto self = weak.lock()) self->delayedRunIntegrityCheck();
    });
}

void OVLDataIntegrityReportViewController::activeDownloadTasksDidChange()
{
    // An unset list and an empty one both mean that nothing is downloading.
    const auto& tasks = OVLDataAPIClient::sharedAPIClient()->activeTasks();
    if (tasks && !tasks->empty()) showText(joinedLines(*tasks));
    else showText(kCheckingText);
}

void OVLDataIntegrityReportViewController::delayedRunIntegrityCheck()
{
    auto& loop = foundation::RunLoop::main();
    // Leaves at most one look pending, even when this method is called directly. If the downloads
    // end 5 seconds after the kickoff, the looks at 4 and 6 seconds lead to a check at 6.
    loop.cancelPerforms(delayedCallTarget_.get(), kDelayedCheck);
    const auto& tasks = OVLDataAPIClient::sharedAPIClient()->activeTasks();
    if (!tasks || tasks->empty()) {
        runIntegrityCheck();
        return;
    }
    auto weak = weakSelf();
    loop.perform(delayedCallTarget_, kDelayedCheck, kCheckPollInterval, [weak] {
        if (auto self = weak.lock()) self->delayedRunIntegrityCheck();
    });
}

void OVLDataIntegrityReportViewController::runIntegrityCheck()
{
    // Must come before the report is shown, or a later download would overwrite it with task
    // names.
    observer_.unobserveAll();
    OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
    const foundation::Value report = ovlDataIntegrityReportDocument(OVLDataStore::sharedDataStore()->allObjectModels());
    if (!foundation::isValidJsonObject(report)) {
        foundation::log("JSON Error: the report holds values JSON cannot express");
        // Drops the data of an earlier run, so Email can't send a report that no longer matches
        // the screen.
        setJsonData(std::nullopt);
        showText(kNoResultText);
        return;
    }
    const std::string text = foundation::writeJson(report, true);
    setJsonData(foundation::Data(text.begin(), text.end()));
    showText(text);
}

void OVLDataIntegrityReportViewController::setJsonData(const std::optional<foundation::Data>& data)
{
    // Equal data returns early, leaving the button and the bar as they are.
    if (data == jsonData_) return;
    jsonData_ = data;
    // Before viewDidLoad() there is no button yet; the data is stored all the same.
    if (!emailReportButton_) return;
    emailReportButton_->enabled = jsonData_ && !jsonData_->empty() && mail::MailComposeViewController::canSendMail();
    // The bar shows the item's state again.
    navigationItem().setRightBarButtonItems(navigationItem().rightBarButtonItems());
}

std::string OVLDataIntegrityReportViewController::reportFileName(const foundation::Date& date)
{
    // A fixed UTC zone keeps the name independent of the device's time zone.
    const foundation::DateFormatter formatter("yyyy-MM-dd HH:mm:ss Z", foundation::TimeZone::utc());
    return "IntergrityReport_" + formatter.stringFromDate(date) + ".json";
}

void OVLDataIntegrityReportViewController::emailReportButtonTapped()
{
    if (!jsonData_) return;
    auto composer = std::make_shared<mail::MailComposeViewController>();
    composer->addAttachmentData(*jsonData_, "application/json", reportFileName(foundation::Date::now()));
    composer->setSubject("Integrity Report");
    composer->setMessageBody("Please review the attached data integrity report.", false);
    // The presented composer holds this closure, so a strong pointer back to the controller would
    // tie the two in a cycle.
    auto weak = weakSelf();
    composer->mailComposeDelegate = [weak](mail::MailComposeViewController& controller, mail::MailComposeResult,
                                           const std::optional<foundation::Error>&) {
        if (auto self = weak.lock()) self->mailComposeControllerDidFinish(controller);
    };
    presentViewController(composer, true);
}

// Closes the composer whatever the outcome, since neither the result nor the error is passed on.
void OVLDataIntegrityReportViewController::mailComposeControllerDidFinish(mail::MailComposeViewController&)
{
    dismissViewController(true);
}

}  // namespace ovl
