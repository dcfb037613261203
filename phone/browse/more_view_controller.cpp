/*
 * Shows the More list and carries out what its rows stand for. Three maps built on first use give
 * the item codes of a section, the title of a code and the heading of a section. A cell receives
 * its code when configured, and a tap reads it back to choose the action. Clearing history and
 * resetting tooltips ask first in an alert, whose tag, kept under the alert's address, tells the
 * shared answer handler what was confirmed. Other rows open a mail composer or a web page.
 * Callbacks hold the controller weakly, so they don't keep it alive.
 */
#include "phone/browse/more_view_controller.h"

#include <cstdio>

#include "phone/browse/mail_availability.h"
#include "phone/browse/more_screens_title.h"
#include "phone/browse/screen_table_style.h"
#include "services/data/data_settings.h"
#include "services/data/data_store.h"
#include "services/app/analytics_utility.h"
#include "services/app/base_app_delegate.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/theme_colors.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "platform/sdk/rating_prompt.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace ovl {

namespace {

// The table starts where the title label ends: 20 points of status bar plus 52 of title height
// make 72.
constexpr double kTableTop = 72;
constexpr double kFirstSectionHeaderHeight = 47;
constexpr double kSectionHeaderHeight = 70;

// The push token as the platform writes an object into a format: data as
// hexadecimal in groups of four bytes between angle brackets, text as it
// is, "(null)" when there is none.
std::string pushTokenText()
{
    const foundation::Value token = foundation::UserDefaults::standard().objectForKey(kOVLPushNotificationTokenKey);
    if (token.isString()) return token.asString();
    // Anything that is neither text nor data, a missing token included, is written this way.
    if (!token.isData()) return "(null)";
    std::string text = "<";
    const auto& bytes = token.asData();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A space goes before bytes 4, 8 and so on but not before the first, so the bytes 01 02 03
        // 04 05 give "01020304 05" between the brackets.
        if (i > 0 && i % 4 == 0) text += ' ';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(bytes[i]));
        text += hex;
    }
    return text + ">";
}

// An address set in the main bundle wins; an empty entry falls back to the built-in one.
std::string feedbackAddress()
{
    const std::string configured = foundation::mainBundleInfo().text(kOVLFeedbackEmailAddressInfoKey);
    return configured.empty() ? kOVLDefaultFeedbackEmailAddress : configured;
}

}  // namespace

// The defaults keys that a tooltip reset removes; a tooltip that records its showing under a key
// not listed here is not reset.
const std::vector<std::string>& OVLMoreViewController::tooltipUserDefaultsKeys()
{
    static const std::vector<std::string> keys{
        "kOVLQuickPicksViewControllerIntroViewedByUserKey",
        "kOVLVideoPlayerSwipeTooltipPresentationCountUserDefaultsKey",
        "kOVLFavoriteAddedDisplayUserDefaultsKey",
        "kOVLQuickPicksViewControllerPushPullTooltipPresentationCountKey",
        "kOVLRecentlyWatchedOverlayShownUserDefaultsKey",
    };
    return keys;
}

void OVLMoreViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make<ui::View>(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    moreTableView_ = ui::View::make<ui::TableView>(
        ui::Rect::make(0, kTableTop, bounds.width(), bounds.height() - kTableTop), ui::TableViewStyle::Grouped);
    applyOVLScreenTableStyle(*moreTableView_);
    moreTableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(moreTableView_);
    // Added after the table, so the label lies above it. viewDidLoad() needs both the label and
    // the table to exist.
    titleLabel_ = makeOVLScreenTitleLabel(root);
    setView(root);
}

void OVLMoreViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    injectOVLMenuBarButtonItem(*this);
    // The list already starts below the bar.
    automaticallyAdjustsScrollViewInsets = false;
    setTitle("More...");
    showOVLScreenTitle(*titleLabel_, title());

    // The controller holds the table and the table holds these callbacks, so a strong pointer in
    // them would form a cycle. shared_from_this() needs a controller already owned by a
    // shared_ptr, so this can't move to the constructor.
    std::weak_ptr<OVLMoreViewController> weak = std::static_pointer_cast<OVLMoreViewController>(shared_from_this());
    auto& table = *moreTableView_;
    table.registerCell(kOVLMoreMenuItemTableViewCellIdentifier, [] { return std::make_shared<OVLMoreMenuItemTableViewCell>(); });
    table.registerCell(kOVLMoreMenuSectionTableViewCellIdentifier,
                       [] { return std::make_shared<OVLMoreMenuSectionTableViewCell>(); });
    // Once the controller is gone, the table reads as empty.
    table.dataSource.numberOfSections = [weak](ui::TableView&) {
        auto self = weak.lock();
        return self ? self->numberOfSections() : 0;
    };
    table.dataSource.numberOfRowsInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        return self ? self->numberOfRowsInSection(section) : 0;
    };
    table.dataSource.cellForRowAtIndexPath = [weak](ui::TableView& tableView, ui::IndexPath indexPath) {
        // Dequeued before the controller is checked, so the table gets a cell even when the
        // controller is gone.
        auto cell = tableView.dequeueReusableCellWithIdentifier(kOVLMoreMenuItemTableViewCellIdentifier);
        if (auto self = weak.lock())
            self->configureCell(static_cast<OVLMoreMenuItemTableViewCell&>(*cell), indexPath);
        return cell;
    };
    table.tableDelegate.viewForHeaderInSection = [weak](ui::TableView& tableView, int section) -> ui::ViewRef {
        auto self = weak.lock();
        auto header = std::static_pointer_cast<OVLMoreMenuSectionTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(kOVLMoreMenuSectionTableViewCellIdentifier));
        if (self) {
            const auto& titles = self->menuSectionTitlesDictionary();
            const auto title = titles.find(section);
            header->titleLabel()->setText(title == titles.end() ? "" : foundation::uppercased(title->second));
        }
        return header;
    };
    table.tableDelegate.heightForHeaderInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        return self ? self->heightForHeaderInSection(section) : kSectionHeaderHeight;
    };
    table.tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView& tableView, ui::IndexPath indexPath) {
        // Deselected at once, so the row doesn't stay marked when the viewer comes back from a
        // mail or a web page.
        tableView.deselectRowAtIndexPath(indexPath, true);
        // The code comes from the cell on screen; if the table gives none for this row, nothing is
        // run.
        auto cell = std::dynamic_pointer_cast<OVLMoreMenuItemTableViewCell>(tableView.cellForRowAtIndexPath(indexPath));
        if (auto self = weak.lock(); self && cell) self->processMenuItemSelection(cell->menuItemType);
    };
}

void OVLMoreViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void OVLMoreViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    // Reported here rather than in viewDidLoad(), so that a later return to the screen counts as
    // well.
    OVLAnalyticsUtility::trackStateForPage(pageName(), OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(
                                                           std::string("Settings"), std::string("More")));
}

std::string OVLMoreViewController::pageName() const
{
    return OVLAnalyticsUtility::pageNameForSectionName(std::string("Settings"), std::string("More"));
}

// Item codes by section, in the order the rows appear on screen. A code listed here must also have
// a title, because configureCell() looks it up with at(), which throws for a missing key.
const std::map<int, std::vector<int>>& OVLMoreViewController::menuItemsForSectionsDictionary()
{
    if (!menuItemsForSectionsDictionary_)
        menuItemsForSectionsDictionary_ = std::map<int, std::vector<int>>{
            {0, {ClearHistory, ResetTooltips}},
            {1, {ReviewApp, BugReport, Request, GeneralHelp}},
            {2, {TermsOfService, PrivacyPolicy}},
        };
    return *menuItemsForSectionsDictionary_;
}

const std::map<int, std::string>& OVLMoreViewController::menuItemTitlesDictionary()
{
    if (!menuItemTitlesDictionary_)
        menuItemTitlesDictionary_ = std::map<int, std::string>{
            {ClearHistory, "Clear History"},   {ResetTooltips, "Reset Tooltips"},     {BugReport, "Bug Report"},
            {Request, "Request"},              {GeneralHelp, "General Help"},         {TermsOfService, "Terms of Service"},
            {PrivacyPolicy, "Privacy Policy"}, {ReviewApp, "Review App"},
        };
    return *menuItemTitlesDictionary_;
}

// Keyed by the same section numbers as the item lists, so a new section needs an entry in both.
const std::map<int, std::string>& OVLMoreViewController::menuSectionTitlesDictionary()
{
    if (!menuSectionTitlesDictionary_)
        menuSectionTitlesDictionary_ = std::map<int, std::string>{{0, "General"}, {1, "Feedback"}, {2, "Legal"}};
    return *menuSectionTitlesDictionary_;
}

int OVLMoreViewController::numberOfRowsInSection(int section)
{
    const auto& sections = menuItemsForSectionsDictionary();
    const auto items = sections.find(section);
    return items == sections.end() ? 0 : static_cast<int>(items->second.size());
}

void OVLMoreViewController::configureCell(OVLMoreMenuItemTableViewCell& cell, ui::IndexPath indexPath)
{
    const auto& sections = menuItemsForSectionsDictionary();
    const auto items = sections.find(indexPath.section);
    // An unknown section or a row out of range leaves the cell as it was. The test for a negative
    // row must come before the cast to an unsigned index.
    if (items == sections.end() || indexPath.row < 0 || indexPath.row >= static_cast<int>(items->second.size())) return;
    const int code = items->second[static_cast<std::size_t>(indexPath.row)];
    cell.titleLabel()->setText(foundation::uppercased(menuItemTitlesDictionary().at(code)));
    cell.menuItemType = code;
    // Every row sets its alpha: a reused cell must not keep the dimming of
    // a feedback row.
    const bool dimmed = indexPath.section == kFeedbackSection && !mail::MailComposeViewController::canSendMail();
    // Dimming changes only the look: a tapped mail row still reaches
    // sendFeedbackEmailWithSubject(), which has the alert shown when mail is unavailable.
    cell.titleLabel()->setAlpha(dimmed ? kDimmedMailRowAlpha : 1.0);
}

double OVLMoreViewController::heightForHeaderInSection(int section) const
{
    return section == 0 ? kFirstSectionHeaderHeight : kSectionHeaderHeight;
}

void OVLMoreViewController::processMenuItemSelection(int menuItemType)
{
    const auto& titles = menuItemTitlesDictionary();
    const auto title = titles.find(menuItemType);
    // A code without a title is tracked with no item name instead of failing.
    const OptionalText itemTitle = title == titles.end() ? OptionalText() : OptionalText(title->second);
    // Tracked before the action, so the choice counts even if the viewer then answers "No" or
    // can't send mail.
    OVLAnalyticsUtility::trackStateForPage(
        OVLAnalyticsUtility::pageNameForSectionName(std::string("Settings"), std::string("More"), itemTitle),
        OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(std::string("Settings"), std::string("More"), itemTitle));
    const std::string webHost = OVLDataSettings::shared().channelWebHost;
    switch (menuItemType) {
    case ClearHistory: clearHistoryMenuItemSelected(); break;
    case ResetTooltips: resetTooltipsMenuItemSelected(); break;
    case BugReport: sendFeedbackEmailWithSubject("Orvandelyte Channel App: Bug Report"); break;
    case Request: sendFeedbackEmailWithSubject("Orvandelyte Channel App: Feature Request"); break;
    case GeneralHelp: sendFeedbackEmailWithSubject("Orvandelyte Channel App: Feedback"); break;
    case TermsOfService: showWebPage(webHost + "/ov/web/terms-of-use"); break;
    case PrivacyPolicy: showWebPage(webHost + "/ov/web/privacy-policy"); break;
    case ReviewApp: showWebPage(sdk::RatingPrompt::shared().storePageURL()); break;
    default: break;
    }
}

// The viewer's answer is not the return value: it arrives through alertViewClickedButtonAtIndex(),
// where the tag tells what was asked.
std::shared_ptr<ui::AlertView> OVLMoreViewController::showConfirmation(const std::string& title,
                                                                       const std::string& message, int tag)
{
    auto alert = std::make_shared<ui::AlertView>(title, message);
    alert->setCancelButtonTitle("No");
    alert->addButtonWithTitle("Yes");
    std::weak_ptr<OVLMoreViewController> weak = std::static_pointer_cast<OVLMoreViewController>(shared_from_this());
    alert->delegate.clickedButtonAtIndex = [weak](ui::AlertView& shown, int index) {
        if (auto self = weak.lock()) self->alertViewClickedButtonAtIndex(shown, index);
    };
    // Stored before show(), as the answer handler ignores an alert it can't find here.
    alertTags_[alert.get()] = tag;
    alert->show();
    return alert;
}

void OVLMoreViewController::clearHistoryMenuItemSelected()
{
    showConfirmation("Clear History",
                     "Recently Watched and Favorite videos will be removed from this device and from iCloud. Are you "
                     "sure you want to clear your viewing history?",
                     kClearHistoryAlertTag);
}

void OVLMoreViewController::resetTooltipsMenuItemSelected()
{
    showConfirmation("Reset Tooltips?", "Are you sure you want to reset tooltips?", kResetTooltipsAlertTag);
}

void OVLMoreViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex)
{
    const auto found = alertTags_.find(&alert);
    if (found == alertTags_.end()) return;
    // Copied out because the erase below ends the entry's life. The entry goes whichever button
    // was tapped, so a second call for this alert does nothing, and a later alert at the same
    // address finds no stale tag.
    const int tag = found->second;
    alertTags_.erase(found);
    // The first button after the cancel button is "Yes".
    const int firstOtherButtonIndex = alert.cancelButtonIndex() + 1;
    // If "No" has index 0, "Yes" has 1; any other index changes nothing beyond dropping the tag.
    if (buttonIndex != firstOtherButtonIndex) return;
    if (tag == kClearHistoryAlertTag) clearHistory();
    else if (tag == kResetTooltipsAlertTag) resetTooltips();
}

void OVLMoreViewController::clearHistory()
{
    OVLAnalyticsUtility::trackAction("Clear History", OVLAnalyticsUtility::clearHistoryDictionaryWithPageName(pageName()));
    OVLDataStore::sharedDataStore()->clearUserHistory();
    auto& defaults = foundation::UserDefaults::standard();
    // The record under this key goes too, so code that reads it finds it unset, as on a first run.
    defaults.removeObjectForKey(kOVLHasNewFeatureSplashBeenShownKey);
    defaults.synchronize();
}

void OVLMoreViewController::resetTooltips()
{
    auto& defaults = foundation::UserDefaults::standard();
    // Removing the keys, rather than writing zero or false, suits flags and counters alike: either
    // is unset afterwards.
    for (const auto& key : tooltipUserDefaultsKeys()) defaults.removeObjectForKey(key);
    defaults.synchronize();
}

// The body opens with two line breaks, which leave room for the viewer's own text above the device
// details.
std::string OVLMoreViewController::feedbackEmailBody()
{
    const auto& bundle = foundation::mainBundleInfo();
    return "\n\n< Version: " + bundle.shortVersion() + " (" + bundle.build() + "), Hardware: " + ui::Device::model() +
           " , iPhone OS: " + ui::Device::systemVersion() + ", APN Token: " + pushTokenText() + ">";
}

void OVLMoreViewController::sendFeedbackEmailWithSubject(const std::string& subject)
{
    if (!ovlCanSendMailOrExplain()) return;
    auto composer = std::make_shared<mail::MailComposeViewController>();
    composer->setToRecipients({feedbackAddress()});
    composer->setSubject(subject);
    // The false marks the body as plain text, not HTML, so its line breaks and angle brackets
    // stand as written.
    composer->setMessageBody(feedbackEmailBody(), false);
    std::weak_ptr<OVLMoreViewController> weak = std::static_pointer_cast<OVLMoreViewController>(shared_from_this());
    composer->mailComposeDelegate = [weak](mail::MailComposeViewController& controller, mail::MailComposeResult result,
                                           const std::optional<foundation::Error>& error) {
        if (auto self = weak.lock()) self->mailComposeControllerDidFinish(controller, result, error);
    };
    presentViewController(composer, true);
}

void OVLMoreViewController::mailComposeControllerDidFinish(mail::MailComposeViewController&,
                                                           mail::MailComposeResult result,
                                                           const std::optional<foundation::Error>& error)
{
    // Any result other than Failed closes the composer, provided that no error came with it.
    if (result != mail::MailComposeResult::Failed && !error) {
        dismissViewController(true);
        return;
    }
    auto alert = std::make_shared<ui::AlertView>("Email Error", "There was an error sending your email.");
    alert->setCancelButtonTitle("Dismiss");
    alert->show();
}

void OVLMoreViewController::showWebPage(const std::string& url) { ui::Application::shared().openURL(url); }

}  // namespace ovl
