/*
 * Routes one tablet request to the feed builder or the picture drawer and fills in the response. A
 * path outside the two tablet prefixes returns false with the response untouched; a path inside
 * them returns true, even when the answer is an error. The feeds are set up anew on the state's
 * catalogue for each request, and the fixed service addresses are compared before the general feed
 * lookup.
 */
#include "tools/channel-service/tablet_routes.h"

#include <httplib.h>

#include <regex>

#include "platform/foundation/string_compare.h"
#include "tools/channel-service/channel_state.h"
#include "tools/channel-service/picture_drawer.h"
#include "tools/channel-service/tablet_feeds.h"

namespace channel_service {

namespace {

// Built while the program loads, before the server's threads, which would otherwise race on the
// locale's narrowing table compiling patterns at once.
const std::regex pictureForm(
    "/site/image-bin/images/([0-9]+_[0-9]+_[0-9]+)/\\1_([a-z]?[0-9]{1,9})_([0-9]{1,4})(x([0-9]{1,4})|w)\\.jpg");

constexpr const char* kJsonType = "application/json; charset=utf-8";

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

void notFound(httplib::Response& response, const std::string& what)
{
    response.status = 404;
    response.set_content("{\"error\":\"" + what + "\"}", kJsonType);
}

// A parameter given twice keeps the first value met, because emplace does not overwrite: id=1&id=2
// yields 1.
std::map<std::string, std::string> queryOf(const httplib::Request& request)
{
    std::map<std::string, std::string> query;
    for (const auto& [key, value] : request.params) query.emplace(key, value);
    return query;
}

}  // namespace

bool answerTabletRequest(const ChannelState& state, PictureDrawer& pictures, const httplib::Request& request,
                         const std::string& path, httplib::Response& response)
{
    if (!startsWith(path, kTabletDirectoryPath) && !startsWith(path, kTabletImagePath)) return false;
    // TabletFeeds holds a reference to the catalogue, so this local has to be declared before it
    // and outlive it.
    const Catalogue catalogue = state.catalogue();
    const TabletFeeds feeds(catalogue, state.baseURL());
    response.status = 200;
    if (path == kTabletDictionaryPath) {
        // Strictly above: a minimum equal to the shipped version demands no update.
        bool update = foundation::compareVersions(state.minimumVersion(), kTabletApplicationVersion) > 0;
        response.set_content(feeds.dictionary(update), kJsonType);
    } else if (path == kTabletAiringsPath) {
        if (auto answer = feeds.nextAirings(queryOf(request), foundation::Date::now())) {
            response.set_content(*answer, kJsonType);
        } else {
            response.status = 400;
            response.set_content("{\"error\":\"give isEnabled, numOfAirings and one id\"}", kJsonType);
        }
    } else if (path == kTabletAssetListPath) {
        if (auto answer = feeds.assetList(queryOf(request)))
            response.set_content(*answer, kJsonType);
        else
            notFound(response, "no such gallery");
    } else if (startsWith(path, kTabletImagePath)) {
        std::smatch match;
        std::optional<key_art::Subject> subject;
        if (std::regex_match(path, match, pictureForm)) subject = feeds.picture(match[1], match[2]);
        // The groups are read only once a subject exists, hence after a match; at most four digits
        // each keep stoi in range.
        int width = subject ? std::stoi(match[3]) : 0;
        // A name ending in 640x360 gives both sides, while 640w leaves group 5 unmatched and takes
        // 640 * 9 / 16 = 360. A width of 1w rounds down to height 0, which the check below
        // refuses.
        int height = subject && match[5].matched ? std::stoi(match[5]) : width * 9 / 16;
        if (!subject || width < 1 || height < 1 || width > PictureDrawer::kMaximumSide || height > PictureDrawer::kMaximumSide) {
            notFound(response, "no picture at " + path);
            return true;
        }
        response.set_content(pictures.jpeg(path, *subject, width, height), "image/jpeg");
    } else if (auto body = feeds.feedAtPath(path)) {
        response.set_content(*body, kJsonType);
    } else {
        notFound(response, "no feed at " + path);
    }
    return true;
}

}  // namespace channel_service
