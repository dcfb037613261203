/*
 * Turns the feed dictionary's text into an update flag and a fresh name-to-address map, with the
 * checks that can fail done before the output is touched.
 */
#include "tablet/data/feed_dictionary.h"

#include "tablet/data/json_text.h"

namespace OVL::Data {

bool readFeedDictionary(const std::string& text, FeedDictionary& dictionary)
{
    Json::Value root;
    if (!parseJson(text, root) || !root.isObject() || !root["dictionary"].isObject()) return false;
    const Json::Value& body = root["dictionary"];
    // Only the string "true" sets the flag; any other value, a JSON boolean included, gives false.
    dictionary.forceAppUpdate = jsonString(body, "forceAppUpdate") == "true";
    dictionary.feedMap = std::make_unique<lm::Dictionary>();
    // Without a feedList object or a feed array the map stays empty and the call still succeeds.
    const Json::Value& feeds = body["feedList"].isObject() ? body["feedList"]["feed"] : Json::Value();
    if (feeds.isArray())
        for (const Json::Value& feed : feeds) dictionary.feedMap->set(jsonString(feed, "name"), jsonString(feed, "url"));
    return true;
}

}  // namespace OVL::Data
