/*
 * Runs the launch steps both interfaces share and turns outside requests for content into one
 * dictionary for handleDeepLinkWithUserInfo. The steps go through a process-wide table of
 * replaceable functions, where an empty slot is skipped. Select URLs, search items and hand-off
 * activities meet in handleContentSelectionURL, which parses them and checks the content type;
 * pushes bypass it and pass on their payload with the source set. Callbacks hold the delegate
 * weakly, so a std::shared_ptr must own it before launch.
 */
#include "services/app/base_app_delegate.h"

#include <filesystem>

#include "services/data/data_settings.h"
#include "services/data/deep_link_url.h"
#include "services/data/settings_url.h"
#include "services/data/user_data_provider.h"
#include "services/app/analytics_utility.h"
#include "services/app/ovl_application.h"
#include "platform/cloud/device.h"
#include "platform/cloud/remote_notification.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/sdk/rating_prompt.h"
#include "platform/sdk/search_activity.h"
#include "platform/searchindex/searchable_index.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "platform/ui/user_activity.h"

namespace ovl {
namespace {

// The application's identifier in the store, a value of the deployment.
constexpr const char* kOVLAppStoreIdentifier = "1023456789";

// Read from the shared settings at each call, which is why the activity types below are functions
// and not constants.
std::string bundlePrefix() { return OVLDataSettings::shared().bundleIdentifier; }

// The cast to unsigned char is needed because std::tolower has undefined behaviour for negative
// values, which a plain char can hold for non-ASCII bytes. Callers compare the result with
// kOVLURLScheme, so that constant has to be lower case.
std::string lowercase(std::string text)
{
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only the application's own content links may come from a watch or a
// hand-off activity: its "select" and "favorite" URLs, never a settings
// link or another application's URL.
std::optional<foundation::Url> ownContentURL(const foundation::Value& value)
{
    if (!value.isString()) return std::nullopt;
    auto url = foundation::Url::parse(value.asString());
    if (!url || lowercase(url->scheme()) != kOVLURLScheme) return std::nullopt;
    // Both hosts pass here, but the callers differ: the watch request opens either one, while the
    // hand-off branch goes on to accept only "select".
    if (url->host() != "select" && url->host() != "favorite") return std::nullopt;
    return url;
}

// Returns a pointer into the activity's own dictionary, or null for a missing key. It is valid
// only while the activity lives and that entry stays in place, and the caller still has to check
// the value's type.
const foundation::Value* userInfoValue(const ui::UserActivity& activity, const char* key)
{
    auto it = activity.userInfo.find(key);
    return it == activity.userInfo.end() ? nullptr : &it->second;
}

// The delegate is passed weakly, so the application delegate must keep it alive in pushDelegate_.
// Notification types, enabling and the device tag are set before updateRegistration, so that the
// update comes after all of them.
void setUpPushNotifications(std::weak_ptr<sdk::PushNotificationDelegate> delegate)
{
    auto& push = sdk::PushNotificationService::shared();
    push.takeOff();
    push.resetBadge();
    push.setUserNotificationTypes(sdk::PushNotificationService::kNotificationTypeAlert |
                                  sdk::PushNotificationService::kNotificationTypeBadge |
                                  sdk::PushNotificationService::kNotificationTypeSound);
    push.setUserPushNotificationsEnabled(true);
    push.addTag(ui::Device::idiom() == ui::UserInterfaceIdiom::Pad ? "iPad" : "iPhone");
    push.updateRegistration();
    push.setPushNotificationDelegate(std::move(delegate));
    // The cloud database's silent pushes arrive like any other push.
    if (auto device = cloud::Device::current()) {
        // The handler captures nothing and looks the service up when called, so it does not depend
        // on the lifetime of any delegate. It receives only a payload, hence the empty last
        // argument.
        device->setRemoteNotificationHandler([](const foundation::Dictionary& payload) {
            sdk::PushNotificationService::shared().deliverRemoteNotification(payload, false, {});
        });
    }
}

// The settings must be in place before appLaunched is called at the end. A launch from a push
// raises the use threshold from 5 to 2147483647, a count that is out of reach in practice, so uses
// do not bring up the prompt in that run.
void configureRatingPrompt(bool launchedByPush)
{
    auto& prompt = sdk::RatingPrompt::shared();
    prompt.settings.appId = kOVLAppStoreIdentifier;
    prompt.settings.daysUntilPrompt = 3.0;
    prompt.settings.usesUntilPrompt = launchedByPush ? 2147483647 : 5;
    prompt.settings.significantEventsUntilPrompt = -1;
    prompt.settings.timeBeforeReminding = 1.0;
    prompt.settings.debug = false;
    prompt.appLaunched(true);
}

void changeToResourceDirectory()
{
    // The error_code overload reports failure without throwing, so a missing directory costs a
    // warning and the launch goes on. Relative paths then still resolve against the old directory.
    std::error_code error;
    std::filesystem::current_path(foundation::resourceDirectory(), error);
    if (error) foundation::log(foundation::LogLevel::Warning, "cannot change to the resource directory: " + error.message());
}

}  // namespace

// The suffix is appended to the bundle identifier: with the identifier "a.b" this gives
// "a.b.watchkitextension.openurl". Activities are matched by the exact text.
std::string ovl_watchKitOpenURLActivityType() { return bundlePrefix() + ".watchkitextension.openurl"; }
std::string ovl_navigateContentActivityType() { return bundlePrefix() + ".activity.navigatecontent"; }
std::string ovl_videoPlayerActivityType() { return bundlePrefix() + ".activity.videoplayer"; }

OVLBaseAppDelegateServices OVLBaseAppDelegateServices::standard()
{
    // clearPreviousCastSession is not filled in here, so launch skips that step unless a caller
    // supplies it.
    OVLBaseAppDelegateServices s;
    s.startAnalytics = [] { OVLAnalyticsUtility::startAnalytics(); };
    // The ovl:: prefix is required: inside this struct the bare name would find the data member,
    // not the function in the namespace.
    s.setUpPushNotifications = ovl::setUpPushNotifications;
    s.configureRatingPrompt = ovl::configureRatingPrompt;
    s.changeToResourceDirectory = ovl::changeToResourceDirectory;
    s.cacheKeyboard = [] { OVLBaseAppDelegate::cacheKeyboard(); };
    s.ratingPromptEnteredForeground = [] { sdk::RatingPrompt::shared().appEnteredForeground(true); };
    s.enableCloudSync = [] { OVLUserDataProvider::sharedUserDataProvider()->enableCloudSync(); };
    s.syncAllCloudData = [] { OVLUserDataProvider::sharedUserDataProvider()->syncAllCloudData(); };
    s.syncCloudDataWithNotification = [](const cloud::CloudNotification& notification) {
        OVLUserDataProvider::sharedUserDataProvider()->syncCloudDataWithNotification(notification);
    };
    return s;
}

// The table is built on first use and returned by mutable reference, so a single slot can be
// changed in place.
OVLBaseAppDelegateServices& OVLBaseAppDelegate::services()
{
    static OVLBaseAppDelegateServices current = OVLBaseAppDelegateServices::standard();
    return current;
}

// Replaces the whole table: slots left empty in the argument become skipped steps and do not fall
// back to the defaults. Call it before launch if the launch steps are to be affected.
void OVLBaseAppDelegate::setServices(OVLBaseAppDelegateServices s) { services() = std::move(s); }

bool OVLBaseAppDelegate::didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions)
{
    auto& s = services();
    if (s.startAnalytics) s.startAnalytics();

    // This member is the owning reference; the push service is handed only a weak one.
    pushDelegate_ = std::make_shared<sdk::PushNotificationDelegate>();
    // weak_from_this gives an empty pointer, without throwing, when no std::shared_ptr owns the
    // delegate. Every push would then be answered with no data.
    std::weak_ptr<OVLBaseAppDelegate> weakSelf = weak_from_this();
    // Both outcomes answer the completion when there is one, so the system is not left waiting
    // after the delegate has gone.
    auto received = [weakSelf](const foundation::Dictionary& payload, sdk::FetchCompletion completion) {
        if (auto self = weakSelf.lock())
            self->receivedPushNotification(payload, completion);
        else if (completion)
            completion(sdk::FetchResult::NoData);
    };
    // The callbacks are assigned before the push service is set up, so a push delivered early
    // already finds them.
    pushDelegate_->receivedForegroundNotification = received;
    pushDelegate_->receivedBackgroundNotification = received;
    if (s.setUpPushNotifications) s.setUpPushNotifications(pushDelegate_);
    if (sdk::PushNotificationService::shared().debugLogging())
        foundation::log("Launch options: " + foundation::Value(launchOptions).description());

    std::optional<foundation::Dictionary> launchPush;
    // A missing key or a value that is not a dictionary leaves launchPush empty. The launch then
    // navigates nowhere and the rating prompt is configured as for an ordinary start.
    if (auto it = launchOptions.find(kOVLLaunchOptionsRemoteNotificationKey);
        it != launchOptions.end() && it->second.isDictionary())
        launchPush = it->second.asDictionary();
    // An override of handleDeepLinkWithUserInfo reached from here runs before the working
    // directory is changed below, so it should not rely on relative resource paths.
    handleRemoteNotification(launchPush);

    if (s.configureRatingPrompt) s.configureRatingPrompt(launchPush.has_value());
    if (s.changeToResourceDirectory) s.changeToResourceDirectory();
    // The token is kept in a member so that the observation lasts as long as the delegate, and the
    // weak capture avoids a cycle through it.
    shakeObservation_ = foundation::NotificationCenter::defaultCenter().addObserver(
        OVLApplicationDidReceiveMotionShakeEventNotification, nullptr, [weakSelf](const foundation::Notification&) {
            if (auto self = weakSelf.lock()) self->handleApplicationDidReceiveMotionShakeEventNotification();
        });
    if (s.cacheKeyboard) s.cacheKeyboard();
    if (s.clearPreviousCastSession) s.clearPreviousCastSession();
    return true;
}

// Returns true for every URL, including ones that do not parse or have another scheme; those are
// only logged. This is the one route that also accepts settings links, as ownContentURL refuses
// the "userdefaults" host.
bool OVLBaseAppDelegate::openURL(const std::string& text, const std::string&)
{
    foundation::log("Application open via URL " + text);
    auto url = foundation::Url::parse(text);
    if (!url || lowercase(url->scheme()) != kOVLURLScheme) return true;
    if (url->host() == "select")
        handleContentSelectionURL(*url);
    else if (url->host() == "userdefaults")  // hosts compare without case; the URL keeps them lower case
        gvn_handleUserDefaultsURL(foundation::UserDefaults::standard(), *url);
    return true;
}

void OVLBaseAppDelegate::applicationWillEnterForeground()
{
    if (services().ratingPromptEnteredForeground) services().ratingPromptEnteredForeground();
}

void OVLBaseAppDelegate::applicationDidBecomeActive()
{
    // Runs on each activation, not just the first, so both services must tolerate repeated calls.
    // Syncing is enabled before the full sync is requested.
    if (services().enableCloudSync) services().enableCloudSync();
    if (services().syncAllCloudData) services().syncAllCloudData();
}

void OVLBaseAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const foundation::Data& token)
{
    foundation::UserDefaults::standard().setObject(kOVLPushNotificationTokenKey, foundation::Value(token));
}

void OVLBaseAppDelegate::didFailToRegisterForRemoteNotificationsWithError(const foundation::Error& error)
{
    if (sdk::PushNotificationService::shared().debugLogging())
        foundation::log("Push registration failed: " + error.description());
}

void OVLBaseAppDelegate::didReceiveRemoteNotification(const foundation::Dictionary& payload)
{
    foundation::log("!!!! PUSH NOTIFICATION MESSAGE RECEIVED !!!!");
    // While the application is active the push is only logged, so the viewer is not pulled away
    // from the current screen, and the badge stays as it is. In every other state the push
    // navigates.
    if (ui::Application::shared().state() == foundation::ApplicationState::Active) {
        foundation::log("Push received while active: " + foundation::writeJson(foundation::Value(payload)));
        return;
    }
    handleRemoteNotification(payload);
    sdk::PushNotificationService::shared().resetBadge();
}

void OVLBaseAppDelegate::receivedPushNotification(const foundation::Dictionary& payload,
                                                  const sdk::FetchCompletion& completion)
{
    auto notification = cloud::CloudNotification::notificationFromRemoteNotificationDictionary(payload);
    if (notification) {
        if (services().enableCloudSync) services().enableCloudSync();
        if (services().syncCloudDataWithNotification) services().syncCloudDataWithNotification(*notification);
    }
    // The answer depends only on whether the payload was recognised as a cloud notification. It is
    // given as soon as the sync slot returns and says nothing about the outcome of the sync.
    if (completion) completion(notification ? sdk::FetchResult::NewData : sdk::FetchResult::NoData);
}

void OVLBaseAppDelegate::handleRemoteNotification(const std::optional<foundation::Dictionary>& payload)
{
    if (!payload) return;
    // The payload is const, so the source is set on a copy. Assignment replaces a "source" the
    // sender may have included, so receivers can rely on it to recognise a push.
    auto userInfo = *payload;
    userInfo["source"] = kOVLPushNotificationSource;
    handleDeepLinkWithUserInfo(userInfo);
}

void OVLBaseAppDelegate::handleContentSelectionURL(const foundation::Url& url)
{
    std::string contentType, source;
    std::optional<std::int64_t> contentID;
    foundation::Error error;
    if (!ovl_parseDeepLinkURL(url, nullptr, &contentType, &contentID, &source, &error)) {
        foundation::log("Deep Link Parsing Error: " + error.description());
        return;
    }
    // A URL that parses but names no content type is dropped without a log entry, unlike one with
    // an unknown type.
    if (contentType.empty()) return;
    // The receivers read identifiers as numbers, a video list as text and a
    // scene as a name: a select URL's content ID (digits only) fits the
    // first two, never a scene; other content types are not ours.
    foundation::Value content;
    if (contentType == "showID" || contentType == "seriesID" || contentType == "videoID")
        content = static_cast<long long>(*contentID);
    else if (contentType == "videoIDCollection")
        content = std::to_string(*contentID);
    else {
        foundation::log("Deep link with an unusable content type: " + url.absoluteString());
        return;
    }
    // The content type itself becomes the key. A select URL with contentType=videoID, contentID=42
    // and source=Test yields videoID as the number 42 and source as "Test"; with videoIDCollection
    // the value would be the text "42".
    handleDeepLinkWithUserInfo({{contentType, content}, {"source", source}});
}

bool OVLBaseAppDelegate::continueUserActivity(const std::shared_ptr<ui::UserActivity>& activity,
                                              RestorationHandler restorationHandler)
{
    // A null activity becomes an empty type, which cannot equal the suffixed types, so their
    // branches may dereference the pointer.
    const std::string type = activity ? activity->activityType() : "";
    if (type == ovl_watchKitOpenURLActivityType()) {
        const auto* request = userInfoValue(*activity, "request");
        const auto* urlText = userInfoValue(*activity, "url");
        // The request must read as 3 and a URL must be present; otherwise the activity is ignored
        // without a log entry. Only a URL that fails the content check is reported.
        if (request && request->getInteger() == 3 && urlText) {
            if (auto url = ownContentURL(*urlText))
                ui::Application::shared().openURL(url->absoluteString());
            else
                foundation::log("Watch open-URL request refused: only the application's own content links open");
        }
    } else if (type == sdk::kSearchableItemActionType && searchindex::SearchableIndex::isIndexingAvailable()) {
        const auto* identifier = userInfoValue(*activity, sdk::kSearchableItemActivityIdentifier);
        // A missing or non-text identifier is treated like an unparsable one: the parser gets an
        // empty optional, and its result decides between opening and logging.
        auto sharingURL = identifier && identifier->isString() ? foundation::Url::parse(identifier->asString())
                                                               : std::nullopt;
        auto link = ovl_parseIntoDeepLinkFromSharingURL(sharingURL, sdk::kSearchableItemActionType);
        if (link)
            handleContentSelectionURL(*link);
        else
            foundation::log("Deep Link Parsing Error: the search item is not a sharing URL");
    } else if (type == ovl_navigateContentActivityType() || type == ovl_videoPlayerActivityType()) {
        const auto* deepLink = userInfoValue(*activity, kOVLUserActivityUserInfoDeepLink);
        auto url = deepLink ? ownContentURL(*deepLink) : std::nullopt;
        // A "favorite" URL gets through ownContentURL but is refused here, because
        // handleContentSelectionURL deals with selections only.
        if (url && url->host() == "select")
            handleContentSelectionURL(*url);
        else
            foundation::log("Hand-off refused: only the application's own content links open");
    }
    // Restoration follows whatever the branches did, so it sees the root view controller as it is
    // after navigation. The handler is called even when there is no window, then with an empty
    // list.
    if (restorationHandler) {
        std::vector<std::shared_ptr<void>> objects;
        if (window_ && window_->rootViewController()) objects.push_back(window_->rootViewController());
        restorationHandler(objects);
    }
    return true;
}

void OVLBaseAppDelegate::handleApplicationDidReceiveMotionShakeEventNotification()
{
    if (!foundation::UserDefaults::standard().boolForKey(kOVLShakeForContentEnabledKey)) return;
    // Builds an ordinary select URL ending in "source=Test", so a shake exercises the same parsing
    // as an outside link. When it reaches openURL, the hook gets videoID 2147483647 with that
    // source.
    const std::string url = std::string(kOVLURLScheme) + "://select?contentType=videoID&contentID=2147483647&source=" +
                            kOVLShakeSource;
    auto& application = ui::Application::shared();
    if (application.canOpenURL(url))
        application.openURL(url);
    else
        foundation::log("Cannot open deep link URL: " + url);
}

// Makes the keyboard load once at launch so that its first real use need not wait for it. Without
// a key window it does nothing, so an interface must have its window up before calling the shared
// launch method.
void OVLBaseAppDelegate::cacheKeyboard()
{
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    auto field = ui::View::make<ui::TextField>(ui::Rect{});
    // The field must be in a window before it can become first responder. Its empty rectangle
    // keeps it out of sight, and resigning before removal leaves neither focus nor a stray view
    // behind.
    window->addSubview(field);
    field->becomeFirstResponder();
    field->resignFirstResponder();
    field->removeFromSuperview();
}

}  // namespace ovl
