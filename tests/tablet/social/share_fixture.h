/*
 * Puts the process-wide settings into a known state for one test, then lets the test script the
 * shortener's answer and read back what was sent. The constructor clears the shared objects and
 * points them at outboxes in the environment's home; the destructor clears them again so nothing
 * carries over. A test picks an answer with serveShortLink or refuseKey before the code under test
 * shortens anything, since these also put the running server's URL in the settings. readMail and
 * readPost then move virtual time until exactly one file lies in the outbox and parse it.
 */
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/json.h"
#include "platform/foundation/keychain.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/social/link_shortener.h"
#include "platform/social/login_session.h"
#include "platform/social/social_settings.h"
#include "platform/ui/window.h"
#include "services/app/link_shortener_settings.h"
#include "tablet/social/share_texts.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/services/app/shell_test_environment.h"

namespace OVL::Social::test {

// A window with a plain root controller on virtual time, mail and posts
// going to outboxes in the test's home, every sheet finished by a scripted
// result, and a link-shortening service on loopback whose answer the test
// sets (or none: a closed port).
class ShareFixture {
public:
    // The resets come first because the assignments after them fill in the shared objects;
    // resetting later would throw those values away.
    ShareFixture()
    {
        foundation::Keychain::resetShared();
        social::LoginSession::resetActive();
        mail::MailSettings::resetShared();
        social::SocialSettings::resetShared();
        ovl::OVLLinkShortenerSettings::resetShared();
        ShareTexts::resetShared();
        mail::MailSettings::shared().outboxDirectory = (environment.home() / "Outbox").string();
        mail::MailSettings::shared().scriptedResult = mail::MailComposeResult::Sent;
        social::SocialSettings::shared().outboxDirectory = (environment.home() / "Posts").string();
        social::SocialSettings::shared().scriptedResult = social::ComposeResult::Done;
        auto& account = ovl::OVLLinkShortenerSettings::shared();
        account.login = "orvandelyte";
        account.apiKey = "R_0123456789abcdef0123456789abcdef";
        // The path matches the one both handlers register; start() replaces this whole URL once
        // the server runs.
        account.serviceURL = "http://127.0.0.1:9/shortener/v3/shorten";
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        environment.time.advance(0.1);
    }
    ~ShareFixture()
    {
        // Stopped before anything else is torn down, because the handlers hold this fixture's
        // address and write to its members.
        server.stop();
        mail::MailSettings::resetShared();
        social::SocialSettings::resetShared();
        social::LinkShortenerConfiguration::resetShared();
        ovl::OVLLinkShortenerSettings::resetShared();
        ShareTexts::resetShared();
        social::LoginSession::resetActive();
        foundation::Keychain::resetShared();
    }

    // The service answers every shortening with this short link.
    void serveShortLink(const std::string& shortLink)
    {
        server.server().Get("/shortener/v3/shorten", [this, shortLink](const httplib::Request& request, httplib::Response& response) {
            ++requests;
            // httplib hands over the decoded parameter, or an empty string if the request has
            // none.
            lastLongURL = request.get_param_value("longUrl");
            const auto answer = foundation::Value::dictionary(
                {{"status_code", 200}, {"status_txt", "OK"}, {"data", foundation::Value::dictionary({{"url", shortLink}})}});
            response.set_content(foundation::writeJson(answer, false), "application/json");
        });
        start();
    }
    // The service refuses every key.
    void refuseKey()
    {
        server.server().Get("/shortener/v3/shorten", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            // The HTTP status stays 200: the refusal is only in the body, where data is an empty
            // array instead of a dictionary.
            response.set_content(R"({"status_code": 500, "status_txt": "INVALID_APIKEY", "data": []})", "application/json");
        });
        start();
    }

    bool waitFor(const std::function<bool()>& condition) { return bounded::advanceUntil(environment.time, condition); }

    // A folder that does not exist yet gives an empty list through the error code instead of an
    // exception, so callers can poll before the first file is written. A name such as
    // "a.envelope.json" has the extension .json but is left out. The order of the results is
    // unspecified.
    static std::vector<std::filesystem::path> files(const std::filesystem::path& folder, const std::string& extension)
    {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == extension && entry.path().string().find(".envelope") == std::string::npos)
                found.push_back(entry.path());
        return found;
    }
    std::vector<std::filesystem::path> mails() const { return files(environment.home() / "Outbox", ".eml"); }
    std::vector<std::filesystem::path> posts() const { return files(environment.home() / "Posts", ".json"); }

    // The one sent mail as Python's email package reads it in strict policy.
    foundation::Value readMail()
    {
        EXPECT_TRUE(waitFor([&] { return mails().size() == 1; }));
        const auto sent = mails();
        // EXPECT_TRUE does not end the function, so the count is checked again before sent[0] is
        // used.
        if (sent.size() != 1) return {};
        const char* source = std::getenv("OVL_SOURCE_DIR");
        const std::string script = std::string(source ? source : ".") + "/tests/platform/mail/parse_message.py";
        std::string out;
        // Standard error joins the output, so a Python failure shows up in the message of the
        // parse expectation below.
        if (FILE* pipe = ::popen(("python3 '" + script + "' '" + sent[0].string() + "' 2>&1").c_str(), "r")) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
            ::pclose(pipe);
        }
        auto parsed = foundation::parseJson(out);
        EXPECT_TRUE(parsed) << out;
        return parsed ? *parsed.value : foundation::Value();
    }
    // The one written post.
    foundation::Value readPost()
    {
        EXPECT_TRUE(waitFor([&] { return posts().size() == 1; }));
        const auto written = posts();
        if (written.size() != 1) return {};
        std::ifstream in(written[0]);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = foundation::parseJson(text);
        return parsed ? *parsed.value : foundation::Value();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    ovl::test::ShellTestEnvironment environment;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 1024, 768));
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    net::testing::LoopbackServer server;
    // Atomic because the server's handlers count on a different thread from the one the test reads
    // on.
    std::atomic<int> requests{0};
    std::string lastLongURL;

private:
    // Called after the handler is registered. httplib answers with the first handler that matches
    // a path, so a second helper call would not change the answer.
    void start()
    {
        server.start();
        ovl::OVLLinkShortenerSettings::shared().serviceURL = server.url("/shortener/v3/shorten");
    }
};

}  // namespace OVL::Social::test
