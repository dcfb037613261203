/*
 * Shows four share buttons over an optional snapshot, opens a posting sheet or mail composer or
 * copies the link, and reports a completed share before closing itself. Loading the view starts
 * the shortening of the link, whose answer arrives later in shortenedSharingURL_; until then, or
 * after a failure, determinePostURL gives the full link. The sharing URL must be set before the
 * view loads for that step to start the shortening. Callbacks hold the controller weakly, so a
 * late answer does nothing once it is gone.
 */
#include "phone/browse/sharing_view_controller.h"

#include "services/app/link_shortener_settings.h"
#include "phone/browse/mail_availability.h"
#include "services/app/analytics_utility.h"
#include "phone/shell/sharing_text_content_helper.h"
#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/screen.h"
#include "platform/ui/tap_gesture_recognizer.h"

namespace ovl {

namespace {

constexpr double kButtonSide = 64;
constexpr double kButtonGap = 6;
constexpr double kContainerHeight = 160;

// An empty string counts as blank too, since the search finds no character at all.
bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// isn't replaced again: "a" to "aa" turns "aba" into "aabaa" and stops. An empty search text would
// match at every position and never end, hence the early return.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::shared_ptr<ui::Button> makeChannelButton(const char* picture)
{
    auto button = ui::View::make<ui::Button>(ui::Rect::make(0, 0, kButtonSide, kButtonSide));
    button->setImage(ui::Image::named(picture));
    // The pressed look is found by name: share_email goes with share_email_active.
    button->setImage(ui::Image::named(std::string(picture) + "_active"), ui::ControlStateHighlighted);
    return button;
}

}  // namespace

OVLSharingViewController::~OVLSharingViewController() = default;

// shared_from_this needs a shared_ptr that already owns the controller, so this can't be used in a
// constructor.
std::weak_ptr<OVLSharingViewController> OVLSharingViewController::weakSelf()
{
    return std::static_pointer_cast<OVLSharingViewController>(shared_from_this());
}

// An empty string is stored as no URL, so later checks need only ask whether a value is present.
void OVLSharingViewController::setSharingURL(const std::string& url)
{
    if (url.empty())
        sharingURL_.reset();
    else
        sharingURL_ = url;
}

std::string OVLSharingViewController::effectiveShareButtonsText() const
{
    return shareButtonsText_ && !isBlank(*shareButtonsText_) ? *shareButtonsText_ : "Share";
}

void OVLSharingViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    // The width is 4 * 64 + 3 * 6 = 274, exactly the four buttons and the gaps between them.
    auto container = ui::View::make(ui::Rect::make(0, 0, 4 * kButtonSide + 3 * kButtonGap, kContainerHeight));
    root->addSubview(container);
    root->addConstraint(ui::LayoutConstraint::make(container, ui::LayoutAttribute::CenterX, ui::LayoutRelation::Equal,
                                                   root, ui::LayoutAttribute::CenterX, 1, 0));
    // Kept as a member so that setInterfaceOrientation can shift the whole group of buttons later.
    containerViewCenterYConstraint = ui::LayoutConstraint::make(container, ui::LayoutAttribute::CenterY,
                                                                ui::LayoutRelation::Equal, root,
                                                                ui::LayoutAttribute::CenterY, 1, kPortraitContainerOffset);
    root->addConstraint(containerViewCenterYConstraint);
    shareButtonsLabel = ui::View::make<ui::Label>(ui::Rect::make(0, 0, container->bounds().width(), 40));
    shareButtonsLabel->setTextAlignment(ui::TextAlignment::Center);
    container->addSubview(shareButtonsLabel);
    facebookButton = makeChannelButton("share_facebook");
    twitterButton = makeChannelButton("share_twitter");
    emailButton = makeChannelButton("share_email");
    copyLinkButton = makeChannelButton("share_copyLink");
    const std::shared_ptr<ui::Button> buttons[] = {facebookButton, twitterButton, emailButton, copyLinkButton};
    for (int i = 0; i < 4; ++i) {
        // The buttons start at x = 0, 70, 140 and 210, and the last one ends at 274, the
        // container's right edge. Their top at 64 lies below the label, which is 40 high.
        buttons[i]->setFrame(ui::Rect::make(i * (kButtonSide + kButtonGap), 64, kButtonSide, kButtonSide));
        container->addSubview(buttons[i]);
    }
    auto weak = weakSelf();
    // Makes a tap handler out of a member function. The locked pointer also keeps the controller
    // alive until the action returns, even if the action closes the sheet.
    const auto on = [weak](void (OVLSharingViewController::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto sheet = weak.lock()) (sheet.get()->*action)();
        };
    };
    facebookButton->addTarget(on(&OVLSharingViewController::facebookShareButtonTapped), ui::ControlEventTouchUpInside);
    twitterButton->addTarget(on(&OVLSharingViewController::twitterShareButtonTapped), ui::ControlEventTouchUpInside);
    emailButton->addTarget(on(&OVLSharingViewController::emailShareButtonTapped), ui::ControlEventTouchUpInside);
    copyLinkButton->addTarget(on(&OVLSharingViewController::copyLinkButtonTapped), ui::ControlEventTouchUpInside);
    setView(root);
}

void OVLSharingViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    if (titleLabel) {
        navigationItem().setTitle("Share");
        titleLabel->setAttributedText(
            ui::AttributedString(foundation::uppercased("Share"), ovlNavigationBarTitleAttributes()));
    }
    shareButtonsLabel->setText(foundation::uppercased(effectiveShareButtonsText()));
    if (auto font = ovlShareButtonsLabelFont()) shareButtonsLabel->setFont(*font);
    shareButtonsLabel->setTextColor(ovlTitleColor());
    // An unavailable service is only dimmed, not disabled, here and for the two buttons below.
    // Availability is read once at load, so composeEmail checks again before it opens a composer.
    twitterButton->setAlpha(social::ComposeViewController::isAvailableForServiceType(social::ServiceType::Twitter) ? 1.0
                                                                                                                  : kDimmedAlpha);
    facebookButton->setAlpha(
        social::ComposeViewController::isAvailableForServiceType(social::ServiceType::Facebook) ? 1.0 : kDimmedAlpha);
    emailButton->setAlpha(mail::MailComposeViewController::canSendMail() ? 1.0 : kDimmedAlpha);
    // The list is copied first, so removing recognizers doesn't disturb the loop. Afterwards the
    // tap added below is the only recognizer on the view.
    const auto earlier = view()->gestureRecognizers();
    for (const auto& recognizer : earlier) view()->removeGestureRecognizer(recognizer.get());
    auto tap = std::make_shared<ui::TapGestureRecognizer>(1);
    auto weak = weakSelf();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto sheet = weak.lock()) sheet->sharingViewTapped();
    });
    view()->addGestureRecognizer(tap);
    // An orientation set before the view was loaded found no constraint to change; passing the
    // stored value again applies it now.
    setInterfaceOrientation(interfaceOrientation_);
    initiateSharingURLShortening();
}

void OVLSharingViewController::initiateSharingURLShortening()
{
    if (!sharingURL_) return;
    // The settings are applied before the shortener is created or used, on each call that has a
    // URL.
    OVLLinkShortenerSettings::shared().configureLinkShortener();
    // Created once and kept, so later calls reuse the same delegate.
    if (!linkShortener_) {
        auto weak = weakSelf();
        social::LinkShortenerDelegate delegate;
        delegate.didShorten = [weak](const std::string&, const std::string& shortURL) {
            if (auto sheet = weak.lock()) sheet->shortenedSharingURL_ = shortURL;
        };
        delegate.didFail = [weak](const std::string& longURL, long statusCode, const std::string& statusText) {
            foundation::logf("Shortening failed for link %s: status code: %ld, status text: %s", longURL.c_str(),
                             statusCode, statusText.c_str());
            // Drops a short link from an earlier attempt as well, so that posts go back to the
            // full link.
            if (auto sheet = weak.lock()) sheet->shortenedSharingURL_.reset();
        };
        linkShortener_ = std::make_unique<social::LinkShortener>(std::move(delegate));
    }
    linkShortener_->shortenURL(*sharingURL_);
}

std::optional<std::string> OVLSharingViewController::determinePostURL() const
{
    // Prefers the short link. The result is empty only when there is neither a short nor a full
    // link, and callers have to handle that.
    return shortenedSharingURL_ ? shortenedSharingURL_ : sharingURL_;
}

void OVLSharingViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    if (!snapshotView_) return;
    auto dimming = ui::View::make(view()->frame());
    dimming->setBackgroundColor(ovlOverlayDefaultColor());
    // Order matters here: the dimming goes to the back first and the snapshot then goes behind it.
    // From back to front this gives snapshot, dimming, buttons; the other way round the snapshot
    // would cover the dimming.
    view()->addSubview(dimming);
    view()->sendSubviewToBack(dimming.get());
    view()->addSubview(snapshotView_);
    view()->sendSubviewToBack(snapshotView_.get());
}

void OVLSharingViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    if (!trackScreenLoad_) return;
    OVLAnalyticsUtility::trackStateForPage(
        OVLAnalyticsUtility::pageNameForSectionName(trackingSectionName_, std::string("Share")),
        OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(trackingSectionName_, std::string("Share")));
}

void OVLSharingViewController::setInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    interfaceOrientation_ = orientation;
    // The constraint is null until loadView has run. The orientation is stored either way, for
    // viewDidLoad to apply.
    if (containerViewCenterYConstraint)
        containerViewCenterYConstraint->setConstant(ui::isLandscape(orientation) ? kLandscapeContainerOffset
                                                                             : kPortraitContainerOffset);
    auto weak = weakSelf();
    // The layout pass runs later from the main queue. By then the controller may be gone, or its
    // view may not be loaded, so both are checked inside the block.
    foundation::MainQueue::async([weak] {
        auto sheet = weak.lock();
        if (!sheet || !sheet->isViewLoaded()) return;
        sheet->view()->setNeedsLayout();
        sheet->view()->layoutIfNeeded();
    });
}

void OVLSharingViewController::trackShareForPlatform(const std::string& platform)
{
    OVLAnalyticsUtility::trackAction("Share Item", OVLAnalyticsUtility::appendSharePlatform(platform, trackingData_));
}

void OVLSharingViewController::dismissAfterCompletedShare()
{
    if (!allowDismiss_) return;
    // The presenter is asked so that this sheet itself closes; a dismissal sent to the sheet would
    // close what it presents, as mailComposeFinished does with the composer.
    if (auto presenter = presentingViewController()) presenter->dismissViewController(true);
}

void OVLSharingViewController::composeFacebookPost() { composePostWithText(facebookContent_, social::ServiceType::Facebook); }

void OVLSharingViewController::composeTweet() { composePostWithText(twitterContent_, social::ServiceType::Twitter); }

void OVLSharingViewController::composePostWithText(const std::string& text, social::ServiceType service)
{
    auto sheet = social::ComposeViewController::composeViewControllerForServiceType(service);
    // Without any link the sheet still opens, with the text alone.
    if (const auto url = determinePostURL()) sheet->addURL(*url);
    sheet->setInitialText(text);
    auto weak = weakSelf();
    const std::string platform = social::serviceTypeName(service);
    sheet->completionHandler = [weak, platform](social::ComposeResult result) {
        // The posting sheet may answer off the main thread.
        foundation::MainQueue::async([weak, platform, result] {
            auto self = weak.lock();
            // Only Done counts as a share. After any other result nothing is reported and the
            // share buttons stay on screen for another try.
            if (!self || result != social::ComposeResult::Done) return;
            self->trackShareForPlatform(platform);
            self->dismissAfterCompletedShare();
        });
    };
    presentViewController(sheet, true);
}

void OVLSharingViewController::composeEmail()
{
    if (!ovlCanSendMailOrExplain()) return;
    const auto postURL = determinePostURL();
    // The content was written with the full link, so it needs changing only when a different,
    // shortened link has arrived. The change is made in emailContent_ itself, so it also holds for
    // later mails.
    if (postURL && sharingURL_ && *postURL != *sharingURL_) {
        // The body holds the link as HTML text.
        replaceAll(emailContent_, escapedHTML(*sharingURL_), escapedHTML(*postURL));
        // Catches places where the link stands unescaped. If escaping changes nothing, the first
        // pass has already found them; a link with an ampersand is one where the two forms differ.
        if (escapedHTML(*sharingURL_) != *sharingURL_) replaceAll(emailContent_, *sharingURL_, *postURL);
    }
    auto composer = std::make_shared<mail::MailComposeViewController>();
    composer->setSubject(emailSubject_);
    composer->setMessageBody(emailContent_, true);
    auto weak = weakSelf();
    composer->mailComposeDelegate = [weak](mail::MailComposeViewController& controller, mail::MailComposeResult result,
                                           const std::optional<foundation::Error>& error) {
        if (auto self = weak.lock()) self->mailComposeFinished(controller, result, error);
    };
    presentViewController(composer, true);
}

void OVLSharingViewController::mailComposeFinished(mail::MailComposeViewController&, mail::MailComposeResult result,
                                                   const std::optional<foundation::Error>& error)
{
    // Returns before the dismissal below, so the composer stays open under the alert and the mail
    // can be tried again.
    if (result == mail::MailComposeResult::Failed || error) {
        auto alert = std::make_shared<ui::AlertView>("Email Error", "There was an error sending your email.");
        alert->setCancelButtonTitle("Dismiss");
        alert->show();
        return;
    }
    auto weak = weakSelf();
    // The composer has to be gone before this sheet closes, so the rest waits for the completion.
    // Sent is reported and closes the sheet, Saved closes it without a report, and a cancelled
    // mail leads back to the share buttons.
    dismissViewController(true, [weak, result] {
        auto self = weak.lock();
        if (!self) return;
        if (result == mail::MailComposeResult::Sent) self->trackShareForPlatform("Email");
        if (result == mail::MailComposeResult::Sent || result == mail::MailComposeResult::Saved)
            self->dismissAfterCompletedShare();
    });
}

void OVLSharingViewController::copyLinkButtonTapped()
{
    const auto url = determinePostURL();
    // Without a link the pasteboard keeps its content and no share is reported.
    if (!url) return;
    ui::Pasteboard::general().setString(*url);
    trackShareForPlatform("Copy Link");
    dismissAfterCompletedShare();
}

// A tap on the view closes the sheet like a completed share does, but reports nothing.
void OVLSharingViewController::sharingViewTapped()
{
    if (!allowDismiss_) return;
    if (auto presenter = presentingViewController()) presenter->dismissViewController(true);
}

}  // namespace ovl
