/*
 * Checks that an https task fails when the server's certificate is signed by nobody the client
 * trusts, and that none of the body reaches the caller. The server makes its own key and
 * certificate with the openssl command, then serves from a second thread while the test runs the
 * main loop for the result.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/foundation/run_loop.h"
#include "platform/net/url_session.h"
#include "tests/platform/foundation/bounded_wait.h"

namespace {

// An https server on loopback with a self-signed certificate, made for the test.
class SelfSignedServer {
public:
    SelfSignedServer()
    {
        // The process id keeps test runs going on at the same time out of each other's files.
        directory_ = std::filesystem::temp_directory_path() / ("net-tls-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
        const auto key = (directory_ / "key.pem").string();
        const auto cert = (directory_ / "cert.pem").string();
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                    "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                                    " >/dev/null 2>&1";
        created_ = std::system(command.c_str()) == 0;
        // Without a certificate there is no server and no thread; the destructor checks for both,
        // and the test reads created() before using url().
        if (!created_) return;
        server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        server_->Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        // Binding before the thread starts means the port is known once the constructor returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SelfSignedServer()
    {
        // Stopping makes the listening call return, so it has to come before the join, which would
        // otherwise wait forever.
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
        std::filesystem::remove_all(directory_);
    }
    bool created() const { return created_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    std::filesystem::path directory_;
    bool created_ = false;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST(TlsVerification, AnUntrustedCertificateFailsTheTask)
{
    SelfSignedServer server;
    ASSERT_TRUE(server.created()) << "openssl could not make a certificate";
    auto session = net::URLSession::create(net::URLSessionConfiguration::defaultConfiguration());
    std::optional<foundation::Error> error;
    bool done = false;
    std::string body;
    session->dataTask(net::URLRequest(server.url()), [&](const std::vector<std::uint8_t>& data, const auto&,
                                                         const std::optional<foundation::Error>& e) {
        done = true;
        error = e;
        body.assign(data.begin(), data.end());
    })->resume();
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_TRUE(net::isURLError(*error, net::URLErrorCode::ServerCertificateUntrusted)) << error->description();
    EXPECT_TRUE(body.empty());
}

}  // namespace
