/*
 * Tests lm::URL over real loopback sockets, then lm::FilePath and the documents directory.
 * LoopbackServer gives fixed answers for successes, errors, redirects, partial content and slow
 * bodies, while SilentPort plays hosts that stall or do not answer. After a transfer the tests
 * look at three things: the returned string or saved file, the text logged to stderr, and stray
 * files in a temporary directory. A failed download is expected to give an empty string or to
 * leave the earlier file untouched.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "lmcode/source/file_path.h"
#include "lmcode/source/log.h"
#include "lmcode/source/url.h"
#include "tests/lmcode/source/temporary_directory.h"
#include "tests/platform/net/loopback_server.h"

namespace {

namespace fs = std::filesystem;

// The channel-like endpoints the downloads are tried against.
class LoopbackServer {
public:
    LoopbackServer()
    {
        httplib::Server& server = loopback_.server();
        server.Get("/feed.json", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length of 12 keeps the zero byte inside the body: 7 characters of JSON,
            // the zero and 4 more. Code that treated the body as a C string would stop after 7.
            res.set_content(std::string("{\"a\":1}\0tail", 12), "application/json");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html>not here</html>", "text/html");
        });
        server.Get("/login", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes the login header back, so a test can see from the body whether credentials
            // were sent.
            res.set_content(req.has_header("Authorization") ? req.get_header_value("Authorization") : "none",
                            "text/plain");
        });
        server.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Accept"), "text/plain");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/feed.json");
            // The redirect has a body of its own, which must not be mistaken for the requested
            // data when the redirect is not followed.
            res.set_content("<html>moved</html>", "text/html");
        });
        server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "ftp://127.0.0.1:1/feed.json");
        });
        server.Get("/no-content", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
        const auto part = [](std::string range, std::string body) {
            // The range and body are captured by value because the handler is called long after
            // `part` has returned.
            return [range, body](const httplib::Request&, httplib::Response& res) {
                res.status = 206;
                res.set_header("Content-Range", range);
                res.set_content(body, "application/json");
            };
        };
        // The total after the slash is 12 bytes. This answer holds bytes 0 to 3, the next one 4 to
        // 11, and the third all of them, so only the third is the whole resource despite the same
        // 206 status.
        server.Get("/first-part", part("bytes 0-3/12", "{\"a\""));
        server.Get("/last-part", part("bytes 4-11/12", ":1}\ntail"));
        server.Get("/all-parts", part("bytes 0-11/12", "{\"a\":1}\ntail"));
        // A byte every 150 ms: never silent long enough to stall, but slow overall.
        server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                // The offset counts the bytes already sent, so the full body takes 40 * 150 ms = 6
                // s.
                if (offset >= 40) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                return sink.write("x", 1);
            });
        });
        // Started after the routes are in place, so no request can arrive before its handler
        // exists.
        loopback_.start();
    }
    // The host can be replaced to reach the same server under another name, which the login test
    // needs.
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const
    {
        return "http://" + host + ":" + std::to_string(loopback_.port()) + path;
    }

private:
    net::testing::LoopbackServer loopback_;
};

// A loopback port that is listened on but never accepted from. With a
// roomy queue the kernel completes connections that then get no answer (a
// stalled server); with the queue filled up front, new connection attempts
// are never completed (a host that does not answer).
class SilentPort {
public:
    enum Kind { Stalled, Unanswering };
    explicit SilentPort(Kind kind)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port lets the system choose a free one. It is read back with getsockname
        // after binding, so parallel runs do not collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, kind == Stalled ? 16 : 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (kind == Unanswering) {
            // Fills the listen queue, which has length 0 for this kind. The sockets are
            // non-blocking because a blocking connect would hang here as soon as the queue is
            // full.
            for (int i = 0; i < 4; ++i) {
                int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
                clients_.push_back(client);
            }
            // Gives the kernel time to process the attempts, so the queue is full before the test
            // connects.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // After this the port is closed and refuses connections, which RefusedConnectionFails makes
    // use of.
    ~SilentPort()
    {
        for (int client : clients_) ::close(client);
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/slow"; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> clients_;
};

class UrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lm::setLogFile(dir_.file("log.text"));
        // The server host is shared by all URL objects, so it is reset before and after each test
        // to keep one test's login host from reaching the next.
        lm::URL::setServerHost("");
    }
    void TearDown() override
    {
        lm::URL::setServerHost("");
        // Runs before the members are destroyed, so the log no longer points into the temporary
        // directory when that goes away.
        lm::setLogFile("log.text");
    }
    std::string path(const char* name) const { return dir_.file(name); }
    // Binary mode keeps the zero byte and line ends as they are. A missing file reads as an empty
    // string, so tests that care about the difference check for existence.
    static std::string slurp(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Lists everything except the log and the two expected download names. A temporary or
    // half-written file left by a transfer would show up here.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            std::string name = entry.path().filename().string();
            if (name != "log.text" && name != "feed.json" && name != "old.json") names.push_back(name);
        }
        return names;
    }

    LoopbackServer server_;
    TemporaryDirectory dir_;
};

TEST_F(UrlTest, DownloadsToAStringAndToAFile)
{
    lm::URL url(server_.url("/feed.json"));
    EXPECT_EQ(url.getFileAsString(), std::string("{\"a\":1}\0tail", 12));

    lm::FilePath saved = url.getFile(path("feed.json"));
    EXPECT_EQ(saved.toString(), path("feed.json"));
    EXPECT_EQ(slurp(path("feed.json")), std::string("{\"a\":1}\0tail", 12));
    EXPECT_TRUE(leftovers().empty());

    lm::URL withHeader(server_.url("/headers"));
    // A header added by the caller takes the place of cURL's default Accept, and its spelling
    // reaches the server unchanged.
    withHeader.addHeader("Accept: application/JSON");
    EXPECT_EQ(withHeader.getFileAsString(), "application/JSON");
}

TEST_F(UrlTest, HttpErrorStatusIsAFailureAndKeepsThePreviousFile)
{
    std::ofstream(path("old.json")) << "previous copy";
    lm::URL url(server_.url("/missing"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(url.getFileAsString(), "");
    // getFile returns the save path on failure too, so the return value alone does not tell
    // whether the download worked.
    EXPECT_EQ(url.getFile(path("old.json")).toString(), path("old.json"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cURL returned: "), std::string::npos) << err;
    EXPECT_NE(err.find("404"), std::string::npos) << err;
    EXPECT_EQ(slurp(path("old.json")), "previous copy");
    EXPECT_TRUE(leftovers().empty());

    testing::internal::CaptureStderr();
    url.getFile(path("fresh.json"));
    testing::internal::GetCapturedStderr();
    // With no earlier file to keep, a failed download must not create one, not even an empty one.
    EXPECT_FALSE(fs::exists(path("fresh.json")));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(UrlTest, OnlyA2xxBodyIsData)
{
    std::ofstream(path("old.json")) << "previous copy";
    lm::URL moved(server_.url("/moved"));
    testing::internal::CaptureStderr();
    // Redirects are not followed by default, so the 302 itself counts as the failure.
    EXPECT_EQ(moved.getFileAsString(), "");
    moved.getFile(path("old.json"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("302"), std::string::npos) << err;
    EXPECT_EQ(slurp(path("old.json")), "previous copy");
    EXPECT_TRUE(leftovers().empty());

    // The option stays with this URL object and changes its next transfer, which now ends at the
    // 200 answer.
    moved.addOption(CURLOPT_FOLLOWLOCATION, 1L);
    EXPECT_EQ(moved.getFileAsString(), std::string("{\"a\":1}\0tail", 12)) << "a followed redirect gives the data";
}

TEST_F(UrlTest, OnlyTheWholeResourceReplacesTheKeptFile)
{
    // `kept` is what the file should hold afterwards: the old text when the answer is refused, the
    // new body when it is accepted.
    struct Answer {
        const char* path;
        const char* kept;
    };
    const std::vector<Answer> answers = {
        {"/no-content", "previous copy"},
        {"/empty", "previous copy"},
        {"/first-part", "previous copy"},
        {"/last-part", "previous copy"},
        {"/all-parts", "{\"a\":1}\ntail"},
    };
    for (const auto& answer : answers) {
        // Written anew for each answer, so an earlier round cannot hide what this one did to the
        // file.
        std::ofstream(path("old.json")) << "previous copy";
        lm::URL url(server_.url(answer.path));
        testing::internal::CaptureStderr();
        url.getFile(path("old.json"));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(slurp(path("old.json")), answer.kept) << answer.path;
        EXPECT_TRUE(leftovers().empty()) << answer.path;
    }
}

TEST_F(UrlTest, OnlyHttpAndHttpsAreFetchedAlsoAfterARedirect)
{
    const std::string secret = path("secret.txt");
    // The file really exists, so an empty result comes from refusing the scheme and not from a
    // missing file.
    std::ofstream(secret) << "not for the network";
    std::ofstream(path("old.json")) << "previous copy";
    testing::internal::CaptureStderr();
    EXPECT_EQ(lm::URL("file://" + secret).getFileAsString(), "");
    lm::URL("file://" + secret).getFile(path("old.json"));
    lm::URL redirected(server_.url("/to-ftp"));
    // Following is switched on so that the redirect to ftp is actually considered. The protocol
    // limit has to hold for the second address as well as the first.
    redirected.addOption(CURLOPT_FOLLOWLOCATION, 1L);
    EXPECT_EQ(redirected.getFileAsString(), "");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(slurp(path("old.json")), "previous copy");
    EXPECT_NE(err.find("\"file\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"ftp\""), std::string::npos) << "refused as a protocol, never tried: " << err;
    fs::remove(secret);
}

TEST_F(UrlTest, TheWholeTransferHasATimeLimit)
{
    std::ofstream(path("old.json")) << "previous copy";
    lm::URL slow(server_.url("/trickle"));
    // The body needs about 6 s and bytes keep coming, so a check for silence alone would let it
    // finish. Only a limit on the total time makes this transfer fail.
    slow.setTimeout(1.0f);
    testing::internal::CaptureStderr();
    slow.getFile(path("old.json"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cURL returned: "), std::string::npos) << err;
    EXPECT_EQ(slurp(path("old.json")), "previous copy");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(UrlTest, StalledServerTimesOutAndKeepsThePreviousFile)
{
    // The kernel accepts the connection on its own, so connecting succeeds and the timeout has to
    // strike while waiting for the answer.
    SilentPort stalled(SilentPort::Stalled);
    std::ofstream(path("old.json")) << "previous copy";
    lm::URL url(stalled.url());
    url.setTimeout(1.0f);
    EXPECT_FLOAT_EQ(url.getTimeout(), 1.0f);
    testing::internal::CaptureStderr();
    auto start = std::chrono::steady_clock::now();
    url.getFile(path("old.json"));
    EXPECT_EQ(url.getFileAsString(), "");
    auto waited = std::chrono::steady_clock::now() - start;
    std::string err = testing::internal::GetCapturedStderr();
    // Covers both transfers above. The bound is generous so that a busy machine does not fail the
    // test, yet it still catches a timeout that is ignored.
    EXPECT_LT(waited, std::chrono::seconds(20));
    EXPECT_NE(err.find("cURL returned: "), std::string::npos) << err;
    EXPECT_EQ(slurp(path("old.json")), "previous copy");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(UrlTest, HostThatDoesNotAnswerTimesOutWhileConnecting)
{
    SilentPort silent(SilentPort::Unanswering);
    lm::URL url(silent.url());
    url.setTimeout(0.5f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(url.getFileAsString(), "");
    std::string err = testing::internal::GetCapturedStderr();
    // The first letter is left out so that both "Connection" and "connect" match.
    EXPECT_NE(err.find("onnect"), std::string::npos) << err;
    EXPECT_NE(err.find("cURL returned: "), std::string::npos) << err;
}

TEST_F(UrlTest, RefusedConnectionFails)
{
    std::string url;
    {
        // The inner block closes the port again but keeps its address, so the connection below
        // meets a port where nothing listens.
        SilentPort closedAgain(SilentPort::Stalled);
        url = closedAgain.url();
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(lm::URL(url).getFileAsString(), "");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cURL returned: "), std::string::npos) << err;
}

TEST_F(UrlTest, LoginGoesOnlyToTheServerHost)
{
    lm::URL toServer(server_.url("/login"));
    toServer.setUser("tablet");
    toServer.setPassword("s3cret");

    testing::internal::CaptureStderr();
    // No server host has been set yet, so the login is held back even though user and password are
    // given.
    EXPECT_EQ(toServer.getFileAsString(), "none");
    testing::internal::GetCapturedStderr();

    lm::URL::setServerHost("127.0.0.1");
    // Basic authentication sends user and password joined by a colon in base64.
    EXPECT_EQ(toServer.getFileAsString(), "Basic dGFibGV0OnMzY3JldA==");

    // The same server under another name. The host is compared as written and not by the address
    // it resolves to, so this counts as a different host.
    lm::URL elsewhere(server_.url("/login", "localhost"));
    elsewhere.setUser("tablet");
    elsewhere.setPassword("s3cret");
    testing::internal::CaptureStderr();
    EXPECT_EQ(elsewhere.getFileAsString(), "none");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("login not sent to localhost"), std::string::npos) << err;
    // The log names the host that was denied the login but must not contain the password.
    EXPECT_EQ(err.find("s3cret"), std::string::npos);

    // Host names are compared without regard to case, so this now matches "localhost".
    lm::URL::setServerHost("LOCALHOST");
    EXPECT_EQ(elsewhere.getFileAsString(), "Basic dGFibGV0OnMzY3JldA==");
}

TEST_F(UrlTest, MissingAddressOrSavePathDoesNoTransfer)
{
    testing::internal::CaptureStderr();
    lm::URL url(server_.url("/feed.json"));
    // An empty save path comes back empty, and the log line below still names the URL so that the
    // call can be found.
    EXPECT_EQ(url.getFile(lm::FilePath()).toString(), "");
    EXPECT_EQ(lm::URL().getFileAsString(), "");
    EXPECT_EQ(lm::URL().getFile(path("never.json")).toString(), path("never.json"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("lm::URL::getFile error, url or savePath not set for URL:" + server_.url("/feed.json") +
                       " FilePath: "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("lm::URL::getFileAsString error, url not set"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("never.json")));

    testing::internal::CaptureStderr();
    // The target directory does not exist, so opening the file fails and that error is logged.
    url.getFile(path("no-dir/feed.json"));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("URLLoader:: File Open:: "), std::string::npos) << err;
}

class FilePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_.path() / "images");
        for (const char* name : {"images/logo.png", "images/logo@2x.png", "images/wide@1.5x.jpg", "images/wide.jpg",
                                 "images/plain.png", "icon.png", "icon@2x.png"}) {
            std::ofstream(dir_.path() / name) << "x";
        }
        previous_ = fs::current_path();
        // The relative paths in the tests resolve against this directory. It is a setting of the
        // whole process, so the old one is remembered first.
        fs::current_path(dir_.path());
    }
    void TearDown() override
    {
        // Has to happen before dir_ is destroyed; otherwise the process would be left in a
        // directory that is being removed.
        fs::current_path(previous_);
    }

    TemporaryDirectory dir_;
    fs::path previous_;
};

TEST_F(FilePathTest, FindsScaleVariantsThatExist)
{
    std::string absolute = dir_.file("images/logo.png");
    // The scale goes before the extension: 2 looks for "@2x" and 1.5 for "@1.5x". When that file
    // is missing the path comes back unchanged, so scale 3 yields the plain logo and not the "@2x"
    // one.
    struct Case {
        std::string path;
        float scale;
        std::string found;
    } cases[] = {
        {"images/logo.png", 2, "images/logo@2x.png"},
        {absolute, 2, dir_.file("images/logo@2x.png")},
        {"images/wide.jpg", 1.5f, "images/wide@1.5x.jpg"},
        {"images/plain.png", 2, "images/plain.png"},
        {"images/logo.png", 3, "images/logo.png"},
        {"icon.png", 2, "icon@2x.png"},
        {"missing.png", 2, "missing.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(lm::FilePath(c.path).getScaleVariant(c.scale).toString(), c.found) << c.path;
}

TEST_F(FilePathTest, ExistsAndIsSet)
{
    // A directory counts as existing, not only a regular file.
    EXPECT_TRUE(lm::FilePath("images").exists());
    EXPECT_TRUE(lm::FilePath("icon.png").exists());
    EXPECT_FALSE(lm::FilePath("nothing.png").exists());
    EXPECT_FALSE(lm::FilePath().exists());
    EXPECT_FALSE(lm::FilePath().isSet());
    // The cast selects the C string constructor; a null pointer gives a path that is not set.
    EXPECT_FALSE(lm::FilePath(static_cast<const char*>(nullptr)).isSet());
    lm::FilePath p("a/./b//c.png");
    // The text is kept exactly as given: "." and doubled slashes are not tidied up.
    EXPECT_EQ(p.toString(), "a/./b//c.png");
    p.set("other");
    EXPECT_TRUE(p.isSet());
    EXPECT_EQ(p.toString(), "other");
}

TEST(DocumentsDirectoryTest, HoldsWhatThePlatformSet)
{
    lm::setDocumentsDirectory("/home/viewer/Documents/");
    EXPECT_EQ(lm::getDocumentsDirectory(), "/home/viewer/Documents/");
    // The directory is global, so it is cleared again for the tests that follow.
    lm::setDocumentsDirectory("");
}

}  // namespace
