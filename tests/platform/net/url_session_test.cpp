/*
 * Exercises URL sessions end to end against a loopback HTTP server: data tasks, download tasks,
 * errors, time-outs, cancelling and background sessions. Transfers run elsewhere and hand their
 * results back through the main run loop, or through a hook the test supplies, so each test starts
 * a task, runs the loop until a callback has filled in its record, and then checks that record.
 * The records are captured by reference and have to outlive the callbacks that write to them.
 */
#include "platform/net/url_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/foundation/run_loop.h"
#include "platform/net/curl_transfer.h"
#include "tests/platform/net/loopback_server.h"

namespace {

using net::URLErrorCode;
using net::URLRequest;
using net::URLResponse;
using net::URLSession;
using net::URLSessionConfiguration;
using net::URLSessionDelegate;
using net::URLSessionTask;
using net::testing::LoopbackServer;

// Seconds. Also the longest that the /hang handler holds a request, far above the 0.3 second
// time-outs under test.
constexpr double waitSeconds = 10;

// Returns false when the time runs out first, so callers assert on it before reading results.
bool runUntil(const std::function<bool()>& predicate) { return foundation::RunLoop::main().runUntil(predicate, waitSeconds); }

// What a data task's completion reported. The call count is kept beside the flag so that a second
// completion would show.
struct DataOutcome {
    bool done = false;
    int calls = 0;
    bool onMainThread = false;
    std::string body;
    std::optional<URLResponse> response;
    std::optional<foundation::Error> error;
};

// Starts a data task whose completion fills in `out`. The caller keeps `out` alive until the
// completion has run, usually by running the loop until out.done.
std::shared_ptr<URLSessionTask> fetch(URLSession& session, URLRequest request, DataOutcome& out)
{
    auto task = session.dataTask(std::move(request), [&out](const std::vector<std::uint8_t>& body,
                                                             const std::optional<URLResponse>& response,
                                                             const std::optional<foundation::Error>& error) {
        out.done = true;
        ++out.calls;
        out.onMainThread = foundation::RunLoop::isMainThread();
        out.body.assign(body.begin(), body.end());
        out.response = response;
        out.error = error;
    });
    task->resume();
    return task;
}

// Gives each test its own server and session. The session is declared after the server, so it is
// destroyed first, while the server is still up.
class URLSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& s = server.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status page", "text/plain");
        });
        s.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            // The URL is built when the request comes in, because the port is not known until
            // start() has bound it.
            res.set_redirect(server.url("/hello"));
        });
        s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            server.waitForRelease(waitSeconds);
            res.set_content("late", "text/plain");
        });
        s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // Announces 1000 bytes but sends 500: the first call, at offset 0, writes half, and
            // the second, at offset 500, gives up. The client sees the connection end early.
            res.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;  // drops the connection half-way
                std::string half(500, 'x');
                sink.write(half.data(), half.size());
                return true;
            });
        });
        s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends blocks at offsets 0, 1000 and 2000 and finishes at 3000. Chunked encoding
            // carries no Content-Length, so the client cannot know the size beforehand.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 3000) {
                    sink.done();
                    return true;
                }
                std::string block(1000, 'c');
                sink.write(block.data(), block.size());
                return true;
            });
        });
        s.Get("/sized", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200000, 's'), "application/octet-stream");
        });
        server.start();
    }

    LoopbackServer server;
    std::shared_ptr<URLSession> session = URLSession::create(URLSessionConfiguration::defaultConfiguration());
};

TEST_F(URLSessionTest, DataTaskDeliversBodyAndResponseOnTheMainThread)
{
    DataOutcome out;
    auto task = fetch(*session, URLRequest(server.url("/hello")), out);
    // The main loop has not run since resume(), so the completion cannot have been delivered yet.
    EXPECT_EQ(task->state(), URLSessionTask::State::Running);
    ASSERT_TRUE(runUntil([&] { return out.done; }));
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(out.body, "hello");
    EXPECT_FALSE(out.error);
    ASSERT_TRUE(out.response);
    EXPECT_EQ(out.response->statusCode, 200);
    EXPECT_EQ(out.response->expectedContentLength, 5);
    // The server sends "Content-Type"; the lookup has to ignore case.
    EXPECT_EQ(out.response->valueForHeaderField("content-type"), "text/plain");
    EXPECT_EQ(task->state(), URLSessionTask::State::Completed);
    EXPECT_TRUE(session->allTasks().empty());
}

// An HTTP error status is still an answer: the task completes without an error, and the status and
// body are there to read.
TEST_F(URLSessionTest, HttpErrorStatusesCompleteNormally)
{
    for (int status : {401, 404, 500, 503}) {
        SCOPED_TRACE(status);
        DataOutcome out;
        fetch(*session, URLRequest(server.url("/status/" + std::to_string(status))), out);
        ASSERT_TRUE(runUntil([&] { return out.done; }));
        EXPECT_FALSE(out.error);
        ASSERT_TRUE(out.response);
        EXPECT_EQ(out.response->statusCode, status);
        EXPECT_EQ(out.body, "status page");
    }
}

TEST_F(URLSessionTest, RedirectKeepsOriginalRequestAndDescription)
{
    DataOutcome out;
    auto task = fetch(*session, URLRequest(server.url("/redirect")), out);
    task->setTaskDescription("Fetching something");
    ASSERT_TRUE(runUntil([&] { return out.done; }));
    EXPECT_EQ(out.body, "hello");
    // The original request keeps the URL the caller asked for, while the current request and the
    // response follow the redirect.
    EXPECT_EQ(task->originalRequest().url, server.url("/redirect"));
    EXPECT_EQ(task->currentRequest().url, server.url("/hello"));
    EXPECT_EQ(out.response->url, server.url("/hello"));
    EXPECT_EQ(task->taskDescription(), "Fetching something");
}

TEST_F(URLSessionTest, TransportFailuresCarryTheirCodes)
{
    // Starting and stopping a server yields a port that was just free and now has no listener, so
    // connecting to it is refused.
    LoopbackServer closed;
    closed.start();
    const std::string closedUrl = closed.url("/nothing");
    closed.stop();

    // One failure to provoke. A requestTimeout of 0 does not mean ending at once: the cancelled
    // case waits about 0.1 seconds with it and must still end as Cancelled, not TimedOut.
    struct Case {
        const char* name;
        std::string url;
        double requestTimeout;
        bool cancelSoon;
        URLErrorCode expected;
    };
    const std::vector<Case> cases = {
        {"nothing listening", closedUrl, 0, false, URLErrorCode::CannotConnectToHost},
        {"no byte within the request time-out", server.url("/hang"), 0.3, false, URLErrorCode::TimedOut},
        {"cancelled while waiting", server.url("/hang"), 0, true, URLErrorCode::Cancelled},
        {"connection dropped mid-body", server.url("/truncated"), 0, false, URLErrorCode::NetworkConnectionLost},
        {"not http", "ftp://127.0.0.1/file", 0, false, URLErrorCode::UnsupportedURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataOutcome out;
        URLRequest request(c.url);
        request.timeoutInterval = c.requestTimeout;
        auto task = fetch(*session, request, out);
        if (c.cancelSoon) {
            // Lets the loop run for 0.1 seconds first, so that the cancel meets a request already
            // under way.
            foundation::RunLoop::main().runUntil([] { return false; }, 0.1);
            task->cancel();
        }
        ASSERT_TRUE(runUntil([&] { return out.done; }));
        ASSERT_TRUE(out.error);
        EXPECT_TRUE(net::isURLError(*out.error, c.expected)) << out.error->description();
        // The error names the URL that was asked for, in each case.
        EXPECT_EQ(net::failingURLString(*out.error), c.url);
        EXPECT_EQ(out.calls, 1);
        // A failed task delivers no partial body, not even the 500 bytes that /truncated did send.
        EXPECT_TRUE(out.body.empty());
    }
}

TEST_F(URLSessionTest, TotalTimeoutEndsASlowTask)
{
    auto configuration = URLSessionConfiguration::defaultConfiguration();
    // This limits the task as a whole and is set on the session; the request itself sets no
    // time-out. The handler holds its answer for much longer than 0.3 seconds.
    configuration.timeoutIntervalForResource = 0.3;
    auto limited = URLSession::create(configuration);
    DataOutcome out;
    fetch(*limited, URLRequest(server.url("/hang")), out);
    ASSERT_TRUE(runUntil([&] { return out.done; }));
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(net::isURLError(*out.error, URLErrorCode::TimedOut));
}

TEST_F(URLSessionTest, CancellingASuspendedTaskCompletesItOnce)
{
    DataOutcome out;
    auto task = session->dataTask(URLRequest(server.url("/hello")),
                                  [&out](const auto&, const auto&, const std::optional<foundation::Error>& error) {
                                      out.done = true;
                                      ++out.calls;
                                      out.error = error;
                                  });
    // Cancelling a task that was never resumed still has to complete it, and the resume() that
    // follows must neither start it nor complete it again.
    task->cancel();
    task->resume();
    ASSERT_TRUE(runUntil([&] { return out.done; }));
    // Keeps the loop running after the first completion, so that a second one would have time to
    // arrive and be counted.
    foundation::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(out.calls, 1);
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(net::isURLError(*out.error, URLErrorCode::Cancelled));
}

// Task numbers start at 1 in each session, so an identifier is unique only together with its
// session. The tasks are never resumed and stay Suspended.
TEST_F(URLSessionTest, SessionsNumberTheirTasksIndependently)
{
    auto background = URLSession::create(URLSessionConfiguration::backgroundConfiguration("test.background"));
    auto a = session->downloadTask(URLRequest(server.url("/hello")));
    auto b = session->downloadTask(URLRequest(server.url("/hello")));
    auto c = background->downloadTask(URLRequest(server.url("/hello")));
    EXPECT_EQ(a->taskIdentifier(), 1u);
    EXPECT_EQ(b->taskIdentifier(), 2u);
    EXPECT_EQ(c->taskIdentifier(), 1u);
    EXPECT_EQ(a->state(), URLSessionTask::State::Suspended);
}

TEST_F(URLSessionTest, ResultsGoThroughTheInjectedHandBack)
{
    // Blocks may be handed over from another thread, hence the mutex. Both it and the list are
    // declared before the session, so they outlive it.
    std::mutex mutex;
    std::vector<std::function<void()>> handed;
    auto configuration = URLSessionConfiguration::defaultConfiguration();
    configuration.handBack = [&](std::function<void()> block) {
        std::lock_guard lock(mutex);
        handed.push_back(std::move(block));
    };
    auto own = URLSession::create(configuration);
    DataOutcome out;
    fetch(*own, URLRequest(server.url("/hello")), out);
    foundation::RunLoop::main().runUntil([&] {
        std::lock_guard lock(mutex);
        return !handed.empty();
    }, waitSeconds);
    // Running the main loop must not run the blocks: with a hook in place, that is up to whoever
    // holds them.
    foundation::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_FALSE(out.done);  // nothing runs until the owner runs what was handed back
    // Takes the blocks out under the lock but runs them without it, since a block may hand back
    // another and locking the mutex twice on one thread would hang. Repeats until a round finds
    // nothing new.
    for (;;) {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(handed);
        }
        if (batch.empty()) break;
        for (auto& block : batch) block();
    }
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.body, "hello");
}

// What a download's delegate callbacks reported, in the order they came. The file's content is
// copied here because the file itself does not outlast its callback.
struct DownloadLog {
    std::vector<std::int64_t> totals;
    std::vector<std::int64_t> expected;
    std::int64_t writtenSum = 0;
    std::string fileContent;
    std::filesystem::path location;
    bool existedDuringCallback = false;
    int finishes = 0;
    int completions = 0;
    std::optional<foundation::Error> error;
    std::string descriptionAtFinish;
    std::string originalUrlAtFinish;
};

// Builds a delegate that writes into `log`, which has to outlive the session using it; the tests
// declare the log first for that reason.
URLSessionDelegate downloadDelegate(DownloadLog& log)
{
    URLSessionDelegate delegate;
    delegate.didWriteData = [&log](URLSession&, URLSessionTask&, std::int64_t written, std::int64_t total,
                                   std::int64_t expected) {
        log.writtenSum += written;
        log.totals.push_back(total);
        log.expected.push_back(expected);
    };
    delegate.didFinishDownloading = [&log](URLSession&, URLSessionTask& task, const std::filesystem::path& location) {
        ++log.finishes;
        log.location = location;
        // Checked and read inside the callback, the only time the file is promised to be there.
        log.existedDuringCallback = std::filesystem::exists(location);
        std::ifstream in(location, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        log.fileContent = content.str();
        log.descriptionAtFinish = task.taskDescription();
        log.originalUrlAtFinish = task.originalRequest().url;
    };
    delegate.didComplete = [&log](URLSession&, URLSessionTask&, const std::optional<foundation::Error>& error) {
        ++log.completions;
        log.error = error;
    };
    return delegate;
}

// Adds a download directory of its own to each test, so that a check for an empty directory speaks
// only of that test's files.
class DownloadTest : public URLSessionTest {
protected:
    // Needs `directory`, so it can be called only after SetUp().
    std::shared_ptr<URLSession> downloads(DownloadLog& log)
    {
        auto configuration = URLSessionConfiguration::defaultConfiguration();
        configuration.downloadDirectory = directory;
        return URLSession::create(configuration, downloadDelegate(log));
    }
    void SetUp() override
    {
        URLSessionTest::SetUp();
        // Process id and test name together keep parallel runs and other tests in this fixture
        // apart.
        directory = std::filesystem::temp_directory_path() /
                    ("net-download-test-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }
    std::filesystem::path directory;
};

TEST_F(DownloadTest, KnownLengthProgressAndAFileThatLivesForItsCallback)
{
    DownloadLog log;
    // Hides the fixture's session, which has no download delegate.
    auto session = downloads(log);
    auto task = session->downloadTask(URLRequest(server.url("/sized")));
    task->setTaskDescription("Downloading sized");
    task->resume();
    // Waits for the completion, not for the finished file, because the completion comes last.
    ASSERT_TRUE(runUntil([&] { return log.completions > 0; }));
    EXPECT_EQ(log.finishes, 1);
    EXPECT_FALSE(log.error);
    EXPECT_TRUE(log.existedDuringCallback);
    EXPECT_EQ(log.fileContent, std::string(200000, 's'));
    EXPECT_FALSE(std::filesystem::exists(log.location));
    EXPECT_EQ(log.descriptionAtFinish, "Downloading sized");
    ASSERT_FALSE(log.totals.empty());
    EXPECT_EQ(log.totals.back(), 200000);
    // The sizes of the single writes add up to the last running total, so no byte is reported
    // twice or left out.
    EXPECT_EQ(log.writtenSum, 200000);
    EXPECT_TRUE(std::ranges::is_sorted(log.totals));
    for (auto e : log.expected) EXPECT_EQ(e, 200000);
    // The temporary file is cleared away once the callback has returned.
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(DownloadTest, UnknownLengthIsMinusOne)
{
    DownloadLog log;
    auto session = downloads(log);
    session->downloadTask(URLRequest(server.url("/chunked")))->resume();
    ASSERT_TRUE(runUntil([&] { return log.completions > 0; }));
    ASSERT_FALSE(log.expected.empty());
    // Without a Content-Length the expected size is reported as -1, while the running total still
    // counts up to 3 * 1000 = 3000.
    for (auto e : log.expected) EXPECT_EQ(e, -1);
    EXPECT_EQ(log.totals.back(), 3000);
    EXPECT_EQ(log.fileContent.size(), 3000u);
}

// As with data tasks, a status of 500 is no transport failure: the error page is downloaded like
// any other body.
TEST_F(DownloadTest, ErrorStatusStillFinishesWithItsBody)
{
    DownloadLog log;
    auto session = downloads(log);
    auto task = session->downloadTask(URLRequest(server.url("/status/500")));
    task->resume();
    ASSERT_TRUE(runUntil([&] { return log.completions > 0; }));
    EXPECT_EQ(log.finishes, 1);
    EXPECT_FALSE(log.error);
    EXPECT_EQ(task->response()->statusCode, 500);
    EXPECT_EQ(log.fileContent, "status page");
}

TEST_F(DownloadTest, TruncatedDownloadFailsAndLeavesNoFile)
{
    DownloadLog log;
    auto session = downloads(log);
    session->downloadTask(URLRequest(server.url("/truncated")))->resume();
    ASSERT_TRUE(runUntil([&] { return log.completions > 0; }));
    // A broken transfer skips the finish callback, goes straight to completion with an error, and
    // leaves no partial file behind.
    EXPECT_EQ(log.finishes, 0);
    ASSERT_TRUE(log.error);
    EXPECT_TRUE(net::isURLError(*log.error, URLErrorCode::NetworkConnectionLost));
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(DownloadTest, RedirectedDownloadReportsTheOriginalURL)
{
    DownloadLog log;
    auto session = downloads(log);
    session->downloadTask(URLRequest(server.url("/redirect")))->resume();
    ASSERT_TRUE(runUntil([&] { return log.completions > 0; }));
    EXPECT_EQ(log.originalUrlAtFinish, server.url("/redirect"));
    EXPECT_EQ(log.fileContent, "hello");
}

TEST_F(DownloadTest, BackgroundSessionSaysWhenItsEventsAreDone)
{
    DownloadLog log;
    auto configuration = URLSessionConfiguration::backgroundConfiguration("test.background.events");
    configuration.downloadDirectory = directory;
    auto delegate = downloadDelegate(log);
    int finishedEvents = 0;
    // Starts at -1 so that "never called" differs from "called before any completion", which would
    // record 0.
    int completionsWhenFinished = -1;
    delegate.didFinishEventsForBackgroundSession = [&](URLSession&) {
        ++finishedEvents;
        completionsWhenFinished = log.completions;
    };
    auto background = URLSession::create(configuration, delegate);
    background->downloadTask(URLRequest(server.url("/hello")))->resume();
    background->downloadTask(URLRequest(server.url("/sized")))->resume();
    ASSERT_TRUE(runUntil([&] { return finishedEvents > 0; }));
    EXPECT_EQ(finishedEvents, 1);
    // With two downloads in the session, the event has to come once and only after both have
    // completed.
    EXPECT_EQ(completionsWhenFinished, 2);
}

}  // namespace
