/*
 * Exercises the channel service from outside, as a process reached over HTTP: checksums,
 * credentials, switches, bind address, a taken port and shutdown. Each test starts its own process
 * with the switches it needs, so a change made in one does not reach another. Results of get are
 * asserted before use, because a failed connection leaves an httplib::Result without a response.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include <chrono>
#include <filesystem>

#include "platform/foundation/base64.h"
#include "tests/tools/channel-service/service_fixture.h"
#include "platform/foundation/md5.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {
namespace {

using foundation::Value;
using foundation::md5Hex;

std::string feedPath(const Value& dictionary, const std::string& key)
{
    const std::string url = at(dictionary, "dictionary." + key + ".url").asString();
    return url.substr(url.find("/feeds/"));
}

TEST(ChannelService, DictionaryChecksumsMatchTheBytesOfEveryFeed)
{
    ChannelServiceProcess service;
    for (const char* path : {kPhoneDictionaryPath, kTabletIdiomDictionaryPath}) {
        const Value dictionary = getJson(service, path);
        const auto feeds = listedFeeds(dictionary);
        // Keeps the loop from passing on a short or empty list, which is also what a failed fetch
        // would give.
        ASSERT_GE(feeds.size(), 16u) << path;
        for (const auto& feed : feeds) {
            auto result = get(service, feed.url);
            ASSERT_TRUE(result) << feed.url;
            EXPECT_EQ(result->status, 200) << feed.url;
            // The checksum is of the body as received, so even a change of white space between
            // listing and serving a feed would fail here.
            EXPECT_EQ(md5Hex(result->body), feed.md5) << feed.name;
            EXPECT_EQ(feed.url.rfind(service.baseURL(), 0), 0u) << feed.url;
        }
    }
}

TEST(ChannelService, BasicCredentialsAreRequiredForFeedsWhenConfigured)
{
    ChannelServiceProcess service({"--user", "viewer", "--password", "s3cret"});
    // HTTP Basic joins name and password with a colon before encoding them.
    auto basic = [](const std::string& userColonPassword) {
        return httplib::Headers{{"Authorization", "Basic " + foundation::base64Encode(userColonPassword)}};
    };
    auto without = get(service, kPhoneDictionaryPath);
    ASSERT_TRUE(without);
    EXPECT_EQ(without->status, 401);
    EXPECT_EQ(without->get_header_value("WWW-Authenticate"), "Basic realm=\"Orvandelyte Feeds\"");

    auto wrong = get(service, kPhoneDictionaryPath, basic("viewer:guess"));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);

    auto right = get(service, kPhoneDictionaryPath, basic("viewer:s3cret"));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->status, 200);
    const auto dictionary = foundation::parseJson(right->body);
    ASSERT_TRUE(dictionary);
    // Sent without the header on purpose: the accepted request before it opens nothing for later
    // ones.
    auto feed = get(service, feedPath(*dictionary.value, "videoFeed"));
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->status, 401);
    auto airings = get(service, std::string(kAiringsPath) + "?isEnabled=true&numOfAirings=3&showId=1000");
    ASSERT_TRUE(airings);
    EXPECT_EQ(airings->status, 401);

    // Credentials can be switched off at run time.
    service.control(Value::dictionary({{"action", "setCredentials"}}));
    // The action above carried no user or password, and the same process now answers a request
    // without the header.
    auto open = get(service, kPhoneDictionaryPath);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->status, 200);
}

TEST(ChannelService, WithoutConfiguredCredentialsEverythingIsOpen)
{
    ChannelServiceProcess service;
    auto result = get(service, kPhoneDictionaryPath);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
}

TEST(ChannelService, RefusesANonLoopbackAddressAndBadSwitches)
{
    const std::vector<std::vector<std::string>> refused{
        {"--bind", "0.0.0.0"}, {"--bind", "192.168.1.1"}, {"--user", "only"}, {"--fault", "status=200"},
        {"--fault", "/x:bogus"}, {"--scale", "0"},         {"--frobnicate"}};
    // A missing executable might also make the constructor throw, and the loop below would then
    // pass for the wrong reason.
    ASSERT_TRUE(std::filesystem::exists(ChannelServiceProcess::executablePath()));
    for (const auto& flags : refused) EXPECT_THROW(ChannelServiceProcess service(flags), std::runtime_error) << flags[0];
}

TEST(ChannelService, ListensOnAnotherLoopbackAddressWhenAsked)
{
    ChannelServiceProcess service({"--bind", "127.0.0.2"});
    EXPECT_EQ(service.address(), "127.0.0.2");
    const Value dictionary = getJson(service, kPhoneDictionaryPath);
    // The addresses inside the feeds must follow the bound address, or clients would be sent to
    // one where this service does not listen.
    EXPECT_EQ(at(dictionary, "dictionary.videoFeed.url").asString().rfind("http://127.0.0.2:", 0), 0u);
}

TEST(ChannelService, ASecondServiceOnATakenPortFailsClearly)
{
    ChannelServiceProcess first;
    // Bounded: a second service that did bind would serve until stopped.
    const std::string command =
        "timeout 10 " + ChannelServiceProcess::executablePath() + " --port " + std::to_string(first.port()) + " 2>&1";
    // popen reads only standard output, so the command folds its error output into it with 2>&1.
    FILE* second = popen(command.c_str(), "r");
    ASSERT_TRUE(second);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, second)) said += buffer;
    const int status = pclose(second);
    // timeout passes on the command's own exit status and reports 124 when it had to stop it, so 1
    // means the second service gave up by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_NE(said.find("cannot bind 127.0.0.1:" + std::to_string(first.port()) + ": the port is taken"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("listening"), std::string::npos) << said;
    // The first service still answers on its port.
    EXPECT_TRUE(getJson(first, kPhoneDictionaryPath).isDictionary());
}

TEST(ChannelService, StopsWhenTheProcessObjectGoesAway)
{
    // Declared outside the block because it is needed after the process object is gone.
    pid_t pid = 0;
    {
        ChannelServiceProcess service;
        pid = service.pid();
        ASSERT_GT(pid, 0);
        // Signal 0 delivers nothing; kill only reports whether the process exists.
        EXPECT_EQ(kill(pid, 0), 0);
    }
    // A child that has ended but was not waited for is still found by kill, so this also requires
    // the destructor to collect it.
    EXPECT_NE(kill(pid, 0), 0);
}

}  // namespace
}  // namespace channel_service
