/*
 * Turns deep links and opened URLs into work for the tablet. A link's user info is reduced to a
 * kind, a number, an optional text and a source, and is left in the data store as the pending link
 * rather than acted on here. URLs are divided by scheme between the base delegate and the social
 * login.
 */
#include <cstdio>
#include <map>

#include "platform/foundation/log.h"
#include "platform/foundation/url.h"
#include "tablet/core/app_delegate.h"
#include "tablet/data/store.h"

namespace {

// The scenes a deep link may name, by their numbers in the main view.
const std::map<std::string, int>& sceneNumbers()
{
    // Several names share one number, so a link to Favorites and one to Watch leave the same
    // pending scene, 1.
    static const std::map<std::string, int> table = {
        {"Watch", 1},         {"Featured", 1},       {"FullEpisodes", 1}, {"MostPopular", 1},
        {"Favorites", 1},     {"RecentlyWatched", 1}, {"Recommended", 1},  {"Find", 3},
        {"FindByAZ", 3},      {"FindByCategory", 3}, {"Schedule", 6},     {"CreateChannel", 0},
        {"TVProvider", 5},    {"About", 7},          {"Sharing", 7},      {"More", 7}};
    return table;
}

// Accepts the number in whatever form the sender used. A double loses its fraction, the string
// "42abc" gives 42, and text without leading digits or a value of another type gives 0.
std::int32_t integerOf(const foundation::Value& value)
{
    if (value.isInteger()) return std::int32_t(value.asInteger());
    if (value.isDouble()) return std::int32_t(value.asDouble());
    if (value.isString()) return std::int32_t(std::atoll(value.asString().c_str()));
    return 0;
}

}  // namespace

// The first key found decides, in the order showID, seriesID, scene, videoID, videoIDCollection.
// With seriesID "42" and videoID 7, the store gets kind 1 and number 42, and the video is ignored.
void AppDelegate::handleDeepLinkWithUserInfo(const foundation::Dictionary& userInfo)
{
    std::printf("Handling Message\n");
    auto text = [&](const char* key) -> std::string {
        auto it = userInfo.find(key);
        return it != userInfo.end() && it->second.isString() ? it->second.asString() : std::string();
    };
    const std::string source = text("source");
    auto& store = OVL::Data::Store::instance();
    if (auto show = userInfo.find("showID"); show != userInfo.end()) {
        std::printf("showID: %i\n", integerOf(show->second));
        store.setPendingDeepLink(0, integerOf(show->second), source);
    } else if (auto series = userInfo.find("seriesID"); series != userInfo.end()) {
        std::printf("seriesID: %i\n", integerOf(series->second));
        store.setPendingDeepLink(1, integerOf(series->second), source);
    } else if (userInfo.count("scene")) {
        // A scene name that is not in the table, or is not a string, leaves the store untouched;
        // the later keys are not tried either.
        auto scene = sceneNumbers().find(text("scene"));
        if (scene != sceneNumbers().end()) store.setPendingDeepLink(2, scene->second, source);
    } else if (auto video = userInfo.find("videoID"); video != userInfo.end()) {
        store.setPendingDeepLink(3, integerOf(video->second), source);
    } else if (userInfo.count("videoIDCollection")) {
        const std::string collection = text("videoIDCollection");
        if (!collection.empty()) store.setPendingDeepLink(4, 0, collection, source);
    }
}

bool AppDelegate::openURL(const std::string& url, const std::string& sourceApplication)
{
    foundation::log("-------------- openURL");
    const auto parsed = foundation::Url::parse(url);
    // A URL that does not parse also takes the social login path.
    if (parsed && parsed->scheme() == "vodudozevivovorara") return OVLBaseAppDelegate::openURL(url, sourceApplication);
    return handleSocialLoginReturn(url);
}
