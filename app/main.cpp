/*
 * Turns one call of the executable into a request, then either hands it to an instance already
 * running or becomes that instance. Usage errors, help and the developer-mode switch end the call
 * before a request is built. The request is made before trying to be first, so both outcomes use
 * the same value: a later call sends it over the socket, the first queues it for itself. The first
 * instance then fixes the idiom, registers the phone and tablet pieces and enters the application
 * main, whose result is the exit code.
 */
#include <atomic>
#include <future>
#include <csignal>
#include <iostream>

#include "app/command_line.h"
#include "app/provider_finder_setup.h"
#include "app/tablet_connections.h"
#include "phone/browse/find_screens_scenes.h"
#include "phone/browse/more_screens_scenes.h"
#include "phone/features/features_scenes.h"
#include "phone/browse/show_page_scenes.h"
#include "phone/browse/watch_scenes.h"
#include "services/data/data_store_indexer.h"
#include "services/data/settings_url.h"
#include "services/playback/cast_device_controller.h"
#include "phone/playback/phone_player_scene.h"
#include "services/app/base_app_delegate.h"
#include "phone/shell/entry_point.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/timer.h"
#include "platform/foundation/user_defaults.h"
#include "platform/sdk/application_instance.h"
#include "platform/sdk/search_activity.h"
#include "platform/sdk/url_opening.h"
#include "platform/ui/application_main.h"
#include "platform/ui/user_activity.h"
#include "tablet/core/app_delegate.h"
#include "tablet/browse/register_browse_scenes.h"
#include "tablet/finder/channel_finder_scene.h"
#include "tablet/settings/register_settings_scene.h"
#include "tablet/channel/register_channel_scene.h"
#include "tablet/player/video_player.h"
#include "tablet/home/home_scene.h"

namespace {

// The only thing the signal handler touches; the timer below reads it on the run loop.
std::atomic<bool> terminationRequested{false};

// SIGTERM and SIGINT end the run loop, so the application ends as when its
// window closes: the delegate goes and its sockets with it.
void stopOnTermination()
{
    // The lambda captures nothing, so it converts to the plain function pointer that std::signal
    // takes.
    auto request = [](int) { terminationRequested = true; };
    std::signal(SIGTERM, request);
    std::signal(SIGINT, request);
    // Stopping a run loop is more than a signal handler may do, so a timer looks at the flag every
    // 0.1 s and stops the loop from ordinary code.
    foundation::Timer::scheduled(0.1, true, [](foundation::Timer&) {
        if (terminationRequested) foundation::RunLoop::main().stop();
    });
}

int usageError(const std::string& error)
{
    std::cerr << "ovl: " << error << "\n" << app::kUsage;
    return 2;
}

// The search-index activity of the best match for the text in the
// device's index, as the desktop's search would hand it over.
std::optional<foundation::Value> searchResultActivity(const std::string& text, std::string* error)
{
    searchindex::SearchableIndex index(ovl::OVLDataStoreIndexer::kIndexName, searchindex::FileProtection::None);
    std::promise<std::vector<searchindex::SearchableItem>> found;
    index.searchItemsMatchingText(text, 1, [&found](const auto& items, const auto&) { found.set_value(items); });
    // Blocks until the callback has stored its items, which turns the callback search into a plain
    // call and keeps the promise in scope while the callback uses it.
    const auto items = found.get_future().get();
    if (items.empty()) {
        *error = "no search result for \"" + text + "\"";
        return std::nullopt;
    }
    return foundation::Value::dictionary(
        {{"continueActivity", sdk::searchableItemActivity(items.front())->publishedDictionary()}});
}

// The request this call makes of the application: a link, an activity, or
// only to be shown.
std::optional<foundation::Value> launchRequest(const app::CommandLine& line, const ui::HostOptions& options,
                                               std::string* error)
{
    // The first form present wins: search text, then activity, then link. With both a search text
    // and a link, the link is dropped. Each request is a dictionary with a single key naming what
    // to do.
    if (line.searchResultText) return searchResultActivity(*line.searchResultText, error);
    if (line.continueActivityFile) {
        auto published = ui::UserActivity::readPublished(*line.continueActivityFile, error);
        if (!published) return std::nullopt;
        return foundation::Value::dictionary({{"continueActivity", *published}});
    }
    if (!options.arguments.empty()) return foundation::Value::dictionary({{"openURL", options.arguments.front()}});
    return foundation::Value::dictionary({{"activate", true}});
}

}  // namespace

// The one executable of both interfaces: the device idiom comes from
// `--idiom phone|tablet` and is fixed before the application object starts.
int main(int argc, char** argv)
{
    const app::CommandLine line = app::parseCommandLine(argc, argv);
    if (!line.error.empty()) return usageError(line.error);
    if (line.help) {
        std::cout << app::kUsage;
        return 0;
    }
    // Tests whether the switch was given, not its value: "off" is an optional holding false and
    // must still enter this branch.
    if (line.developerMode) {
        auto& defaults = foundation::UserDefaults::standard();
        defaults.setBool(ovl::kOVLDeveloperModeEnabledKey, *line.developerMode);
        // Saved before the process ends, so that a failed write shows as exit code 1 instead of a
        // success message.
        if (!defaults.synchronize()) {
            std::cerr << "ovl: the setting could not be saved: " << defaults.lastError() << "\n";
            return 1;
        }
        std::cout << "developer mode " << (*line.developerMode ? "on" : "off") << "\n";
        return 0;
    }
    // The pointers lead into the strings of `line`, which lives until main returns, so they hold
    // for the parse here and for ovlMain. The closing null follows argv's convention and is not
    // counted: `ovl --headless --location 1,2` leaves two host arguments, three entries here and a
    // count of 2.
    std::vector<char*> hostArgv;
    for (const auto& arg : line.hostArguments) hostArgv.push_back(const_cast<char*>(arg.c_str()));
    hostArgv.push_back(nullptr);
    const int hostArgc = static_cast<int>(line.hostArguments.size());
    const ui::HostOptions options = ui::parseHostOptions(hostArgc, hostArgv.data());
    if (!options.error.empty()) return usageError(options.error);

    std::string requestError;
    const auto request = launchRequest(line, options, &requestError);
    if (!request) {
        std::cerr << "ovl: " << requestError << "\n";
        return 1;
    }
    foundation::Error error;
    if (!sdk::ApplicationInstance::becomeFirstInstance(&error)) {
        // A false result has two meanings: an error with a domain is a real failure, while an
        // empty domain means that another instance runs and should get the request.
        if (!error.domain().empty()) {
            std::cerr << "ovl: " << error.localizedDescription() << "\n";
            return 1;
        }
        auto reply = sdk::ApplicationInstance::send(sdk::ApplicationInstance::socketPath(), *request, 10, &error);
        if (!reply) {
            std::cerr << "ovl: the running instance did not answer: " << error.localizedDescription() << "\n";
            return 1;
        }
        std::cout << "handed to the running instance\n";
        return 0;
    }
    // Failing to listen is not fatal: the application still starts, but cannot take requests from
    // later calls. The result is held in a local so that it lasts until main returns.
    auto server = sdk::ApplicationInstance::listen(&error);
    if (!server) std::cerr << "ovl: links from other calls cannot be taken: " << error.localizedDescription() << "\n";
    sdk::installURLOpener(sdk::bundleURLSchemes());
    // Queued, not delivered at once, because no delegate or scene is registered yet. The block
    // owns a copy of the request.
    foundation::MainQueue::async([request = *request] { sdk::ApplicationInstance::deliver(request); });
    stopOnTermination();

    ui::Device::setIdiom(options.idiom);
    app::configureProviderFinder(line.location);
    // The shell sits below the cast controller, so its launch step gets the call from here: a
    // receiver is reconnected on its own only within the run that last used it.
    ovl::OVLBaseAppDelegate::services().clearPreviousCastSession = [] {
        ovl::OVLCastDeviceController::sharedInstance()->clearPreviousSession();
    };
    // Phone and tablet pieces are registered whatever the idiom is, and all of them before ovlMain
    // starts the application.
    ovl::registerOVLMoreScreensScenes();
    ovl::registerOVLFindScreensScenes();
    ovl::registerOVLFeaturesScenes();
    ovl::registerPhoneApplicationClasses();
    ovl::registerOVLVideoPlayerScene();
    ovl::registerOVLWatchScenes();
    ovl::registerOVLShowPageScenes();
    OVL::registerTabletApplicationDelegate();
    OVL::HomeScreen::registerHomeScene();
    OVL::Browse::registerBrowseScenes();
    OVL::ChannelFinder::registerChannelFinderScene();
    OVL::Settings::registerSettingsScene();
    ovl::connectTabletPieces();
    OVL::LiveLayer::registerChannelScene();
    OVL::registerTabletPlayer();
    return ovl::ovlMain(hostArgc, hostArgv.data());
}
