/*
 * Tests the watch bridge from outside: a client process sends a JSON request over a Unix socket,
 * the main loop of the test serves it, and the reply is read from the client's output. The fixture
 * replaces the bridge's services with fakes that record calls and answer from a worker thread, and
 * it installs them before it starts listening. One test calls the bridge directly to count
 * replies, and another runs the whole path on the shared store with a channel service process.
 * Background tasks are checked only after time has been skipped ahead, since some of them end by
 * timer.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <set>

#include "services/data/data_store.h"
#include "services/data/user_data_provider.h"
#include "services/data/watch_kit_endpoint.h"
#include "services/data/watch_kit_utilities.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/background_task.h"
#include "platform/foundation/json.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/serial_queue.h"
#include "tests/services/data/data_test_environment.h"
#include "tools/channel-service/channel_service_process.h"

// POSIX leaves the declaration of environ to the program. It is passed on so that the client runs
// with the same environment as the test.
extern char** environ;

namespace ovl {
namespace {

using foundation::Dictionary;
using foundation::Value;

// Runs tools/watch-client with the arguments while the main loop serves the
// socket; its standard output, and whether it ended with status 0.
struct ClientRun {
    bool succeeded = false;
    std::string output;
};

// Reads the pipe and checks for the child's exit inside runUntil instead of blocking on either:
// the client waits for an answer that needs this thread's main loop, so a blocking read or wait
// here would leave both sides waiting.
ClientRun runWatchClient(const std::vector<std::string>& arguments)
{
    // OVL_BIN_DIR must be set, since a std::string cannot be made from a null pointer.
    const std::string program = std::string(std::getenv("OVL_BIN_DIR")) + "/watch-client";
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer into words, so words must not be changed or moved from before the spawn.
    // The list has to end with a null pointer.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps both pipe ends out of the client. The copy made on its standard output
    // does not inherit the flag and stays open.
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t child = -1;
    EXPECT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    // The parent gives up its own write end next, because read reports the end of the output only
    // once no writer is left. The read end is made non-blocking so that an empty pipe returns to
    // the main loop.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    ClientRun run;
    int status = 0;
    bool ended = false;
    test::runUntil([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(n));
        // Once the child has been reaped, a further waitpid would return -1 and turn ended back to
        // false, hence the guard.
        if (!ended) ended = ::waitpid(child, &status, WNOHANG) == child;
        // Both are needed: output may still sit in the pipe after the exit, and n is 0 only at the
        // end of the output, while -1 means nothing to read for now.
        return ended && n == 0;
    });
    ::close(out[0]);
    EXPECT_TRUE(ended);
    // A client killed by a signal has no exit status and counts as failed.
    run.succeeded = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Parses the first output line only, because with --show-data the file's text follows the reply.
// Without a newline, find gives npos and the whole output is parsed. On failure the result is an
// empty dictionary, so the caller's comparison fails without touching a missing value.
Dictionary replyOf(const ClientRun& run)
{
    auto parsed = foundation::parseJson(run.output.substr(0, run.output.find('\n')));
    EXPECT_TRUE(parsed && parsed.value->isDictionary()) << run.output;
    return parsed && parsed.value->isDictionary() ? parsed.value->asDictionary() : Dictionary{};
}

// The bridge over fakes of the store, the synchroniser and the background
// tasks (which count how often each task is ended), behind the real socket.
class WatchKitTest : public ::testing::Test {
protected:
    WatchKitTest()
    {
        // Tasks and lifecycle are shared by the whole process, so whatever an earlier test left is
        // cleared before a state is chosen.
        foundation::BackgroundTasks::shared().reset();
        foundation::ApplicationLifecycle::shared().reset();
        foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
        OVLWatchKitServices services;
        // The fakes pass begin and end through to the real background tasks, so expiry works as
        // usual, and note the IDs on the way.
        services.beginBackgroundTask = [this](std::function<void()> handler) {
            auto id = foundation::BackgroundTasks::shared().begin(std::move(handler));
            begun.push_back(id);
            return id;
        };
        services.endBackgroundTask = [this](foundation::BackgroundTasks::TaskId id) {
            std::lock_guard lock(mutex);
            // Counting, not just marking, is what makes a second end of the same task visible.
            ++ends[id];
            foundation::BackgroundTasks::shared().end(id);
        };
        // With holdFetch set, the completion is kept for the test to call when it likes. Otherwise
        // the worker calls it with a copy of fetchResult taken now, so setting the next result
        // cannot alter an answer already on its way.
        services.performFetch = [this](std::function<void(OVLBackgroundFetchResult)> completion) {
            ++fetches;
            if (holdFetch) {
                heldFetch = std::move(completion);
                return;
            }
            // The synchroniser answers from a thread of its own.
            worker.async([completion, result = fetchResult] { completion(result); });
        };
        services.watchKitJSONDataURL = [this] { return std::optional<std::filesystem::path>(dataFile); };
        // The outcome is settled when the call comes in: writeError is copied under the lock and
        // the worker uses only its copy. The file is written before the completion reports
        // success, so a client that reads it after the reply finds it there.
        services.updateWatchVideoCollection = [this](const std::filesystem::path& file, int max,
                                                     OVLWatchKitServices::WatchCompletion completion) {
            requestedMaximum = max;
            std::optional<foundation::Error> failure;
            {
                std::lock_guard lock(mutex);
                failure = writeError;
            }
            worker.async([file, completion, failure] {
                if (failure) {
                    completion(false, *failure);
                    return;
                }
                test::writeFile(file, "{\n  \"videos\" : []\n}");
                completion(true, std::nullopt);
            });
        };
        // 42 is the only video that exists here; other IDs take the path for missing content.
        services.watchKitRepresentationOfVideo = [](std::int32_t id) -> std::optional<Value> {
            if (id != 42) return std::nullopt;
            return Value(Dictionary{{"videoID", 42}, {"title", "Night Ferry"}});
        };
        services.addFavoriteVideo = [this](std::int32_t id) { favorited.push_back(id); };
        // Must come before listening starts, so that the first request already meets the fakes.
        OVLWatchKitUtilities::setServices(services);

        OVLWatchKitApplication application;
        application.handleContentSelectionURL = [this](const foundation::Url& url) {
            opened.push_back(url.absoluteString());
        };
        foundation::Error error;
        server = OVLWatchKitEndpoint::listen(application, &error);
        EXPECT_TRUE(server) << error.description();
    }
    // The server goes first so that no further request can reach the fakes; then the store's
    // services replace them, since the fakes hold a pointer to this fixture.
    ~WatchKitTest() override
    {
        server.reset();
        OVLWatchKitUtilities::setServices(OVLWatchKitServices::storeServices());
        foundation::BackgroundTasks::shared().reset();
        foundation::ApplicationLifecycle::shared().reset();
    }

    Dictionary request(const Value& json) { return replyOf(runWatchClient({foundation::writeJson(json)})); }

    // Reading ends[id] creates a zero for a task that was never ended, which the loop then
    // reports. The size check catches the reverse, an end for an ID that was never begun: two
    // tasks begun and three IDs ended gives 3 against 2.
    void expectEveryTaskEndedOnce()
    {
        std::lock_guard lock(mutex);
        for (auto id : begun) EXPECT_EQ(ends[id], 1) << "task " << id;
        EXPECT_EQ(ends.size(), begun.size());
    }

    test::DataTestEnvironment environment;
    // Uses environment in its initialiser, so it must stay declared after it.
    std::filesystem::path dataFile = environment.home() / "group" / "OVLWatchKitData.json";
    OVLBackgroundFetchResult fetchResult = OVLBackgroundFetchResult::NoData;
    bool holdFetch = false;
    std::function<void(OVLBackgroundFetchResult)> heldFetch;
    std::optional<foundation::Error> writeError;
    int fetches = 0;
    // Starts at -1 because 0 is a real request, the one for all videos.
    std::atomic<int> requestedMaximum{-1};
    std::vector<std::int32_t> favorited;
    std::vector<std::string> opened;
    // Guards ends and writeError, which the service fakes use as well as the test body.
    std::mutex mutex;
    std::vector<foundation::BackgroundTasks::TaskId> begun;
    std::map<foundation::BackgroundTasks::TaskId, int> ends;
    std::unique_ptr<net::LocalRequestServer> server;
    // Last, so that what it still runs at the end finds the fixture whole.
    foundation::SerialQueue worker{"watch-test-worker"};
};

// The test is whether a message was given, not whether it has text: an empty string still yields a
// "message" key, as the row for content type 2 expects.
Dictionary reply(unsigned status, std::optional<std::string> message)
{
    Dictionary d{{"status", Value(status)}};
    if (message) d["message"] = *message;
    return d;
}

// Sends the rows one after another through a single server, so each one also shows that the
// request before it left the bridge able to answer. The totals after the loop then prove that
// refused requests had no side effect.
TEST_F(WatchKitTest, EveryRequestGetsTheStatusAndMessageOfItsOutcome)
{
    // Also the URL that the sharing link for video 42 is expected to become, source included.
    const std::string select = "vodudozevivovorara://select?contentType=videoID&contentID=42&source=WatchKit";
    struct Case {
        const char* name;
        Value request;
        OVLBackgroundFetchResult fetch;
        foundation::ApplicationState state;
        Dictionary expected;
    };
    using S = foundation::ApplicationState;
    using F = OVLBackgroundFetchResult;
    // The oversized IDs are chosen to expose truncation: 4294967338 is 2^32 + 42, so cutting it to
    // 32 bits would give 42, the one video that exists, and the request would wrongly succeed.
    // Selecting needs the Active state, while favoriting also works in the Background. Hosts are
    // matched without regard to case, and the reply for an unhandled one shows it in lower case.
    const Case cases[] = {
        {"no request", Dictionary{}, F::NoData, S::Active, reply(0, "Unknown Request")},
        {"request 1", Dictionary{{"request", 1}}, F::NoData, S::Active, reply(0, "Unknown Request")},
        {"request 5", Dictionary{{"request", 5}}, F::NoData, S::Active, reply(0, "Unknown Request")},
        {"update, fetch failed", Dictionary{{"request", 2}}, F::Failed, S::Active, reply(500, "fetch failed")},
        {"content, fetch failed", Dictionary{{"request", 4}, {"contentType", 1}, {"contentID", 42}}, F::Failed,
         S::Active, reply(500, "fetch failed")},
        {"content, video found", Dictionary{{"request", 4}, {"contentType", 1}, {"contentID", 42}}, F::NewData,
         S::Active,
         Dictionary{{"status", 200},
                    {"message", "video content retrieved"},
                    {"video", Dictionary{{"videoID", 42}, {"title", "Night Ferry"}}}}},
        {"content, no such video", Dictionary{{"request", 4}, {"contentType", 1}, {"contentID", 7}}, F::NoData,
         S::Active, reply(500, "content unavailiable for specified contentID")},
        {"content type 0", Dictionary{{"request", 4}, {"contentType", 0}, {"contentID", 42}}, F::NoData, S::Active,
         reply(0, "Unknown Content Type")},
        {"content type 2", Dictionary{{"request", 4}, {"contentType", 2}, {"contentID", 42}}, F::NoData, S::Active,
         reply(0, "")},
        {"url missing", Dictionary{{"request", 3}}, F::NoData, S::Active, reply(500, "invalid url")},
        {"url empty", Dictionary{{"request", 3}, {"url", ""}}, F::NoData, S::Active, reply(500, "invalid url")},
        {"url not a URL", Dictionary{{"request", 3}, {"url", "no url here"}}, F::NoData, S::Active,
         reply(500, "invalid url")},
        {"select, active", Dictionary{{"request", 3}, {"url", select}}, F::NoData, S::Active,
         reply(200, "watching video")},
        {"select, mixed-case host", Dictionary{{"request", 3}, {"url", "vodudozevivovorara://SeLeCt?contentType=videoID&contentID=42&source=W"}},
         F::NoData, S::Active, reply(200, "watching video")},
        {"select, inactive", Dictionary{{"request", 3}, {"url", select}}, F::NoData, S::Inactive,
         reply(500, "application state not active. please fallback to hand-off APIs.")},
        {"select, background", Dictionary{{"request", 3}, {"url", select}}, F::NoData, S::Background,
         reply(500, "application state not active. please fallback to hand-off APIs.")},
        {"favorite, video",
         Dictionary{{"request", 3}, {"url", "vodudozevivovorara://favorite?contentType=VideoID&contentID=42&source=W"}},
         F::NoData, S::Background, reply(200, "video favorited")},
        {"favorite, show",
         Dictionary{{"request", 3}, {"url", "vodudozevivovorara://favorite?contentType=showID&contentID=42&source=W"}},
         F::NoData, S::Active, reply(500, "unhandled content type")},
        {"favorite, bad id",
         Dictionary{{"request", 3}, {"url", "vodudozevivovorara://favorite?contentType=videoID&contentID=4x&source=W"}},
         F::NoData, S::Active,
         reply(500,
               "Invalid ContentID [4x] in URL vodudozevivovorara://favorite?contentType=videoID&contentID=4x&source=W")},
        {"favorite, no source",
         Dictionary{{"request", 3}, {"url", "vodudozevivovorara://favorite?contentType=videoID&contentID=4"}},
         F::NoData, S::Active, reply(500, "Invalid input URL")},
        {"other host", Dictionary{{"request", 3}, {"url", "vodudozevivovorara://userDefaults/reset"}}, F::NoData,
         S::Active, reply(500, "unhandled url type [userdefaults]")},
        // Only the application's own scheme and sharing URLs are played.
        {"foreign scheme, select host",
         Dictionary{{"request", 3}, {"url", "javascript://select?contentType=videoID&contentID=42&source=W"}},
         F::NoData, S::Active, reply(500, "unhandled url scheme [javascript]")},
        {"web URL that is no sharing URL",
         Dictionary{{"request", 3}, {"url", "http://select/?contentType=videoID&contentID=42&source=W"}}, F::NoData,
         S::Active, reply(500, "unhandled url type [select]")},
        {"sharing host, no sharing URL",
         Dictionary{{"request", 3}, {"url", "https://www.orvandelyte.example/about"}}, F::NoData, S::Active,
         reply(500, "Invalid input URL")},
        {"sharing URL, active",
         Dictionary{{"request", 3}, {"url", "https://www.orvandelyte.example/videos/night-ferry/42"}}, F::NoData,
         S::Active, reply(200, "watching video")},
        {"sharing URL of another host",
         Dictionary{{"request", 3}, {"url", "https://media.example.net/videos/night-ferry/42"}}, F::NoData, S::Active,
         reply(500, "unhandled url type [media.example.net]")},
        // Identifiers beyond 32 bits name no video: none is cut down to another one.
        {"content, ID past 32 bits",
         Dictionary{{"request", 4}, {"contentType", 1}, {"contentID", Value(std::int64_t(4294967338))}}, F::NewData,
         S::Active, reply(500, "content unavailiable for specified contentID")},
        {"content, ID of 10^23", Dictionary{{"request", 4}, {"contentType", 1}, {"contentID", Value(1e23)}}, F::NewData,
         S::Active, reply(500, "content unavailiable for specified contentID")},
        {"content, ID text past 64 bits",
         Dictionary{{"request", 4}, {"contentType", 1}, {"contentID", "100000000000000000000000"}}, F::NewData,
         S::Active, reply(500, "content unavailiable for specified contentID")},
        {"favorite, ID past 32 bits",
         Dictionary{{"request", 3},
                    {"url", "vodudozevivovorara://favorite?contentType=videoID&contentID=4294967338&source=W"}},
         F::NoData, S::Active, reply(500, "content unavailiable for specified contentID")},
        {"favorite, ID of 10^23",
         Dictionary{{"request", 3},
                    {"url", "vodudozevivovorara://favorite?contentType=videoID&contentID=100000000000000000000000&source=W"}},
         F::NoData, S::Active, reply(500, "content unavailiable for specified contentID")},
        {"sharing URL, background",
         Dictionary{{"request", 3}, {"url", "https://www.orvandelyte.example/videos/night-ferry/42"}}, F::NoData,
         S::Background, reply(500, "application state not active. please fallback to hand-off APIs.")},
    };
    for (const auto& c : cases) {
        // State and fetch result are set before the request is sent, because the bridge looks at
        // them while serving it.
        foundation::ApplicationLifecycle::shared().moveTo(c.state);
        fetchResult = c.fetch;
        EXPECT_EQ(request(c.request), c.expected) << c.name;
    }
    // Three rows open something: the active select, the mixed-case one, passed on with its
    // spelling kept, and the active sharing link, which arrives rewritten as a select URL. The
    // inactive and background rows open nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{select,
                                                "vodudozevivovorara://SeLeCt?contentType=videoID&contentID=42&source=W",
                                                "vodudozevivovorara://select?contentType=videoID&contentID=42&source=WatchKit"}));
    // Just one of the favorite rows gets through; the wrong type, the malformed ID, the missing
    // source and the two oversized IDs add nothing.
    EXPECT_EQ(favorited, std::vector<std::int32_t>{42});
    // Nine rows carry request 2 or 4, so three of them are answered without a fetch.
    EXPECT_EQ(fetches, 6);  // the update and content-item requests only
    test::skipAhead(2.2);  // the grace tasks' timers
    expectEveryTaskEndedOnce();
}

TEST_F(WatchKitTest, AnUpdateWritesTheWatchFileWhichTheClientReads)
{
    // The number is passed along as numvideos and has to come out as the maximum given to the
    // fake. The fetch reports NoData by default, which does not keep the update from writing the
    // file.
    auto run = runWatchClient({"--show-data", R"({"request":2,"numvideos":3})"});
    ASSERT_TRUE(run.succeeded) << run.output;
    EXPECT_EQ(replyOf(run), (Dictionary{{"status", 200},
                                        {"message", "udated successfully"},
                                        {"url", foundation::Url::fileURLWithPath(dataFile.string()).absoluteString()}}));
    // This text comes from the file the fake wrote, so the client found it by the URL in the
    // reply.
    EXPECT_NE(run.output.find("\"videos\" : []"), std::string::npos) << run.output;
    EXPECT_EQ(requestedMaximum, 3);

    EXPECT_EQ(request(Dictionary{{"request", 2}})["status"], Value(200));
    EXPECT_EQ(requestedMaximum, 0);  // missing means all

    {
        std::lock_guard lock(mutex);
        // From here on the fake write fails, and the error's description becomes the message of a
        // 500 reply.
        writeError = foundation::Error::withDescription("test", 1, "disk full");
    }
    EXPECT_EQ(request(Dictionary{{"request", 2}, {"numvideos", 5}}), reply(500, "disk full"));
}

TEST_F(WatchKitTest, ATimedOutRequestIsAnsweredOnceAndItsTasksEndOnce)
{
    // Leaves the background tasks 0.3 seconds before they expire, and the fetch is held back, so
    // the time-out is sure to come before the work is done.
    foundation::BackgroundTasks::shared().setBackgroundTimeAllowance(0.3);
    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Background);
    holdFetch = true;
    std::vector<Dictionary> replies;
    // Called directly and not over the socket, so that a second answer would be counted here.
    OVLWatchKitUtilities::applicationHandleWatchKitExtensionRequest(
        {}, Dictionary{{"request", 4}, {"contentType", 1}, {"contentID", 42}},
        [&](const Dictionary& answer) { replies.push_back(answer); });
    ASSERT_TRUE(test::runUntil([&] { return !replies.empty(); }));
    EXPECT_EQ(replies.front(), reply(500, "request timeout"));
    // Calling an empty std::function throws, so the test stops here if the fetch was never
    // started.
    ASSERT_TRUE(heldFetch);
    // The late result finds a request that has already been answered: it must neither send a
    // second reply nor end a task again.
    heldFetch(OVLBackgroundFetchResult::NewData);  // the work finishes late
    test::skipAhead(2.2);
    EXPECT_EQ(replies.size(), 1u);
    // One content request begins two tasks. Without this count the check below would also pass
    // with none begun.
    ASSERT_EQ(begun.size(), 2u);
    expectEveryTaskEndedOnce();
    EXPECT_EQ(foundation::BackgroundTasks::shared().openTaskCount(), 0u);
}

TEST_F(WatchKitTest, TheSocketIsPrivateAndTurnsAwayWhatIsNoRequest)
{
    // The struct keyword is needed because a function named stat hides the type of that name.
    struct stat socketInfo {}, directoryInfo {};
    const std::string path = OVLWatchKitEndpoint::socketPath();
    ASSERT_EQ(::stat(path.c_str(), &socketInfo), 0);
    ASSERT_EQ(::stat(std::filesystem::path(path).parent_path().c_str(), &directoryInfo), 0);
    EXPECT_TRUE(S_ISSOCK(socketInfo.st_mode));
    // The mask 077 covers every permission of group and others, so none of them may be set. The
    // directory has to be exactly 0700.
    EXPECT_EQ(socketInfo.st_mode & 077, 0u);
    EXPECT_EQ(directoryInfo.st_mode & 0777, 0700u);

    // A line that is no JSON object gets an error reply from the socket itself.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts out zeroed and one byte is left unwritten, so the path stays
    // null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // An array is valid JSON but not an object, which separates this case from text that does not
    // parse.
    ASSERT_EQ(::write(fd, "[1,2]\n", 6), 6);
    char buffer[256] = {};
    // This read blocks without running the main loop, so the error reply must not depend on it.
    // One byte of the zeroed buffer is held back to end the string.
    ASSERT_GT(::read(fd, buffer, sizeof buffer - 1), 0);
    ::close(fd);
    EXPECT_NE(std::string(buffer).find("\"error\""), std::string::npos) << buffer;

    // Neither text that is not JSON nor a socket path that nobody listens on may end the client
    // with status 0.
    EXPECT_FALSE(runWatchClient({"not json"}).succeeded);
    EXPECT_FALSE(runWatchClient({"--socket", (environment.home() / "none.sock").string(), "{}"}).succeeded);
    EXPECT_EQ(request(Dictionary{{"request", 1}}), reply(0, "Unknown Request"));  // still serving
}

// The bridge on the shared store: what the watch reads comes from the catalogue.
TEST(WatchKitStoreTest, RequestsThroughTheSocketReachTheSharedStore)
{
    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service;
    // The host is set before the shared provider and store are dropped, so the store fetched below
    // is created with this address in place.
    OVLDataSettings::shared().channelWebHost = service.baseURL();
    OVLUserDataProvider::resetSharedUserDataProvider();
    OVLDataStore::resetSharedDataStore();
    foundation::BackgroundTasks::shared().reset();
    foundation::ApplicationLifecycle::shared().reset();
    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    auto store = OVLDataStore::sharedDataStore();
    bool synced = false;
    store->synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler(
        [&](bool, const std::optional<foundation::Error>&) { synced = true; });
    // The completion alone is not enough: feeds may still be downloading, and the requests below
    // need the catalogue in full.
    ASSERT_TRUE(test::runUntil([&] { return synced && store->synchronizer()->downloadingFeedsDictionary().empty(); }));
    foundation::Error error;
    // The application has no selection handler here, so this test sends no select request.
    auto server = OVLWatchKitEndpoint::listen({}, &error);
    ASSERT_TRUE(server) << error.description();

    auto run = runWatchClient({"--show-data", R"({"request":2,"numvideos":4})"});
    ASSERT_TRUE(run.succeeded) << run.output;
    EXPECT_EQ(replyOf(run)["message"], Value("udated successfully"));
    // The reply takes the first line; everything after its newline is the watch file.
    auto file = foundation::parseJson(run.output.substr(run.output.find('\n') + 1));
    ASSERT_TRUE(file) << run.output;
    // A reference into file, which has to stay alive as long as videos is used.
    const auto& videos = (*file.value)["videos"].asArray();
    ASSERT_EQ(videos.size(), 4u);
    // Equal counts mean that no key of the representation was left out, not even one without a
    // value.
    EXPECT_EQ(videos[0].asDictionary().size(), OVLVideoModel::watchKitRepresentationKeys().size());

    const auto videoID = videos[0]["videoID"].getInteger().value_or(0);
    auto item = replyOf(runWatchClient(
        {foundation::writeJson(Value(Dictionary{{"request", 4}, {"contentType", 1}, {"contentID", videoID}}))}));
    EXPECT_EQ(item["message"], Value("video content retrieved"));
    // A video asked for alone must look exactly as it does in the list.
    EXPECT_EQ(item["video"], videos[0]);

    // The link is taken from the written file and sent back unchanged, so the links the watch
    // receives are ones the bridge accepts.
    const std::string favorite = videos[1]["favoriteVideoDeepLinkURLString"].asString();
    EXPECT_EQ(replyOf(runWatchClient({foundation::writeJson(Value(Dictionary{{"request", 3}, {"url", favorite}}))})),
              reply(200, "video favorited"));
    const auto favorites = store->favoriteVideoModels();
    ASSERT_EQ(favorites.size(), 1u);
    EXPECT_EQ(Value(favorites[0]->videoID()), videos[1]["videoID"]);

    // The server stops before time is skipped, so no new request can open a task while the last
    // timers run out.
    server.reset();
    test::skipAhead(2.2);
    EXPECT_EQ(foundation::BackgroundTasks::shared().openTaskCount(), 0u);
    // The shared store and provider are dropped by hand because they would outlive the service and
    // the environment, which end with this scope.
    OVLDataStore::resetSharedDataStore();
    OVLUserDataProvider::resetSharedUserDataProvider();
    foundation::ApplicationLifecycle::shared().reset();
}

TEST(LocalRequestServerTest, RefusesADirectoryOthersMayEnter)
{
    test::DataTestEnvironment environment;
    const auto open = environment.home() / "open";
    std::filesystem::create_directories(open);
    // Set explicitly, since the mode create_directories gives depends on the umask. With 0755
    // group and others may read and enter, which is enough for listen to refuse.
    std::filesystem::permissions(open, std::filesystem::perms(0755));
    foundation::Error error;
    EXPECT_FALSE(net::LocalRequestServer::listen((open / "s.sock").string(), {}, &error));
    EXPECT_NE(error.localizedDescription().find("open to other users"), std::string::npos);
    // A refusal leaves no socket file behind.
    EXPECT_FALSE(std::filesystem::exists(open / "s.sock"));
}

}  // namespace
}  // namespace ovl
