// The watch socket's request reader: a request line is read as the local
// request server reads it (a JSON object, anything else refused) and handed
// to the watch bridge, which answers it exactly once with a status of 0 (not
// served), 200 or 500, and opens only URLs of the application's scheme.
#include "fuzz/fuzz_input.h"
#include "services/data/deep_link_url.h"
#include "services/data/watch_kit_utilities.h"
#include "platform/foundation/json.h"

using ovl_fuzz::require;

namespace {

struct Watch {
    int replies = 0;
    foundation::Dictionary reply;
    std::vector<foundation::Url> opened;
};

Watch& watch()
{
    static Watch shared = [] {
        ovl::OVLWatchKitServices services;
        services.beginBackgroundTask = [](std::function<void()>) { return foundation::BackgroundTasks::TaskId{7}; };
        services.endBackgroundTask = [](foundation::BackgroundTasks::TaskId) {};
        services.performFetch = [](std::function<void(ovl::OVLBackgroundFetchResult)> completion) {
            completion(ovl::OVLBackgroundFetchResult::NewData);
        };
        services.watchKitJSONDataURL = [] { return std::optional<std::filesystem::path>(); };
        services.updateWatchVideoCollection = [](const std::filesystem::path&, int,
                                                 ovl::OVLWatchKitServices::WatchCompletion completion) {
            completion(true, std::nullopt);
        };
        services.watchKitRepresentationOfVideo = [](std::int32_t id) -> std::optional<foundation::Value> {
            if (id != 42) return std::nullopt;
            return foundation::Value(foundation::Dictionary{{"videoID", 42}, {"title", "Night Ferry"}});
        };
        services.addFavoriteVideo = [](std::int32_t) {};
        ovl::OVLWatchKitUtilities::setServices(services);
        return Watch{};
    }();
    return shared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = foundation::parseJson(ovl_fuzz::text(data, size));
    if (!parsed || !parsed.value->isDictionary()) return 0;
    auto& state = watch();
    state.replies = 0;
    state.opened.clear();
    ovl::OVLWatchKitApplication application;
    application.applicationState = [] { return foundation::ApplicationState::Active; };
    application.handleContentSelectionURL = [&state](const foundation::Url& url) { state.opened.push_back(url); };
    ovl::OVLWatchKitUtilities::applicationHandleWatchKitExtensionRequest(
        application, parsed.value->asDictionary(), [&state](const foundation::Dictionary& reply) {
            ++state.replies;
            state.reply = reply;
        });
    require(state.replies == 1);
    const auto status = state.reply.find("status");
    require(status != state.reply.end());
    const auto code = status->second.getInteger();
    require(code && (*code == 0 || *code == 200 || *code == 500));
    for (const auto& url : state.opened) require(url.scheme() == ovl::kOVLURLScheme);
    // Nothing of this input stays allocated: libFuzzer checks every input
    // for leaks only while each run frees what it allocated.
    state.reply.clear();
    state.opened = {};
    return 0;
}
