// tablet-data OUTPUT_FOLDER: writes the data folder the tablet application
// ships (OUTPUT_FOLDER/data): "settings.xml" with every element, the
// catalogue "OVLdb.sqlite" made by the tablet's own schema and feed builder,
// and the six feed copies, all from the demo catalogue. The builder reads the
// tablet feeds from a loopback server of this process; the feeds themselves
// name the channel's own hosts.
#include <httplib.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "lmcode/source/xml.h"
#include "tablet/data/database_builder.h"
#include "tablet/data/feed_dictionary.h"
#include "tablet/data/globals.h"
#include "tools/channel-service/included_data_writer.h"
#include "tools/channel-service/tablet_feeds.h"

namespace {

// The version of the shipped data folder; the file installer reinstalls the
// folder when the installed copy names another.
constexpr const char* kDataVersion = "1";
constexpr const char* kChannelHost = "https://feeds.orvandelyte.example";

bool writeSettings(const std::string& path)
{
    lm::XMLDocument settings;
    lm::XMLNode root = settings.getRootNode();
    root.addChild("version").setInnerString(kDataVersion);
    root.addChild("isFirstLaunch").setInnerString("1");
    root.addChild("forceUpdate").setInnerString("0");
    lm::XMLNode finder = root.addChild("channelFinder");
    finder.addChild("channel");
    finder.addChild("provider");
    return settings.write(path);
}

int run(const std::string& output)
{
    const std::string folder = output + "/data/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    channel_service::CatalogueOptions options;
    options.scheduleStart = channel_service::kIncludedDataScheduleStart;
    const channel_service::Catalogue catalogue = channel_service::generateCatalogue(options);
    const channel_service::TabletFeeds feeds(catalogue, kChannelHost);

    httplib::Server server;
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        std::string path = request.path == channel_service::kTabletDictionaryPath ? std::string() : request.path;
        if (path.empty()) return response.set_content(feeds.dictionary(false), "application/json");
        if (auto body = feeds.feedAtPath(path)) return response.set_content(*body, "application/json");
        response.status = 404;
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The dictionary's addresses, moved from the channel's host to the loopback.
    OVL::Data::FeedDictionary dictionary;
    OVL::Data::readFeedDictionary(feeds.dictionary(false), dictionary);
    lm::Dictionary loopback;
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    for (const auto& [name, item] : *dictionary.feedMap) loopback.set(name, base + item.getString().substr(std::strlen(kChannelHost)));

    bool built = false;
    {
        OVL::Data::DatabaseBuilder builder(folder, loopback);
        built = builder.createTables("OVLdb.sqlite") && builder.updateShows() && builder.updateSeries();
        builder.close();
        builder.fetchFeedFiles();
    }
    server.stop();
    listener.join();

    std::size_t feedFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) feedFiles += entry.path().extension() == ".json";
    if (!built || feedFiles != 6 || !writeSettings(folder + "settings.xml")) {
        std::cerr << "tablet-data: could not write the data folder in " << folder << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tablet-data OUTPUT_FOLDER" << std::endl;
        return 2;
    }
    return run(argv[1]);
}
