/*
 * Helpers that fetch from a running channel service and read the answer: get sends a request,
 * getJson parses its body, at walks into the result, and listedFeeds gathers a dictionary's feeds
 * for a test to request in turn.
 */
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/json.h"
#include "tools/channel-service/channel_service_process.h"

namespace channel_service {

// Helpers of the tests that talk to a running service.
inline httplib::Result get(const ChannelServiceProcess& service, const std::string& pathOrURL,
                           const httplib::Headers& headers = {}, int readTimeoutSeconds = 10)
{
    httplib::Client client(service.address(), service.port());
    client.set_read_timeout(readTimeoutSeconds, 0);
    const std::string base = service.baseURL();
    const std::string path = pathOrURL.rfind(base, 0) == 0 ? pathOrURL.substr(base.size()) : pathOrURL;
    return client.Get(path, headers);
}

inline foundation::Value getJson(const ChannelServiceProcess& service, const std::string& pathOrURL)
{
    auto result = get(service, pathOrURL);
    // No answer, another status and bad JSON all give a null value; use get where a test must tell
    // them apart.
    if (!result || result->status != 200) return {};
    auto parsed = foundation::parseJson(result->body);
    return parsed ? *parsed.value : foundation::Value();
}

// Follows a dotted key path such as "dictionary.videoFeed.url".
inline const foundation::Value& at(const foundation::Value& value, const std::string& keyPath)
{
    // The result refers into value, so the document must outlive it.
    const foundation::Value* current = &value;
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        const auto dot = keyPath.find('.', start);
        current = &(*current)[keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start)];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *current;
}

// Name, URL and md5 of every feed the dictionary lists.
struct ListedFeed {
    std::string name, url, md5;
};

inline std::vector<ListedFeed> listedFeeds(const foundation::Value& dictionary)
{
    std::vector<ListedFeed> feeds;
    auto add = [&](const foundation::Value& entry) {
        feeds.push_back({entry["name"].asString(), entry["url"].asString(), entry["md5"].asString()});
    };
    // An md5 marks a member as a feed. The recommended playlists sit one level deeper, in an
    // array, and are added after these.
    for (const auto& [key, member] : dictionary["dictionary"].asDictionary())
        if (member.contains("md5")) add(member);
    for (const auto& entry : at(dictionary, "dictionary.recommendedPlaylistFeeds.playlistFeeds").asArray()) add(entry);
    return feeds;
}

}  // namespace channel_service
