/*
 * Runs the built ovl and push-send programs as real processes and checks how calls that share a
 * home folder work together. A RunningInstance holds one headless process; shorter calls get the
 * same home, hand it a link, push, activity or search result, and end with an exit status. The
 * effect is read in two places: the status and output of the short call, and the log of the
 * long-lived one, which is polled because another process writes it. Call ready() before sending
 * anything, since the socket and registration files appear only some time after the start.
 */
#include <gtest/gtest.h>

#include <future>

#include "platform/searchindex/searchable_index.h"

#include "tests/app/ovl_process.h"

namespace {

using apptest::binary;
using apptest::Child;
using apptest::readText;
using apptest::run;
using apptest::TemporaryHome;
using apptest::waitFor;

// Sends a push to the instance of `home`, waiting for its answer as long as a
// sanitizer build on a loaded machine may need (push-send's own default is 10 s).
int pushSend(std::vector<std::string> arguments, const std::filesystem::path& home, std::string* output = nullptr)
{
    // The option goes in front of the caller's arguments; the vector is taken by value, so the
    // caller's list stays as it was.
    arguments.insert(arguments.begin(), {"--timeout", std::to_string(bounded::kRealTimeLimitSeconds)});
    return run(binary("push-send"), arguments, home, output);
}

// A headless phone instance running in its own home until the test ends.
struct RunningInstance {
    // The order of these members matters. The log path and the child both need home.path, and
    // destruction runs backwards, so the process is stopped before its folder is removed.
    TemporaryHome home;
    std::filesystem::path log = home.path / "instance.log";
    Child child{binary("ovl"), {"--headless"}, home.path, log};

    explicit RunningInstance(const std::string& name) : home(name) {}
    // Both files must exist, since links and pushes are sent right after this; false means the
    // time limit passed first.
    bool ready()
    {
        return waitFor([&] {
            return std::filesystem::exists(home.path / "run/application.sock") &&
                   std::filesystem::exists(home.path / "run/push-registration.json");
        });
    }
    // Searches the whole log from its start, so a line from an earlier step matches too. Each step
    // therefore has to look for a text of its own, such as another showID.
    bool logs(const std::string& text)
    {
        return waitFor([&] { return readText(log).find(text) != std::string::npos; });
    }
};

TEST(OvlInstanceTest, ARunningInstanceTakesLinksFromASecondCallAndPushesFromPushSend)
{
    RunningInstance instance("links");
    ASSERT_TRUE(instance.ready()) << readText(instance.log);
    // The mask drops the set-id and sticky bits; what is left must be exactly 0600, so group and
    // others get nothing.
    EXPECT_EQ(std::filesystem::status(instance.home.path / "run/application.sock").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::string output;
    // The content type becomes the key and the ID a number: contentType=videoID with contentID=42
    // is logged as "videoID":42.
    EXPECT_EQ(run(binary("ovl"), {"vodudozevivovorara://select?contentType=videoID&contentID=42&source=Newsletter"},
                  instance.home.path, &output),
              0)
        << output;
    EXPECT_TRUE(instance.logs(R"(Deep link: {"source":"Newsletter","videoID":42})")) << readText(instance.log);

    // An opened push takes the deep-link path: its payload is logged whole, with a source of "Push
    // Notification" added.
    EXPECT_EQ(pushSend({"--opened", R"({"aps":{"alert":"Tonight: The Winter Harbour"},"showID":7})"},
                       instance.home.path, &output),
              0)
        << output;
    EXPECT_NE(output.find(R"("fetchResult":"noData")"), std::string::npos) << output;
    EXPECT_TRUE(instance.logs(R"(Deep link: {"aps":{"alert":"Tonight: The Winter Harbour"},"showID":7,"source":"Push Notification"})"))
        << readText(instance.log);

    // While active, a push is only logged; a cloud push answers new data.
    EXPECT_EQ(pushSend({R"({"aps":{"alert":"Later"},"showID":8})"}, instance.home.path), 0);
    EXPECT_TRUE(instance.logs(R"(Push received while active: {"aps":{"alert":"Later"},"showID":8})"));
    EXPECT_EQ(pushSend({R"({"aps":{"content-available":1},"cloud":{"type":2,"subscriptionID":"s","zoneName":"FavoriteVideosZone","ownerName":"o"}})"},
                       instance.home.path, &output),
              0);
    // run() replaces the output at each call, so this sees the cloud push's answer and not the
    // "noData" from before.
    EXPECT_NE(output.find(R"("fetchResult":"newData")"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(instance.home.path / "run/watch-extension.sock"));

    // Asked to end, it stops serving the watch, links and pushes.
    ::kill(instance.child.pid(), SIGTERM);
    // The signal is sent by hand because stop() discards the exit status. wait() returns -1 for a
    // process killed by a signal or still alive at the limit, so 0 proves an orderly exit.
    EXPECT_EQ(instance.child.wait(bounded::kRealTimeLimitSeconds), 0);
    for (const char* socket : {"watch-extension.sock", "application.sock", "push.sock"})
        EXPECT_FALSE(std::filesystem::exists(instance.home.path / "run" / socket)) << socket;
}

TEST(OvlInstanceTest, ASecondInstanceForTheSameHomeHandsOverAndEndsWhileAnotherHomeRunsBeside)
{
    RunningInstance first("first");
    ASSERT_TRUE(first.ready());
    std::string output;
    // The same arguments kept the first instance running; here the call has to end by itself with
    // 0, or run() would report -1 at the time limit.
    EXPECT_EQ(run(binary("ovl"), {"--headless"}, first.home.path, &output), 0);
    EXPECT_NE(output.find("handed to the running instance"), std::string::npos) << output;

    RunningInstance other("other");
    ASSERT_TRUE(other.ready());
    EXPECT_TRUE(first.child.running());
    EXPECT_TRUE(other.child.running());
    // stop() returns only after the process has been reaped, so the next start cannot meet a first
    // instance that is still shutting down.
    first.child.stop();
    // Once the first has gone, the next call runs the application itself,
    // and the link it was given reaches the delegate like any other.
    Child next(binary("ovl"), {"--headless", "vodudozevivovorara://select?contentType=showID&contentID=11&source=Launch"},
               first.home.path, first.home.path / "next.log");
    EXPECT_TRUE(waitFor([&] {
        return readText(first.home.path / "next.log").find(R"(Deep link: {"showID":11,"source":"Launch"})") !=
               std::string::npos;
    })) << readText(first.home.path / "next.log");
    // Still running tells this start apart from a hand-over, which would have ended. The child is
    // declared after `first`, so it is stopped before that home is deleted.
    EXPECT_TRUE(next.running());
}

TEST(OvlInstanceTest, AnActivityPublishedByOneInstanceIsContinuedByAnother)
{
    // No process runs in this home; it only holds an activity file written by hand, as if another
    // instance had published it.
    TemporaryHome publisher("publisher");
    std::filesystem::create_directories(publisher.path / "run");
    const auto published = publisher.path / "run/user-activity.json";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(published) << R"({"activityType":"com.orvandelyte.channel.activity.navigatecontent",)"
                             << R"("identifier":"4f1e","title":"The Winter Harbour",)"
                             << R"("userInfo":{"kOVLUserActivityUserInfoDeepLink":)"
                             << R"("vodudozevivovorara://select?contentType=showID&contentID=5&source=Handoff"}})";
    RunningInstance instance("continuer");
    ASSERT_TRUE(instance.ready());
    std::string output;
    EXPECT_EQ(run(binary("ovl"), {"--continue-activity", published.string()}, instance.home.path, &output), 0) << output;
    EXPECT_TRUE(instance.logs(R"(Deep link: {"showID":5,"source":"Handoff"})")) << readText(instance.log);
    // A file that does not exist gives 1, even with an instance running to take the activity.
    EXPECT_EQ(run(binary("ovl"), {"--continue-activity", (publisher.path / "none.json").string()}, instance.home.path), 1);
}

TEST(OvlInstanceTest, HelpUnknownSwitchesAndDeveloperMode)
{
    TemporaryHome home("switches");
    std::string output;
    // Comparing rfind(..., 0) with 0 means "starts with". The missing lock file shows that help
    // ends without claiming the home.
    EXPECT_EQ(run(binary("ovl"), {"--help"}, home.path, &output), 0);
    EXPECT_EQ(output.rfind("usage: ovl", 0), 0u) << output;
    EXPECT_FALSE(std::filesystem::exists(home.path / "run/application.lock"));
    EXPECT_EQ(run(binary("ovl"), {"--bogus"}, home.path, &output), 2);
    EXPECT_NE(output.find("unknown option --bogus"), std::string::npos) << output;
    EXPECT_EQ(run(binary("ovl"), {"--developer-mode", "maybe"}, home.path), 2);
    // One case for each way to be wrong: not a number, a latitude beyond 90 degrees, and a missing
    // longitude.
    for (const char* position : {"north", "95,10", "40.7"}) {
        EXPECT_EQ(run(binary("ovl"), {"--location", position}, home.path, &output), 2) << position;
        EXPECT_NE(output.find("--location needs LAT,LON"), std::string::npos) << output;
    }

    // A settings link given at launch passes the developer-mode gate like any other.
    const std::vector<std::string> settingsLaunch{
        "--headless", "--screenshot-at", "0.5", (home.path / "shot.png").string(),
        "vodudozevivovorara://userDefaults/set?key=OVLShakeForContentEnabled&value=YES&type=bool"};
    // The screenshot option lets this launch end by itself, with 0 whether or not the link was
    // obeyed; only the stored defaults tell the difference.
    EXPECT_EQ(run(binary("ovl"), settingsLaunch, home.path), 0);
    EXPECT_EQ(readText(home.path / "config/user-defaults.json").find("OVLShakeForContentEnabled"), std::string::npos);
    // The switch is kept in the home's defaults file, so it carries over to the next process. The
    // launch below repeats the refused one with nothing else changed.
    EXPECT_EQ(run(binary("ovl"), {"--developer-mode", "on"}, home.path, &output), 0);
    // The blank before the colon is part of the match, so this depends on how the defaults are
    // written out.
    EXPECT_NE(readText(home.path / "config/user-defaults.json").find("\"OVLDeveloperModeEnabled\" : true"),
              std::string::npos)
        << readText(home.path / "config/user-defaults.json");
    EXPECT_EQ(run(binary("ovl"), settingsLaunch, home.path), 0);
    EXPECT_NE(readText(home.path / "config/user-defaults.json").find("\"OVLShakeForContentEnabled\" : true"),
              std::string::npos)
        << readText(home.path / "config/user-defaults.json");
    // No instance is running in this home, so there is nobody to take the push.
    EXPECT_EQ(run(binary("push-send"), {"{}"}, home.path), 1);
}

TEST(OvlInstanceTest, ASearchResultOpensTheItemItsSharingURLNames)
{
    RunningInstance instance("search");
    ASSERT_TRUE(instance.ready());
    {
        // An item as the indexer writes them (the identifier is the item's
        // sharing URL), in a domain of the test's own: the instance's
        // re-indexing after its sync replaces the catalogue's domains.
        const char* previous = std::getenv("OVL_HOME");
        // The value is copied because setenv may invalidate the pointer from getenv; afterwards
        // `previous` is only tested for null.
        const std::string saved = previous ? previous : "";
        ::setenv("OVL_HOME", instance.home.path.c_str(), 1);
        // The index is made and filled by the test process itself while OVL_HOME names the
        // instance's home.
        searchindex::SearchableIndex index("kOVLDataStoreIndexerIndex", searchindex::FileProtection::None);
        searchindex::SearchableItem item;
        item.uniqueIdentifier = "https://www.orvandelyte.example/shows/winter-harbour/tide-keepers/4410";
        item.domainIdentifier = "test-items";
        item.attributeSet.title = "The Tide Keepers";
        std::promise<void> indexed;
        index.indexSearchableItems({item}, [&](const auto&) { indexed.set_value(); });
        // Waits for the completion handler, so the item is indexed before the search below and
        // before OVL_HOME changes back.
        indexed.get_future().get();
        if (previous)
            ::setenv("OVL_HOME", saved.c_str(), 1);
        else
            ::unsetenv("OVL_HOME");
    }
    std::string output;
    // "tide" finds the title "The Tide Keepers", and the last part of the item's URL, 4410,
    // arrives as the showID.
    EXPECT_EQ(run(binary("ovl"), {"--search-result", "tide"}, instance.home.path, &output), 0) << output;
    EXPECT_TRUE(instance.logs(R"(Deep link: {"showID":4410,"source":"com.apple.corespotlightitem"})"))
        << readText(instance.log);
    // A search without a match ends with 1 and sends no link.
    EXPECT_EQ(run(binary("ovl"), {"--search-result", "nothing-matches-this"}, instance.home.path, &output), 1);
    EXPECT_NE(output.find("no search result"), std::string::npos) << output;
}

}  // namespace
