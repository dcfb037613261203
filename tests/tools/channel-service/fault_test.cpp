/*
 * Tests the fault rules at two levels. The FaultSwitch cases each start a service with one --fault
 * spec and watch its effect from the client side, while the FaultRules tests call parseFaultSpec
 * and FaultTable directly, without a process. A spec is an optional path and a colon, followed by
 * switches separated by commas. In the table, take() picks the rule for a request and counts it
 * down; a rule that holds is then given to waitWhileHeld, which blocks until the path is released
 * or the table closed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>

#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tools/channel-service/service_fixture.h"
#include "tools/channel-service/fault_rules.h"
#include "platform/foundation/md5.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {
namespace {

using foundation::Value;
using foundation::md5Hex;

const std::string kVideos = "/feeds/ov/mobile/feeds/videos.json";
const std::string kShows = "/feeds/ov/mobile/feeds/shows.json";

// Finds the feed by its full address, base URL plus path, because that is how the dictionary lists
// it. An empty result means that no feed has this address.
std::string listedMd5(const ChannelServiceProcess& service, const std::string& path)
{
    for (const auto& feed : listedFeeds(getJson(service, kPhoneDictionaryPath)))
        if (feed.url == service.baseURL() + path) return feed.md5;
    return {};
}

// Turns a failed transfer into an empty body, so that a checksum comparison fails as an
// expectation instead of reading a result that is not there.
std::string bodyOf(const ChannelServiceProcess& service, const std::string& path)
{
    auto result = get(service, path);
    return result ? result->body : std::string();
}

struct FaultCase {
    // Becomes part of the generated test name, so it has to be unique within the suite and made of
    // letters, digits and underscores.
    const char* name;
    std::string spec;
    std::function<void(const ChannelServiceProcess&)> check;
};

// GoogleTest finds this through the namespace of FaultCase, so it must stay beside the type.
// Failures then show the spec instead of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.spec; }

class FaultSwitch : public ::testing::TestWithParam<FaultCase> {};

// Each switch, given at start, does what it says to its path and leaves
// other paths alone.
TEST_P(FaultSwitch, AppliesToItsPath)
{
    // A new process for each case, so that a counted rule starts with its full count and no case
    // sees the rule of another.
    ChannelServiceProcess service({"--fault", GetParam().spec});
    GetParam().check(service);
}

// Sends exactly one request, which matters where a rule counts its uses. The assertion leaves only
// this helper, so the calling check goes on to its next line.
void expectStatus(const ChannelServiceProcess& service, const std::string& path, int status)
{
    auto result = get(service, path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, status) << path;
}

INSTANTIATE_TEST_SUITE_P(
    ChannelService, FaultSwitch,
    ::testing::Values(
        FaultCase{"Status500", kVideos + ":status=500",
                  [](const auto& s) {
                      expectStatus(s, kVideos, 500);
                      expectStatus(s, kShows, 200);
                  }},
        FaultCase{"Status404", kVideos + ":status=404", [](const auto& s) { expectStatus(s, kVideos, 404); }},
        FaultCase{"Status401WithChallenge", kVideos + ":status=401",
                  [](const auto& s) {
                      auto result = get(s, kVideos);
                      ASSERT_TRUE(result);
                      EXPECT_EQ(result->status, 401);
                      // HTTP requires a challenge with a 401; without the header a client would
                      // not know how to authenticate.
                      EXPECT_TRUE(result->has_header("WWW-Authenticate"));
                  }},
        FaultCase{"Delay", kVideos + ":delay=400",
                  [](const auto& s) {
                      const auto start = std::chrono::steady_clock::now();
                      auto result = get(s, kVideos);
                      ASSERT_TRUE(result);
                      EXPECT_EQ(result->status, 200);
                      // Only a lower bound is checked, since a busy machine may take longer. The
                      // clock starts before the request, so the whole delay falls inside the
                      // measured time.
                      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
                      EXPECT_EQ(md5Hex(result->body), listedMd5(s, kVideos));
                  }},
        FaultCase{"TruncatedBodyFailsTheTransfer", kVideos + ":truncate",
                  [](const auto& s) {
                      // The length header promises the whole feed; half arrives, then the connection ends.
                      auto result = get(s, kVideos);
                      EXPECT_FALSE(result);
                      // Breaking off one transfer must not take the service down with it.
                      expectStatus(s, kShows, 200);
                  }},
        FaultCase{"CutBodyIsACompleteShorterResponse", kVideos + ":cut",
                  [](const auto& s) {
                      auto result = get(s, kVideos);
                      ASSERT_TRUE(result);
                      EXPECT_EQ(result->status, 200);
                      // Unlike a truncated transfer, this one succeeds with status 200. A client
                      // can notice the damage only by the checksum or by failing to parse the
                      // body.
                      EXPECT_NE(md5Hex(result->body), listedMd5(s, kVideos));
                      EXPECT_FALSE(foundation::parseJson(result->body));
                  }},
        FaultCase{"DroppedConnectionGetsNoAnswer", kVideos + ":drop",
                  [](const auto& s) {
                      EXPECT_FALSE(get(s, kVideos));
                      expectStatus(s, kShows, 200);
                  }},
        FaultCase{"WrongChecksumInTheDictionary", kVideos + ":wrong-checksum",
                  [](const auto& s) {
                      // The rule names the feed's path but takes effect in the dictionary: the
                      // checksum listed for this feed is wrong, and the one for shows still
                      // matches its body.
                      EXPECT_NE(listedMd5(s, kVideos), md5Hex(bodyOf(s, kVideos)));
                      EXPECT_EQ(listedMd5(s, kShows), md5Hex(bodyOf(s, kShows)));
                  }},
        FaultCase{"EveryChecksumWrong", "*:wrong-checksum",
                  [](const auto& s) {
                      EXPECT_NE(listedMd5(s, kVideos), md5Hex(bodyOf(s, kVideos)));
                      EXPECT_NE(listedMd5(s, kShows), md5Hex(bodyOf(s, kShows)));
                  }},
        FaultCase{"RedirectKeepsPathAndQuery", std::string(kAiringsPath) + ":redirect=http://127.0.0.2:9",
                  [](const auto& s) {
                      auto result = get(s, std::string(kAiringsPath) + "?isEnabled=true&numOfAirings=3&showId=1000");
                      ASSERT_TRUE(result);
                      EXPECT_EQ(result->status, 302);
                      // The rule gives only the scheme, host and port; the path and the whole
                      // query of the request are appended. Nothing needs to listen there, because
                      // get() returns the 302 without following it.
                      EXPECT_EQ(result->get_header_value("Location"),
                                std::string("http://127.0.0.2:9") + kAiringsPath +
                                    "?isEnabled=true&numOfAirings=3&showId=1000");
                  }},
        FaultCase{"TimesEndsTheRule", kVideos + ":status=500,times=2",
                  [](const auto& s) {
                      expectStatus(s, kVideos, 500);
                      expectStatus(s, kVideos, 500);
                      // With times=2 the two requests above use up the rule, so the third one gets
                      // the feed.
                      expectStatus(s, kVideos, 200);
                  }},
        FaultCase{"GlobalRuleCoversEveryPath", "*:status=500",
                  [](const auto& s) {
                      expectStatus(s, kPhoneDictionaryPath, 500);
                      expectStatus(s, kShows, 500);
                  }}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST(FaultRules, SpecsParseAndBadOnesAreRefused)
{
    std::string error;
    auto rule = parseFaultSpec("/a/b.json:delay=20,status=503,times=3,truncate", error);
    ASSERT_TRUE(rule) << error;
    EXPECT_EQ(rule->path, "/a/b.json");
    EXPECT_EQ(rule->delayMilliseconds, 20);
    EXPECT_EQ(rule->status, 503);
    EXPECT_EQ(rule->times, 3);
    // A bare switch can stand among those with values, and the body mode combines with a delay, a
    // status and a count in one rule.
    EXPECT_EQ(rule->body, FaultRule::Body::Truncate);

    rule = parseFaultSpec("/a/b.json:hold,times=1", error);
    ASSERT_TRUE(rule) << error;
    EXPECT_TRUE(rule->hold);
    // hold is a bare switch, so giving it a value is refused.
    EXPECT_FALSE(parseFaultSpec("hold=1", error));

    rule = parseFaultSpec("redirect=http://127.0.0.2:8000,drop", error);
    ASSERT_TRUE(rule) << error;
    // Without a path in front, the rule covers every path. The colons inside the redirect address
    // must not be mistaken for the one that ends a path.
    EXPECT_EQ(rule->path, "*");
    EXPECT_EQ(rule->redirectTo, "http://127.0.0.2:8000");
    EXPECT_TRUE(rule->drop);

    // Refused in turn: a status of 200, a negative delay, a count of zero, a redirect that is not
    // http, a path without switches, a value on a bare switch and an unknown word.
    for (const char* bad : {"status=200", "delay=-1", "times=0", "redirect=ftp://x", "/x.json", "/x:drop=1", "oops"})
        EXPECT_FALSE(parseFaultSpec(bad, error)) << bad;
}

TEST(FaultRules, ExactPathWinsAndTimesCountDown)
{
    FaultTable table;
    // No path is set, so the default applies, which matches any request.
    FaultRule global;
    global.status = 500;
    table.set(global);
    FaultRule exact;
    exact.path = "/a";
    exact.delayMilliseconds = 5;
    exact.times = 1;
    table.set(exact);
    // The exact rule wins although the global one was stored first. This call uses its single
    // turn, so the next one for the same path falls back to the global rule.
    EXPECT_EQ(table.take("/a")->delayMilliseconds, 5);
    EXPECT_EQ(table.take("/a")->status, 500);  // the exact rule is used up
    EXPECT_EQ(table.take("/b")->status, 500);
    // With no path given, all rules are dropped, the global one included.
    table.clear(std::nullopt);
    EXPECT_FALSE(table.take("/b"));
}

// A request that took a holding rule waits even when the rule is used up by
// then, and closing the table lets it go without a release.
TEST(FaultRules, AHeldRequestWaitsForItsReleaseOrTheClose)
{
    for (const bool byClose : {false, true}) {
        FaultTable table;
        FaultRule rule;
        rule.path = "/a";
        rule.hold = true;
        rule.times = 1;
        table.set(rule);
        const auto taken = table.take("/a");
        ASSERT_TRUE(taken && taken->hold);
        // Taking the rule used its single turn and removed it from the table, so the wait below
        // depends on the taken rule alone.
        EXPECT_TRUE(table.rules().empty());
        auto waiting = std::async(std::launch::async, [&] { table.waitWhileHeld(*taken); });
        // Waits for the other thread to be counted as held. Without this, the release could come
        // before there was anyone to release, and the check for a timeout could pass merely
        // because the thread had not started.
        ASSERT_TRUE(bounded::waitUntil([&] { return table.held() == std::map<std::string, int>{{"/a", 1}}; }));
        EXPECT_EQ(waiting.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        if (byClose)
            table.close();
        else
            table.release("/a");
        // Returns once the waiting thread has been let go; if neither the release nor the close
        // reached it, the test would hang here.
        waiting.get();
        // A path leaves the map when its last waiting request goes, and does not stay behind with
        // a count of zero.
        EXPECT_TRUE(table.held().empty());
    }
}

}  // namespace
}  // namespace channel_service
