// watch-client [--socket PATH] [--timeout SECONDS] [--show-data] REQUEST
//
// Sends REQUEST (a JSON object such as '{"request":2,"numvideos":5}') to the
// application's watch socket, as the watch extension would, and prints the
// reply as one JSON line. With --show-data it then prints the watch data file
// "OVLWatchKitData.json": the one the reply's "url" names, or else the one in
// the application-group container. Exit status 0 when a reply came, 1 when
// none did, 2 on wrong use.

#include <cstdio>
#include <iostream>
#include <string>

#include "services/data/local_urls.h"
#include "services/data/watch_kit_endpoint.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/url.h"
#include "platform/net/local_request_server.h"

namespace {

int usage()
{
    std::cerr << "usage: watch-client [--socket PATH] [--timeout SECONDS] [--show-data] REQUEST_JSON\n";
    return 2;
}

std::string dataFilePath(const foundation::Value& reply)
{
    if (const auto* text = reply["url"].getString())
        if (auto url = foundation::Url::parse(*text); url && url->isFileURL()) return url->filePath();
    const auto file = ovl::OVLLocalURLs::ovl_watchKitJSONDataURL();
    return file ? file->string() : "";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string socketPath = ovl::OVLWatchKitEndpoint::socketPath();
    double timeout = 30;
    bool showData = false;
    std::string requestText;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--socket" && i + 1 < argc) {
            socketPath = argv[++i];
        } else if (argument == "--timeout" && i + 1 < argc) {
            try {
                timeout = std::stod(argv[++i]);
            } catch (const std::exception&) {
                return usage();
            }
        } else if (argument == "--show-data") {
            showData = true;
        } else if (requestText.empty() && argument.rfind("--", 0) != 0) {
            requestText = argument;
        } else {
            return usage();
        }
    }
    const auto request = foundation::parseJson(requestText);
    if (!request || !request.value->isDictionary()) {
        std::cerr << "watch-client: the request must be a JSON object\n";
        return usage();
    }
    foundation::Error error;
    const auto reply = net::sendLocalRequest(socketPath, *request.value, timeout, &error);
    if (!reply) {
        std::cerr << "watch-client: " << error.localizedDescription() << "\n";
        return 1;
    }
    std::cout << foundation::writeJson(*reply) << std::endl;
    if (showData) {
        const std::string file = dataFilePath(*reply);
        foundation::Error readError;
        const auto contents = foundation::readFile(file, &readError);
        if (!contents) {
            std::cerr << "watch-client: " << readError.localizedDescription() << "\n";
            return 1;
        }
        std::cout << *contents << std::endl;
    }
    return 0;
}
