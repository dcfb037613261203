#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "services/data/data_api_synchronizer.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/background_task.h"
#include "platform/foundation/error.h"
#include "platform/foundation/url.h"
#include "platform/foundation/value.h"

namespace ovl {

// What a watch request may ask of the application object: its run state and
// its delegate's opening of a content-selection URL.
struct OVLWatchKitApplication {
    std::function<foundation::ApplicationState()> applicationState;  // none: the shared lifecycle's state
    std::function<void(const foundation::Url&)> handleContentSelectionURL;
};

// What the bridge uses of the rest of the system. The defaults work on the
// shared catalogue store, its synchroniser, the viewer's data and the
// shared background tasks; tests put their own in.
struct OVLWatchKitServices {
    using WatchCompletion = std::function<void(bool, const std::optional<foundation::Error>&)>;

    std::function<foundation::BackgroundTasks::TaskId(std::function<void()> expirationHandler)> beginBackgroundTask;
    std::function<void(foundation::BackgroundTasks::TaskId)> endBackgroundTask;
    std::function<void(std::function<void(OVLBackgroundFetchResult)>)> performFetch;
    std::function<std::optional<std::filesystem::path>()> watchKitJSONDataURL;
    std::function<void(const std::filesystem::path&, int maxVideoCount, WatchCompletion)> updateWatchVideoCollection;
    // The video's watch representation, or nothing when the store has no such video.
    std::function<std::optional<foundation::Value>(std::int32_t videoID)> watchKitRepresentationOfVideo;
    // Turns the cloud sync on and adds the video to the favourites.
    std::function<void(std::int32_t videoID)> addFavoriteVideo;

    static OVLWatchKitServices storeServices();
};

// Answers the watch extension's requests (dictionaries keyed "request",
// "numvideos", "url", "contentType", "contentID") with reply dictionaries
// keyed "status", "message", "url" and "video". Requests arrive on the main
// thread; replies go out from the thread where the work completed.
//
// Each request is answered exactly once: when the background time runs out
// first, the watch gets 500 "request timeout" and the late result is dropped;
// each background task is ended once.
class OVLWatchKitUtilities {
public:
    using Reply = std::function<void(const foundation::Dictionary&)>;

    static constexpr unsigned kStatusNotServed = 0;
    static constexpr unsigned kStatusSuccess = 200;
    static constexpr unsigned kStatusFailure = 500;
    static constexpr const char* kWatchKitSource = "WatchKit";
    // The host of the channel's public sharing URLs; a "play this URL"
    // request of any other web host is refused.
    static constexpr const char* kSharingHost = "www.orvandelyte.example";

    // The services in use; replace them before requests arrive.
    static OVLWatchKitServices& services();
    static void setServices(OVLWatchKitServices services);

    static void applicationHandleWatchKitExtensionRequest(const OVLWatchKitApplication& application,
                                                          const foundation::Dictionary& request, Reply reply);
    static void handleWatchKitUpdateRequest(const foundation::Dictionary& request, Reply reply);
    static void handleWatchKitContentItemRequest(const foundation::Dictionary& request, Reply reply);
    static void handleWatchKitURLRequest(const foundation::Dictionary& request,
                                         const OVLWatchKitApplication& application, Reply reply);
    static void handleWatchKitSelectURLRequest(const foundation::Url& url, const foundation::Dictionary& request,
                                               unsigned* status, std::optional<std::string>* message,
                                               const OVLWatchKitApplication& application);
    static void handleWatchKitFavoriteURLRequest(const foundation::Url& url, const foundation::Dictionary& request,
                                                 unsigned* status, std::optional<std::string>* message);
    static foundation::Dictionary responseDictionaryWithStatus(unsigned status,
                                                               const std::optional<std::string>& message,
                                                               const std::optional<foundation::Url>& url,
                                                               const std::optional<foundation::Value>& video);
};

}  // namespace ovl
