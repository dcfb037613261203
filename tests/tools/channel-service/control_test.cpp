/*
 * Starts channel service processes, alters what they serve through control commands or start
 * options, and reads the outcome back with ordinary requests. The phone dictionary links the two
 * sides: it lists the feeds with their addresses and checksums, so a test can take a reading, send
 * a command and take another to see which feeds moved. A command the service refuses comes back
 * from control() as std::runtime_error. Each test owns its processes, so faults, replaced bodies
 * and removed videos end with the test and the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <map>

#include "platform/foundation/base64.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tools/channel-service/service_fixture.h"
#include "platform/foundation/md5.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {
namespace {

using foundation::Value;
using foundation::md5Hex;

// Fetches the dictionary again on each call, so one call on either side of a command gives the two
// readings that changedFeeds compares. The key is the display name; if two feeds shared one, the
// later entry would win.
std::map<std::string, std::string> checksumsByName(const ChannelServiceProcess& service)
{
    std::map<std::string, std::string> sums;
    for (const auto& feed : listedFeeds(getJson(service, kPhoneDictionaryPath))) sums[feed.name] = feed.md5;
    return sums;
}

// Builds a dotted lookup from the key: "videoFeed" becomes "dictionary.videoFeed.url". The key is
// the member name inside the dictionary, not the display name, such as "Orvandelyte Video List",
// that the checksums are filed under.
std::string feedURL(const ChannelServiceProcess& service, const std::string& key)
{
    return at(getJson(service, kPhoneDictionaryPath), "dictionary." + key + ".url").asString();
}

// The names of the feeds whose listed checksum differs between two readings.
std::vector<std::string> changedFeeds(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after)
{
    std::vector<std::string> changed;
    // Walks the second reading, so a feed that is gone from it goes unreported, while a feed that
    // is new in it makes at() throw and fails the test. The map iterates in name order, which
    // gives the result a fixed order for comparing with a literal list.
    for (const auto& [name, md5] : after)
        if (before.at(name) != md5) changed.push_back(name);
    return changed;
}

// Accepts the three shapes in which a list may name a video: for id 1000 a dictionary whose "id"
// is 1000, the bare integer 1000, or the string "1000". An entry of another type yields no integer
// and is not a string, so it counts as no match.
bool containsVideo(const Value& list, std::int64_t id)
{
    const auto& a = list.asArray();
    return std::any_of(a.begin(), a.end(), [&](const Value& v) {
        const Value& item = v.isDictionary() ? v["id"] : v;
        return item.getInteger() == id || (item.isString() && item.asString() == std::to_string(id));
    });
}

TEST(ChannelControl, BumpingAFeedChangesOnlyItsChecksumAndTheServedBytesFollow)
{
    ChannelServiceProcess service;
    const auto before = checksumsByName(service);
    service.control(Value::dictionary({{"action", "bumpFeed"}, {"feed", "Orvandelyte Video List"}}));
    const auto after = checksumsByName(service);
    // Comparing the whole list, rather than looking for the one name, also proves that no other
    // feed's checksum moved.
    EXPECT_EQ(changedFeeds(before, after), std::vector<std::string>{"Orvandelyte Video List"});
    auto body = get(service, feedURL(service, "videoFeed"));
    ASSERT_TRUE(body);
    EXPECT_EQ(md5Hex(body->body), after.at("Orvandelyte Video List"));

    // By path, and twice: every bump is a new checksum.
    service.control(Value::array({Value::dictionary({{"action", "bumpFeed"}, {"feed", "/feeds/ov/mobile/feeds/videos.json"}})}));
    // Compared with the reading after the first bump, not the one before it: a second bump that
    // left the checksum alone would pass against the older reading.
    EXPECT_NE(checksumsByName(service).at("Orvandelyte Video List"), after.at("Orvandelyte Video List"));
}

TEST(ChannelControl, RemovingAVideoTakesItOutOfEveryFeed)
{
    ChannelServiceProcess service;
    // Kept in a named value because show and first below are references into it; a temporary would
    // be gone before they are read.
    const Value shows = getJson(service, feedURL(service, "showFeed"));
    const Value& show = shows["show"][0];
    const Value& first = show["videoIdList"][0];
    // The id list may hold its ids as strings or as integers, so both are brought to one integer
    // type before the command is sent.
    const std::int64_t videoId = first.isString() ? std::stoll(first.asString()) : first.asInteger();
    const auto before = checksumsByName(service);

    service.control(Value::dictionary({{"action", "removeVideo"}, {"id", static_cast<long long>(videoId)}}));
    const Value videos = getJson(service, feedURL(service, "videoFeed"));
    EXPECT_FALSE(containsVideo(videos["videos"], videoId));
    const Value showsAfter = getJson(service, feedURL(service, "showFeed"));
    // A show refers to its videos twice, by bare id and by embedded entry, and the removal has to
    // reach both lists.
    EXPECT_FALSE(containsVideo(showsAfter["show"][0]["videoIdList"], videoId));
    EXPECT_FALSE(containsVideo(showsAfter["show"][0]["videos"], videoId));
    const auto changed = changedFeeds(before, checksumsByName(service));
    EXPECT_NE(std::find(changed.begin(), changed.end(), "Orvandelyte Video List"), changed.end());
    EXPECT_NE(std::find(changed.begin(), changed.end(), "Orvandelyte Show List"), changed.end());
    // The tags feed is the counter-check: a removal that simply gave every feed a new checksum
    // would satisfy the two expectations above and fail here.
    EXPECT_EQ(std::find(changed.begin(), changed.end(), "Orvandelyte Tags"), changed.end());
}

TEST(ChannelControl, DisablingAndRetitlingAVideo)
{
    ChannelServiceProcess service;
    // Copies the number out within one statement, since the parsed feed is a temporary that ends
    // with it.
    const auto id = getJson(service, feedURL(service, "videoFeed"))["videos"][3]["id"].asInteger();
    service.control(Value::dictionary(
        {{"action", "updateVideo"}, {"id", static_cast<long long>(id)}, {"disabled", true}, {"title", "Renamed"}}));
    const Value videos = getJson(service, feedURL(service, "videoFeed"));
    for (const auto& video : videos["videos"].asArray())
        if (video["id"].asInteger() == id) {
            // The command says "disabled", while the feed carries the same state as "disableFlag".
            EXPECT_TRUE(video["disableFlag"].asBool());
            EXPECT_EQ(video["title"].asString(), "Renamed");
            return;
        }
    // Reached when the loop finds no entry with the id. Disabling differs from removeVideo in
    // this: the video has to stay in the feed with its flag set.
    FAIL() << "the disabled video is still listed, flagged";
}

TEST(ChannelControl, AFeedBodyCanBeReplacedWithItsOwnChecksumAndRestored)
{
    ChannelServiceProcess service;
    const std::string original = checksumsByName(service).at("Orvandelyte Tags");
    // The body breaks off in the middle of an array and is no valid JSON, so the exact match below
    // shows that it is served byte for byte and not parsed and rewritten on the way.
    service.control(Value::dictionary({{"action", "setFeedBody"}, {"feed", "Orvandelyte Tags"}, {"body", "{\"tags\": ["}}));
    auto body = get(service, feedURL(service, "tagsFeed"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->body, "{\"tags\": [");
    EXPECT_EQ(checksumsByName(service).at("Orvandelyte Tags"), md5Hex("{\"tags\": ["));
    // A null body takes the replacement away. The checksum must return to its first value, so
    // restoring may not count as another change to the feed.
    service.control(Value::dictionary({{"action", "setFeedBody"}, {"feed", "Orvandelyte Tags"}, {"body", nullptr}}));
    EXPECT_EQ(checksumsByName(service).at("Orvandelyte Tags"), original);
}

TEST(ChannelControl, AnyAnswerCanBeReplacedAndRestored)
{
    ChannelServiceProcess service;
    const std::string airings = std::string(kAiringsPath) + "?isEnabled=true&numOfAirings=3&showId=1000";
    const std::string original = get(service, kPhoneDictionaryPath)->body;
    for (const std::string& path : {std::string(kPhoneDictionaryPath), std::string(kAiringsPath), std::string(kGalleryPath)})
        for (const char* body : {"", "[1, 2]", "{\"dictionary\": {}}"}) {
            service.control(Value::dictionary({{"action", "setResponseBody"}, {"path", path}, {"body", body}}));
            // The replacement is set for the bare path, while the airings request carries its
            // query, so matching has to ignore the query. The gallery is asked without the
            // parameters it normally insists on and still gives 200, so a replacement goes ahead
            // of the endpoint's own checks.
            auto result = get(service, path == kAiringsPath ? airings : path);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200);
            EXPECT_EQ(result->body, body) << path;
        }
    // Restores the dictionary alone; the airings and gallery replacements stay until the process
    // ends.
    service.control(Value::dictionary({{"action", "setResponseBody"}, {"path", kPhoneDictionaryPath}, {"body", nullptr}}));
    EXPECT_EQ(get(service, kPhoneDictionaryPath)->body, original);
    EXPECT_THROW(service.control(Value::dictionary({{"action", "setResponseBody"}, {"path", "x"}, {"body", ""}})),
                 std::runtime_error);
}

TEST(ChannelControl, FaultsAndVersionChangeAtRunTime)
{
    ChannelServiceProcess service;
    const std::string videos = "/feeds/ov/mobile/feeds/videos.json";
    service.control(Value::dictionary({{"action", "setFault"}, {"path", videos}, {"status", 500}, {"times", 1}}));
    EXPECT_EQ(service.controlQuery("/_control/faults")["faults"].size(), 1u);
    // The rule was set with times 1, so this request uses it up and the next one gets the normal
    // answer. Listing the faults beforehand did not count as a use.
    EXPECT_EQ(get(service, videos)->status, 500);
    EXPECT_EQ(get(service, videos)->status, 200);

    // Without "times" the rule stays until it is cleared. The wildcard covers the dictionary but
    // not the control interface, or the clearFaults command below could not get through.
    service.control(Value::dictionary({{"action", "setFault"}, {"path", "*"}, {"status", 404}}));
    EXPECT_EQ(get(service, kPhoneDictionaryPath)->status, 404);
    service.control(Value::dictionary({{"action", "clearFaults"}}));
    EXPECT_EQ(get(service, kPhoneDictionaryPath)->status, 200);

    service.control(Value::dictionary({{"action", "setMinimumVersion"}, {"version", "9.1.2"}}));
    EXPECT_EQ(at(getJson(service, kPhoneDictionaryPath), "dictionary.versionInfo.minimumVersion.ios").asString(), "9.1.2");
}

// A held path answers nothing until the test releases it; other paths answer
// meanwhile, and later requests of the released path are not held.
TEST(ChannelControl, AHeldRequestWaitsUntilItsPathIsReleased)
{
    ChannelServiceProcess service;
    const std::string videos = "/feeds/ov/mobile/feeds/videos.json";
    const std::string shows = "/feeds/ov/mobile/feeds/shows.json";
    // Reads how many requests are waiting under the path of the videos rule. A path with no
    // waiting request may have no entry, hence the zero default, which the check after the release
    // relies on.
    const auto heldVideos = [&] {
        return service.controlQuery("/_control/held")["held"][videos].getInteger().value_or(0);
    };
    // Fetched before the hold is set, because afterwards this call would block.
    const std::string body = get(service, videos)->body;
    service.control(Value::dictionary({{"action", "setFault"}, {"path", videos}, {"hold", true}}));

    // The launch policy matters: a deferred task would not run until get(), and the count awaited
    // below would stay at zero. Both futures are declared after the service, so leaving early
    // joins their threads while the process still exists.
    auto first = std::async(std::launch::async, [&] { return get(service, videos, {}, 600); });
    auto second = std::async(std::launch::async, [&] { return get(service, videos, {}, 600); });
    // Both requests must be waiting before the release is sent. One that arrived later would be
    // answered freely and prove nothing about the hold.
    ASSERT_TRUE(bounded::waitUntil([&] { return heldVideos() == 2; }));
    EXPECT_EQ(get(service, shows)->status, 200) << "other paths answer";
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "still held";

    service.control(Value::dictionary({{"action", "release"}, {"path", videos}}));
    for (auto* held : {&first, &second}) {
        auto answer = held->get();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, body);
    }
    EXPECT_EQ(heldVideos(), 0);
    EXPECT_EQ(get(service, videos)->status, 200) << "the release ends the hold";

    // Clearing the faults releases as well.
    service.control(Value::dictionary({{"action", "setFault"}, {"path", "*"}, {"hold", true}, {"status", 503}}));
    auto third = std::async(std::launch::async, [&] { return get(service, shows, {}, 600); });
    // The count is filed under the path of the rule, here "*", and not under the path that was
    // requested.
    ASSERT_TRUE(
        bounded::waitUntil([&] { return service.controlQuery("/_control/held")["held"]["*"].getInteger() == 1; }));
    service.control(Value::dictionary({{"action", "clearFaults"}}));
    auto cleared = third.get();
    ASSERT_TRUE(cleared);
    // The request took the rule, status included, before clearFaults emptied the table, so it
    // still answers 503 although the rule is gone.
    EXPECT_EQ(cleared->status, 503) << "a released request gets the rest of the rule it took";
}

TEST(ChannelControl, BadCommandsAreRefusedAndChangeNothing)
{
    ChannelServiceProcess service;
    const auto before = checksumsByName(service);
    // Each command is wrong in its own way: an unknown action, no action at all, a video id and a
    // feed name that do not exist, a path without a leading slash, a status below the 100 where
    // HTTP codes begin, an unknown body mode and a redirect target that is not a web address.
    const std::vector<Value> refused{
        Value::dictionary({{"action", "explode"}}),
        Value::dictionary({{"nothing", 1}}),
        Value::dictionary({{"action", "removeVideo"}, {"id", 1}}),
        Value::dictionary({{"action", "bumpFeed"}, {"feed", "No Such Feed"}}),
        Value::dictionary({{"action", "setFault"}, {"path", "relative"}, {"status", 500}}),
        Value::dictionary({{"action", "setFault"}, {"path", "*"}, {"status", 99}}),
        Value::dictionary({{"action", "setFault"}, {"path", "*"}, {"body", "shredded"}}),
        Value::dictionary({{"action", "setFault"}, {"path", "*"}, {"redirect", "file:///etc"}}),
    };
    for (const auto& command : refused) EXPECT_THROW(service.control(command), std::runtime_error) << command.description();
    // Checked after the whole batch, so a command that threw but had already altered a feed or
    // stored a rule would show up here.
    EXPECT_EQ(checksumsByName(service), before);
    EXPECT_EQ(service.controlQuery("/_control/faults")["faults"].size(), 0u);
}

TEST(ChannelControl, TheRequestLogTellsWhetherCredentialsArrived)
{
    ChannelServiceProcess service({"--user", "viewer", "--password", "pw"});
    // Empties the log so that entries 0 and 1 are the two requests below, whatever was logged
    // earlier.
    service.control(Value::dictionary({{"action", "clearRequests"}}));
    get(service, kPhoneDictionaryPath);
    get(service, kPhoneDictionaryPath, {{"Authorization", "Basic " + foundation::base64Encode(std::string("viewer:pw"))}});
    const Value log = service.controlQuery("/_control/requests")["requests"];
    ASSERT_EQ(log.size(), 2u);  // control requests are not logged
    EXPECT_EQ(log[0]["path"].asString(), kPhoneDictionaryPath);
    EXPECT_FALSE(log[0]["authorization"].asBool());
    EXPECT_TRUE(log[1]["authorization"].asBool());
    EXPECT_EQ(log[1]["user"].asString(), "viewer");
    // Looks for the password followed by a closing quote, which finds it as a value of its own as
    // well as at the end of a user and password pair.
    EXPECT_EQ(foundation::writeJson(log).find("pw\""), std::string::npos);
}

// A redirect to a second service: the first asks for credentials, the second
// records whether the client brought them along.
TEST(ChannelControl, RedirectsToASecondServiceOnAnotherAddress)
{
    // Has to start first, because its base address goes into the redirect option of the other
    // service.
    ChannelServiceProcess other({"--bind", "127.0.0.2"});
    ChannelServiceProcess service({"--user", "viewer", "--password", "pw", "--fault",
                                   std::string(kPhoneDictionaryPath) + ":redirect=" + other.baseURL()});
    auto unauthorised = get(service, kPhoneDictionaryPath);
    ASSERT_TRUE(unauthorised);
    // The redirect rule covers this path too, yet the answer is 401: credentials are checked
    // before the fault applies.
    EXPECT_EQ(unauthorised->status, 401);
    auto redirected =
        get(service, kPhoneDictionaryPath, {{"Authorization", "Basic " + foundation::base64Encode(std::string("viewer:pw"))}});
    ASSERT_TRUE(redirected);
    EXPECT_EQ(redirected->status, 302);
    EXPECT_EQ(redirected->get_header_value("Location"), other.baseURL() + kPhoneDictionaryPath);
    // get() hands back the 302 instead of following it, so the second step is made by hand and
    // without an Authorization header. The log of the second service then has to show exactly this
    // one request.
    EXPECT_EQ(get(other, redirected->get_header_value("Location"))->status, 200);
    const Value log = other.controlQuery("/_control/requests")["requests"];
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0]["authorization"].asBool());
}

}  // namespace
}  // namespace channel_service
