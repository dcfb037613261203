// The tablet's feed dictionary: a text is taken exactly when it is a JSON
// object with a "dictionary" object; what is refused leaves the answer as it
// was, and what is taken maps the name of every feed object (a name that is
// no text counts as "") to the address of the last feed of that name (an
// address that is no text counts as "").
#include <map>

#include "fuzz/fuzz_input.h"
#include "tablet/data/feed_dictionary.h"
#include "tablet/data/json_text.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(ovl_fuzz::text(data, size));
    OVL::Data::FeedDictionary dictionary;
    dictionary.forceAppUpdate = true;
    dictionary.feedMap = std::make_unique<lm::Dictionary>();
    dictionary.feedMap->set("earlier", "http://127.0.0.1/earlier.json");
    const lm::Dictionary* earlier = dictionary.feedMap.get();

    Json::Value root;
    const bool isDictionary = OVL::Data::parseJson(text, root) && root.isObject() && root["dictionary"].isObject();
    const bool taken = OVL::Data::readFeedDictionary(text, dictionary);
    require(taken == isDictionary);
    if (!taken) {
        require(dictionary.forceAppUpdate && dictionary.feedMap.get() == earlier && dictionary.feedMap->size() == 1);
        return 0;
    }
    require(dictionary.feedMap && !dictionary.feedMap->has("earlier"));
    const Json::Value& body = root["dictionary"];
    require(dictionary.forceAppUpdate == (body["forceAppUpdate"].isString() && body["forceAppUpdate"].asString() == "true"));
    std::map<std::string, std::string> expected;
    const Json::Value& list = body["feedList"];
    if (list.isObject() && list["feed"].isArray())
        for (const Json::Value& feed : list["feed"])
            expected[OVL::Data::jsonString(feed, "name")] = OVL::Data::jsonString(feed, "url");
    require(dictionary.feedMap->size() == expected.size());
    for (const auto& [name, address] : expected) require(dictionary.feedMap->getString(name) == address);
    return 0;
}
