/*
 * Runs HTTP authentication end to end against two loopback servers, then checks challenge parsing
 * and loopback host names on their own. A test passes fetch a list of credentials; the session's
 * challenge callback uses them in order while the completion handler fills a Run. The servers
 * meanwhile log the path and Authorization header of what reaches them, so a test can compare what
 * the client reported with what was really sent. That log is shared between server threads and the
 * test, and is guarded by a mutex.
 */
#include "platform/net/auth_challenge.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/foundation/base64.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/url_session.h"
#include "tests/platform/net/loopback_server.h"

namespace {

using net::AuthChallenge;
using net::AuthChallengeDisposition;
using net::AuthChallengeReply;
using net::URLCredential;
using net::URLRequest;
using net::URLSession;
using net::URLSessionConfiguration;
using net::URLSessionDelegate;
using net::URLSessionTask;
using net::testing::LoopbackServer;

// Runs the main loop until the predicate holds or 10 seconds pass, so a callback that never comes
// fails the test and does not hang it.
bool runUntil(const std::function<bool()>& predicate) { return foundation::RunLoop::main().runUntil(predicate, 10); }

// Serves "/private" only with Basic credentials alice:secret; "/private-then-away"
// redirects an authorised request to the second host. Every Authorization
// header each host sees is recorded.
class AuthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string expected = "Basic " + foundation::base64Encode("alice:secret");
        // Returns true for the expected header; otherwise it has already filled in the 401, and
        // the route must add nothing. It records the request before deciding, so refused attempts
        // are in the log too. The routes copy it because this local is gone once SetUp returns.
        auto guard = [this, expected](const httplib::Request& req, httplib::Response& res) {
            record(req);
            if (req.get_header_value("Authorization") == expected) return true;
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"feeds\"");
            res.set_content("who are you", "text/plain");
            return false;
        };
        feedHost.server().Get("/private", [guard](const httplib::Request& req, httplib::Response& res) {
            if (guard(req, res)) res.set_content("the feed", "application/json");
        });
        feedHost.server().Get("/private-then-away", [this, guard](const httplib::Request& req, httplib::Response& res) {
            if (guard(req, res)) res.set_redirect(otherHost.url("/landing"));
        });
        otherHost.server().Get("/landing", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("landed", "text/plain");
        });
        // Routes are registered before the servers start, so no request can meet a half-built
        // table.
        feedHost.start();
        otherHost.start();
    }

    void record(const httplib::Request& req)
    {
        std::lock_guard lock(mutex);
        // A missing header reads as an empty string, so a request without credentials is logged as
        // the path and a trailing space, such as "/private ".
        seen.push_back(req.path + " " + req.get_header_value("Authorization"));
    }

    std::vector<std::string> seenRequests()
    {
        std::lock_guard lock(mutex);
        return seen;
    }

    struct Run {
        // Challenges in order of arrival; their count also picks the next answer in fetch.
        std::vector<AuthChallenge> challenges;
        std::optional<net::URLResponse> response;
        std::optional<foundation::Error> error;
        std::string body;
        bool done = false;
    };

    // Fetches the URL, answering the n-th challenge with answers[n] (and
    // cancelling once the answers run out).
    Run fetch(const std::string& url, std::vector<std::optional<URLCredential>> answers, bool cancelWhenOut = true)
    {
        Run run;
        URLSessionDelegate delegate;
        delegate.didReceiveChallenge = [&run, answers, cancelWhenOut](URLSession&, URLSessionTask&,
                                                                      const AuthChallenge& challenge,
                                                                      AuthChallengeReply reply) {
            // Taken before the push, so the first challenge has index 0. With one answer, a second
            // challenge has index 1, which is past the end, and is cancelled or given default
            // handling. A nullopt inside the list is treated in the same way.
            const std::size_t index = run.challenges.size();
            run.challenges.push_back(challenge);
            if (index < answers.size() && answers[index])
                reply(AuthChallengeDisposition::UseCredential, answers[index]);
            else if (cancelWhenOut)
                reply(AuthChallengeDisposition::CancelAuthenticationChallenge, std::nullopt);
            else
                reply(AuthChallengeDisposition::PerformDefaultHandling, std::nullopt);
        };
        auto session = URLSession::create(URLSessionConfiguration::defaultConfiguration(), delegate);
        session->dataTask(URLRequest(url), [&run](const std::vector<std::uint8_t>& body,
                                                  const std::optional<net::URLResponse>& response,
                                                  const std::optional<foundation::Error>& error) {
            run.done = true;
            run.body.assign(body.begin(), body.end());
            run.response = response;
            run.error = error;
        })->resume();
        EXPECT_TRUE(runUntil([&] { return run.done; }));
        return run;
    }

    // Two loopback addresses make two distinct hosts on one machine, which the redirect test
    // needs.
    LoopbackServer feedHost{"127.0.0.1"};
    LoopbackServer otherHost{"127.0.0.2"};
    std::mutex mutex;
    std::vector<std::string> seen;
};

TEST_F(AuthTest, RightCredentialAnswersTheFirstChallenge)
{
    auto run = fetch(feedHost.url("/private"), {URLCredential{"alice", "secret"}});
    ASSERT_EQ(run.challenges.size(), 1u);
    const auto& space = run.challenges[0].protectionSpace;
    EXPECT_EQ(space.host, "127.0.0.1");
    EXPECT_EQ(space.port, feedHost.port());
    EXPECT_EQ(space.protocol, "http");
    EXPECT_EQ(space.realm, "feeds");
    EXPECT_EQ(space.authenticationMethod, "Basic");
    EXPECT_EQ(run.challenges[0].previousFailureCount, 0);
    EXPECT_EQ(run.challenges[0].failureResponse.statusCode, 401);
    EXPECT_FALSE(run.error);
    EXPECT_EQ(run.response->statusCode, 200);
    EXPECT_EQ(run.body, "the feed");
    // The first request never carries credentials: they go only in answer to a challenge.
    const auto requests = seenRequests();
    // One request without credentials that drew the 401, and one that answered it.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "/private ");
}

TEST_F(AuthTest, WrongCredentialIsChallengedAgainWithAFailureCount)
{
    // Only one answer is given, so fetch cancels the second challenge, and that is where the
    // Cancelled error comes from.
    auto run = fetch(feedHost.url("/private"), {URLCredential{"alice", "wrong"}});
    ASSERT_EQ(run.challenges.size(), 2u);
    EXPECT_EQ(run.challenges[1].previousFailureCount, 1);
    ASSERT_TRUE(run.error);
    EXPECT_TRUE(net::isURLError(*run.error, net::URLErrorCode::Cancelled));
}

TEST_F(AuthTest, DefaultHandlingCompletesWithThe401)
{
    // With no answers and cancelling off, the single challenge gets default handling, and the 401
    // arrives as an ordinary response with its body.
    auto run = fetch(feedHost.url("/private"), {}, false);
    ASSERT_EQ(run.challenges.size(), 1u);
    EXPECT_FALSE(run.error);
    EXPECT_EQ(run.response->statusCode, 401);
    EXPECT_EQ(run.body, "who are you");
}

TEST_F(AuthTest, CredentialsStayOnTheHostThatAskedAfterARedirect)
{
    auto run = fetch(feedHost.url("/private-then-away"), {URLCredential{"alice", "secret"}});
    EXPECT_FALSE(run.error);
    EXPECT_EQ(run.body, "landed");
    const auto requests = seenRequests();
    // The three are the refused request, its authorised repeat and the redirected one. The last
    // must show an empty header although the session had just used a credential.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[1].find("Basic"), std::string::npos);
    EXPECT_EQ(requests[2], "/landing ");
}

TEST(ChallengeParsing, OnlyBasicAndDigest401sAreChallenges)
{
    struct Case {
        long status;
        std::optional<std::string> header;
        std::optional<std::string> method;
    };
    const std::vector<Case> cases = {
        {401, "Basic realm=\"a\"", "Basic"},
        {401, "digest realm=\"a\", nonce=\"n\"", "Digest"},
        {401, "Bearer", std::nullopt},
        {401, std::nullopt, std::nullopt},
        {403, "Basic realm=\"a\"", std::nullopt},
    };
    for (const auto& c : cases) {
        net::URLResponse response;
        // The URL names no port, so 443 must come from the https scheme, which also makes the
        // protection space secure.
        response.url = "https://feeds.example/x";
        response.statusCode = c.status;
        // The name is in lower case, while the server above sends WWW-Authenticate; the lookup has
        // to work with both.
        if (c.header) response.headers.emplace_back("www-authenticate", *c.header);
        auto challenge = net::challengeForResponse(response, 0);
        // Stops on a mismatch, so c.method certainly holds a value where it is dereferenced below.
        ASSERT_EQ(challenge.has_value(), c.method.has_value()) << c.status << " " << c.header.value_or("-");
        if (challenge) {
            EXPECT_EQ(challenge->protectionSpace.authenticationMethod, *c.method);
            EXPECT_EQ(challenge->protectionSpace.port, 443);
            EXPECT_TRUE(challenge->protectionSpace.receivesCredentialSecurely());
        }
    }
}

TEST(LoopbackHosts, AreRecognised)
{
    for (const char* host : {"localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3", "::1", "[::1]"})
        EXPECT_TRUE(net::isLoopbackHost(host)) << host;
    // Two of these begin with a loopback name or address, so a mere prefix match would wrongly
    // accept them.
    for (const char* host : {"", "example.com", "127.0.0.1.example.com", "10.0.0.1", "localhost.evil", "128.0.0.1"})
        EXPECT_FALSE(net::isLoopbackHost(host)) << host;
}

}  // namespace
