/*
 * Drives the phone's start-up from a first network report to the segue into the rest of the app.
 * The views are built first, then the notification observers are registered, and the reachability
 * monitor starts when the screen is about to appear. A reachability report or the app becoming
 * active starts the feed synchronisation; its success begins the watch on the featured-videos
 * feed, and that feed's loaded state opens the way out. The completion, connection and update
 * flags are shared by these paths, since the feeds, the network and an update demand can report in
 * different orders. The screen leaves only when the downloads are complete, the host is reachable
 * and no update is required.
 */
#include "phone/shell/application_loading_view_controller.h"

#include <cmath>

#include "services/data/data_store.h"
#include "services/data/feed_dictionary.h"
#include "services/data/feed_settings_utility.h"
#include "services/app/analytics_utility.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/random.h"
#include "platform/foundation/url.h"
#include "platform/sdk/rating_prompt.h"
#include "platform/ui/animation.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

constexpr const char* kClassName = "OVLApplicationLoadingViewController";
constexpr double kReachabilityInterval = 2.0;
// Where the logo container sits: the sun's centre meets the glow the
// backgrounds draw 170 points from the top.
constexpr double kContainerTop = 124;
// Used for screens 480 points high: the container moves up by 124 - 46 = 78 points, which puts the
// sun's centre at 46 + 46 = 92.
constexpr double kShortScreenContainerTop = 46;
constexpr double kSunSize = 92;

// The numbers go into the start-up log line, and 2 (background) is also what keeps
// performStartupSequence from synchronising. The return after the switch covers a value outside
// the three enumerators.
int applicationStateValue()
{
    switch (foundation::ApplicationLifecycle::shared().state()) {
    case foundation::ApplicationState::Active: return 0;
    case foundation::ApplicationState::Inactive: return 1;
    case foundation::ApplicationState::Background: return 2;
    }
    return 0;
}

std::string loadingPageName() { return OVLAnalyticsUtility::pageNameForSectionName(std::string("Loading")); }

std::shared_ptr<OVLDataAPISynchronizer> synchronizer() { return OVLDataStore::sharedDataStore()->synchronizer(); }

// The feed dictionary the synchroniser asks for: the settings' address, else
// the channel's web host's.
std::string feedDictionaryAddress()
{
    // The argument of value_or is evaluated before the call, so remoteURL() runs even when the
    // settings supply an address.
    return OVLFeedSettingsUtility::feedDictionaryURL().value_or(OVLFeedDictionary::remoteURL());
}

}  // namespace

// The static lives as long as the process and is returned by reference, so assigning to it
// replaces the factory for later screens too. A replacement takes effect at the next
// viewWillAppear; a monitor already made is kept until then.
OVLApplicationLoadingViewController::ReachabilityFactory& OVLApplicationLoadingViewController::reachabilityFactory()
{
    static ReachabilityFactory factory = channelWebHostReachability;
    return factory;
}

std::shared_ptr<net::Reachability> OVLApplicationLoadingViewController::channelWebHostReachability()
{
    // The host of the feed dictionary the synchroniser asks for.
    return net::Reachability::forURL(feedDictionaryAddress());
}

OVLApplicationLoadingViewController::~OVLApplicationLoadingViewController()
{
    // Covers a controller destroyed without viewDidDisappear having stopped its monitor.
    if (reachability_) reachability_->stopNotifier();
}

// Callbacks kept by buttons, notifications and the synchroniser capture this pointer, so they
// don't extend the controller's life. It needs a shared_ptr that already owns the object, so it
// can't be called from a constructor or the destructor.
std::weak_ptr<OVLApplicationLoadingViewController> OVLApplicationLoadingViewController::weakSelf()
{
    return std::static_pointer_cast<OVLApplicationLoadingViewController>(shared_from_this());
}

// Frames are worked out from the screen bounds, centred by halving the spare width: on a 320-point
// screen the sun starts at (320 - 92) / 2 = 114. The view tree owns the subviews and the members
// only watch them, hence the null checks wherever they are used.
void OVLApplicationLoadingViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make<ui::View>(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    setView(root);

    auto container = ui::View::make<ui::View>(ui::Rect::make(0, kContainerTop, bounds.size.width, 170));
    root->addSubview(container);
    // Kept in a member because performStartupSequence changes its constant on short screens.
    containerViewYPositionContstraint_ =
        ui::LayoutConstraint::make(container, ui::LayoutAttribute::Top, ui::LayoutRelation::Equal, root,
                                   ui::LayoutAttribute::Top, 1, kContainerTop);
    root->addConstraint(containerViewYPositionContstraint_);

    auto sun = ui::View::make<ui::ImageView>(
        ui::Rect::make((bounds.size.width - kSunSize) / 2, 0, kSunSize, kSunSize));
    container->addSubview(sun);
    loadingSunImageView_ = sun;
    // The logo starts 12 points below the sun, at 104, and ends at 104 + 66 = 170, exactly the
    // container's height. A change to either size needs the container's height changed with it.
    auto logo = ui::View::make<ui::ImageView>(ui::Rect::make((bounds.size.width - 250) / 2, kSunSize + 12, 250, 66));
    container->addSubview(logo);
    logoImageView_ = logo;

    auto status = ui::View::make<ui::ImageView>(
        ui::Rect::make((bounds.size.width - 280) / 2, bounds.size.height - 136, 280, 34));
    root->addSubview(status);
    statusImageView_ = status;
    auto statusText = ui::View::make<ui::ImageView>(
        ui::Rect::make((bounds.size.width - 280) / 2, bounds.size.height - 90, 280, 18));
    statusText->setImage(ui::Image::named("status_text_loading"));
    root->addSubview(statusText);
    statusTextImageView_ = statusText;

    // The button spans from 120 to 74 points above the bottom edge, overlapping both status
    // images. It therefore starts hidden and is brought to the front when shown.
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setFrame(ui::Rect::make((bounds.size.width - 200) / 2, bounds.size.height - 120, 200, 46));
    button->setTitle("UPDATE NOW");
    button->setTitleColor(ovlBaseBlackColor());
    if (auto font = ovlGothamMediumWithSize(16)) button->titleLabel()->setFont(*font);
    button->setBackgroundColor(ovlSunLogoYellowColor());
    // Half of the 46-point height, which gives the button fully rounded ends.
    button->layer()->setCornerRadius(23);
    button->setHidden(true);
    // The controller owns the view, the view owns the button and the button owns this handler; a
    // strong capture would close that cycle and keep the screen alive.
    std::weak_ptr<OVLApplicationLoadingViewController> weak = weakSelf();
    button->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->gotoAppStoreButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    root->addSubview(button);
    gotoAppStoreButton_ = button;
}

void OVLApplicationLoadingViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    std::weak_ptr<OVLApplicationLoadingViewController> weak = weakSelf();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // No sender filter is given, because the monitor is created later and replaced at each
    // appearance. The comparison runs inside the queued block, so a report still waiting when the
    // monitor is replaced is dropped.
    notificationObservations_.push_back(
        center.addObserver(net::kReachabilityChangedNotification, nullptr, [weak](const foundation::Notification& n) {
            auto monitor = std::dynamic_pointer_cast<net::Reachability>(n.object);
            if (!monitor) return;
            foundation::MainQueue::async([weak, monitor] {
                if (auto self = weak.lock(); self && monitor == self->reachability_)
                    self->updateInterfaceWithReachability(*monitor);
            });
        }));
    notificationObservations_.push_back(
        center.addObserver(kOVLAppUpdateRequiredNotification, nullptr, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) {
                // Set before the notice is drawn; from then on the flag blocks the segue and makes
                // later online reports keep the update splash.
                self->applicationUpdateRequired_ = true;
                self->displayAppUpdateRequiredUI();
            }
        }));
    notificationObservations_.push_back(center.addObserver(
        foundation::UIApplicationDidBecomeActiveNotification, nullptr, [weak](const foundation::Notification&) {
            // Picks up a start that was skipped while the app was in the background. It doesn't
            // wait for a reachability report, so the feeds may finish loading before the
            // connection is known.
            if (auto self = weak.lock()) self->performStartupSequence();
        }));
}

void OVLApplicationLoadingViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    // Zero alpha is the starting point of the fade in displayAppUpdateRequiredUI.
    if (auto button = gotoAppStoreButton()) {
        button->setEnabled(false);
        button->setAlpha(0);
    }
    applyBackgroundImage();
    trackViewLoad();
    // The old monitor is stopped before its pointer is replaced, as nothing here could reach it
    // afterwards. Analytics receives the new one before it starts reporting.
    if (reachability_) reachability_->stopNotifier();
    reachability_ = reachabilityFactory()();
    OVLAnalyticsUtility::setHostReachability(reachability_);
    if (reachability_) reachability_->startNotifier(kReachabilityInterval, {});
    if (auto status = statusImageView()) {
        const auto number = foundation::RandomSource::shared().uniformInteger(1, 3);
        status->setImage(ui::Image::named("status_image" + std::to_string(number)));
    }
}

void OVLApplicationLoadingViewController::viewDidDisappear(bool animated)
{
    OVLViewController::viewDidDisappear(animated);
    notificationObservations_.clear();
    // The controller can outlive its screen, and a Retry tapped then would start another
    // synchronisation.
    dismissRetryAlert();
    if (auto sun = loadingSunImageView()) stopImageViewRotation(*sun);
    if (reachability_) reachability_->stopNotifier();
    storeObserver_.unobserveAll();
}

// Runs at each appearance, so the look can change when the screen returns. The list must not be
// empty, since the random number indexes it directly.
void OVLApplicationLoadingViewController::applyBackgroundImage()
{
    const auto& looks = OVLLoadingBackgroundImageInfo::loadingBackgroundImageInfoArray();
    look_ = looks[foundation::RandomSource::shared().uniform(static_cast<std::uint32_t>(looks.size()))];
    view()->layer()->setContents(ui::Image::named(look_->backgroundImageName()));
    if (auto logo = logoImageView()) logo->setImage(ui::Image::named(look_->logoImageName()));
    if (auto sun = loadingSunImageView()) {
        auto image = ui::Image::named("logo_loadingSun");
        // Template rendering takes only the shape from the image and fills it with the tint, so a
        // single sun image serves looks of different colours. Without it the tint set below would
        // have no effect.
        sun->setImage(image ? image->withRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
        sun->setTintColor(look_->sunLogoColor());
        rotateImageView(*sun);
    }
}

void OVLApplicationLoadingViewController::rotateImageView(ui::ImageView& imageView)
{
    auto rotation = ui::BasicAnimation::make("transform.rotation.z");
    // One full turn, 2 * pi radians, in 6 seconds: 60 degrees a second. Ending on a whole turn
    // lets the repeats join without a visible jump.
    rotation->toValue = 6.2831855;
    rotation->duration = 6.0;
    rotation->cumulative = true;
    rotation->repeatCount = ui::Animation::kRepeatForever;
    imageView.layer()->addAnimation(*rotation, kRotationAnimationKey);
}

void OVLApplicationLoadingViewController::stopImageViewRotation(ui::ImageView& imageView)
{
    imageView.layer()->removeAnimation(kRotationAnimationKey);
}

void OVLApplicationLoadingViewController::trackViewLoad()
{
    OVLAnalyticsUtility::trackStateForPage(loadingPageName(), OVLAnalyticsUtility::screenLoadDictionaryForAppLoading());
}

void OVLApplicationLoadingViewController::performStartupSequence()
{
    // A finished download or a run under way makes this a no-op, which lets both the reachability
    // report and the did-become-active observer call it freely.
    if (downloadsComplete_ || startupSequenceInProgress_) return;
    if (ui::Screen::main().bounds().size.height == 480 && containerViewYPositionContstraint_)
        containerViewYPositionContstraint_->setConstant(kShortScreenContainerTop);
    foundation::log("starting feed downloads");
    OVLAnalyticsUtility::trackAction("Download Started", OVLAnalyticsUtility::loadingActionDictionary());
    foundation::log(std::string("-[") + kClassName + " performStartupSequence] appState: " +
                    std::to_string(applicationStateValue()));
    // In the background the in-progress flag stays false, so the next activation passes the guard
    // above and tries again.
    if (applicationStateValue() != 2) synchronizeFeedData();
}

// Retry calls this directly rather than through performStartupSequence: a failure leaves the
// in-progress flag set, and the guard there would turn the retry away.
void OVLApplicationLoadingViewController::synchronizeFeedData()
{
    startupSequenceInProgress_ = true;
    std::weak_ptr<OVLApplicationLoadingViewController> weak = weakSelf();
    synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler(
        [weak](bool success, const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (success) {
                OVLAnalyticsUtility::trackAction("Data Ready", OVLAnalyticsUtility::loadingActionDictionary());
                // Drops an earlier watch first, so a repeated synchronisation doesn't have two
                // observers handling the same state change.
                self->storeObserver_.unobserveAll();
                self->observeDataStore();
            } else if (error) {
                foundation::log("Initial data loading error: " + error->localizedDescription());
                self->presentRetrySyncronizationAlertForError(error, feedDictionaryAddress());
            }
        });
}

// The Initial option delivers the present state at once, so a feed that loaded before the watch
// began is still noticed. The callback ignores the change it is given and reads the state afresh.
void OVLApplicationLoadingViewController::observeDataStore()
{
    std::weak_ptr<OVLApplicationLoadingViewController> weak = weakSelf();
    // The store's synchroniser lives as long as the store: its key path
    // "feedDictionary.featuredVideosFeed.state" is the store's
    // "synchronizer.feedDictionary.featuredVideosFeed.state".
    storeObserver_.observe(synchronizer(), "feedDictionary.featuredVideosFeed.state",
                           foundation::ObservingOptions::Initial | foundation::ObservingOptions::New,
                           [weak](const foundation::Change&) {
                               if (auto self = weak.lock()) self->featuredFeedStateDidChange();
                           });
}

void OVLApplicationLoadingViewController::featuredFeedStateDidChange()
{
    const auto& dictionary = synchronizer()->feedDictionary();
    const auto feed = dictionary ? dictionary->featuredVideosFeed() : nullptr;
    // The dictionary or the feed may not exist yet; there is nothing to decide until a later
    // change.
    if (!feed) return;
    switch (feed->state()) {
    case OVLAPIDownloadableStateFailure:
        presentRetrySyncronizationAlertForError(feed->error(), feed->remoteURL());
        break;
    case OVLAPIDownloadableStateLoaded:
        // Stays true for the rest of the controller's life, so a later loss of network doesn't
        // cause a second download.
        downloadsComplete_ = true;
        dismissRetryAlert();
        // If the host is unreachable or has not reported yet, the screen stays, and
        // updateInterfaceWithReachability takes it out at the next online report.
        if (hasInternetConnection_ && !applicationUpdateRequired_) {
            startupSequenceInProgress_ = false;
            applicationDataLoaded();
        }
        break;
    default: break;
    }
}

void OVLApplicationLoadingViewController::applicationDataLoaded()
{
    // Checked again here because the reachability path calls this knowing only that the host is
    // reachable and the downloads are complete; an update demand must still hold the screen.
    if (!downloadsComplete_ || !hasInternetConnection_ || applicationUpdateRequired_) return;
    performSegueWithIdentifier(kOVLInitialLoadingCompleteSegue, shared_from_this());
}

void OVLApplicationLoadingViewController::updateInterfaceWithReachability(const net::Reachability& reachability)
{
    foundation::log(std::string("-[") + kClassName + " updateInterfaceWithReachability:]");
    hasInternetConnection_ = reachability.currentStatus() != net::Reachability::Status::NotReachable;
    // Not simply the opposite of the connection flag: before the first report both are false, so a
    // failure that early still shows the retry alert.
    offlineNoticeShown_ = !hasInternetConnection_;
    if (hasInternetConnection_) {
        // An update requirement is final: a late reachability report keeps the update notice.
        displaySplashImage(applicationUpdateRequired_ ? ui::Image::named("splash_update") : nullptr);
    } else {
        // The offline notice says what the retry alert would: the sync
        // starts again by itself once the host answers.
        startupSequenceInProgress_ = false;
        dismissRetryAlert();
        displaySplashImage(ui::Image::named("splash_internet"));
    }
    // The branding and status images give way to the offline splash and return with the
    // connection.
    for (const auto& view : {logoImageView(), loadingSunImageView(), statusTextImageView(), statusImageView()})
        if (view) view->setHidden(!hasInternetConnection_);
    if (!hasInternetConnection_) return;
    // With the downloads complete the screen leaves, whatever the in-progress
    // flag says: a network flap clears the flag, and the start-up sequence
    // does nothing once the downloads are complete.
    if (downloadsComplete_) {
        applicationDataLoaded();
    } else if (!startupSequenceInProgress_) {
        performStartupSequence();
        foundation::log("startup sequence initiated");
    }
}

// A null image takes the splash away. Otherwise one image view is reused: a swap changes the
// picture and raises it to the front, but keeps the frame sized from the image that created it.
void OVLApplicationLoadingViewController::displaySplashImage(const ui::ImageRef& image)
{
    if (auto splash = splashImageView()) {
        if (image) {
            splash->setImage(image);
            view()->bringSubviewToFront(splash.get());
        } else {
            splash->removeFromSuperview();
            // Forgets the removed view, so the next notice builds a new one instead of updating
            // one that is off screen.
            splashImageView_.reset();
        }
        return;
    }
    if (!image) return;
    auto splash = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, image->size().width, image->size().height));
    splash->setImage(image);
    view()->addSubview(splash);
    splashImageView_ = splash;
}

void OVLApplicationLoadingViewController::displayAppUpdateRequiredUI()
{
    // The splash goes up first because it is placed above the other views; the button is raised
    // after it, or it would be covered and couldn't be tapped.
    displaySplashImage(ui::Image::named("splash_update"));
    auto button = gotoAppStoreButton();
    if (!button) return;
    button->setHidden(false);
    button->setEnabled(true);
    view()->bringSubviewToFront(button.get());
    std::weak_ptr<ui::Button> weakButton = button;
    ui::ViewAnimation::animate(0.3, [weakButton] {
        if (auto b = weakButton.lock()) b->setAlpha(1.0);
    });
}

void OVLApplicationLoadingViewController::gotoAppStoreButtonTapped()
{
    const std::string url = sdk::RatingPrompt::shared().storePageURL();
    auto& application = ui::Application::shared();
    if (application.canOpenURL(url)) application.openURL(url);
}

void OVLApplicationLoadingViewController::presentRetrySyncronizationAlertForError(
    const std::optional<foundation::Error>& error, const std::string& url)
{
    // Feed changes are ignored from here until a new synchronisation succeeds and sets up the
    // watch again. When the feed itself failed, this runs inside that observer's own callback.
    storeObserver_.unobserveAll();
    if (auto shown = retryAlert_.lock(); shown && shown->isVisible()) return;
    if (!offlineNoticeShown_) {
        auto alert = std::make_shared<ui::AlertView>(kRetryAlertTitle, kRetryAlertMessage);
        std::weak_ptr<OVLApplicationLoadingViewController> weak = weakSelf();
        alert->addButtonWithTitle("Retry", [weak] {
            if (auto self = weak.lock()) self->synchronizeFeedData();
        });
        alert->show();
        retryAlert_ = alert;
    }
    // Reached with the offline notice up as well, so a failure that shows no alert is still
    // tracked. An empty address is sent as a null value rather than as an empty string.
    OVLTrackingData supplementary;
    supplementary["feed url"] = url.empty() ? foundation::Value() : foundation::Value(url);
    OVLAnalyticsUtility::trackError(error, loadingPageName(),
                                    std::string("[") + kClassName + " presentRetrySyncronizationAlertForError:url:]",
                                    supplementary);
}

void OVLApplicationLoadingViewController::dismissRetryAlert()
{
    auto alert = retryAlert_.lock();
    // Cleared before the dismissal, and also when the alert has already gone, so the next failure
    // starts with no alert on record. The index -1 names no button, which keeps this apart from a
    // tap on Retry.
    retryAlert_.reset();
    if (alert && alert->isVisible()) alert->dismissWithClickedButtonIndex(-1, false);
}

}  // namespace ovl
