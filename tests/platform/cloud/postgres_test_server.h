#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cloud/postgres_account_store.h"
#include "platform/cloud/postgres_schema.h"
#include "platform/cloud/store_rules.h"

// Without the server binaries the PostgreSQL tests skip on a developer's
// machine but fail under CI (CI=true), whose scripts/install-deps installs
// them: a CI run never counts a PostgreSQL test it did not run as passed.
#define OVL_SKIP_WITHOUT_POSTGRES(server, whyNot)                                       \
    if (!(server)) {                                                                    \
        const char* ci = std::getenv("CI");                                             \
        if (ci && std::string(ci) == "true") GTEST_FAIL() << (whyNot) << " (CI=true)"; \
        GTEST_SKIP() << (whyNot);                                                       \
    }

// A throw-away PostgreSQL of this test process, started by
// scripts/start-postgres in a folder of the build tree and stopped by it at
// exit, with the cloud schema installed. Accounts made here get random
// passwords, which the back-end it hands out reads from here.
class PostgresTestServer {
public:
    // The server, started on first use; null when the PostgreSQL server
    // binaries are not installed (`whyNot` says so). Any other failure to
    // start throws.
    static PostgresTestServer* shared(std::string& whyNot)
    {
        static std::unique_ptr<PostgresTestServer> server;
        static std::string reason;
        static std::once_flag once;
        std::call_once(once, [] {
            auto candidate = std::unique_ptr<PostgresTestServer>(new PostgresTestServer());
            const int status = candidate->script("start");
            if (status == 3) reason = "the PostgreSQL server binaries are not installed; skipping the PostgreSQL back-end";
            else if (status != 0) throw std::runtime_error("scripts/start-postgres start failed");
            else {
                candidate->started_ = true;
                candidate->administration().installSchema();
                server = std::move(candidate);
            }
        });
        whyNot = reason;
        return server.get();
    }

    ~PostgresTestServer()
    {
        if (started_) script("stop");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    std::string address() const { return "postgresql://127.0.0.1:" + port() + "/postgres"; }
    std::string port() const
    {
        std::ifstream in(folder_ / "port");
        std::string text;
        std::getline(in, text);
        return text;
    }
    cloud::detail::PostgresLogin administrator() const
    {
        std::ifstream in(folder_ / "admin-password");
        std::string password;
        std::getline(in, password);
        return {address(), "ovl_admin", password};
    }
    cloud::PostgresCloudAdministration administration() const { return cloud::PostgresCloudAdministration(administrator()); }

    // A new account "<prefix>_<unique>" with a password of its own.
    std::string createAccount(const std::string& prefix)
    {
        static std::atomic<int> counter{0};
        const std::string account = prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        const std::string password = cloud::detail::randomHex(24);
        administration().createAccount(account, password);
        std::lock_guard lock(mutex_);
        passwords_[account] = password;
        return account;
    }
    std::optional<std::string> password(const std::string& account) const
    {
        std::lock_guard lock(mutex_);
        auto it = passwords_.find(account);
        return it == passwords_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The account's role, as its devices connect.
    cloud::detail::PostgresLogin login(const std::string& account) const
    {
        return {address(), cloud::PostgresAccountStore::roleOfAccount(account), password(account)};
    }
    std::shared_ptr<cloud::PostgresBackend> backend() const
    {
        return std::make_shared<cloud::PostgresBackend>(
            address(), [this](const std::string& account) { return password(account); });
    }

    // Stops the server at once, without a clean shutdown, and starts it again
    // on the same port.
    void kill() { runScript("kill"); }
    void start() { runScript("start"); }

private:
    PostgresTestServer()
    {
        const char* bin = std::getenv("OVL_BIN_DIR");
        std::filesystem::path base = bin ? std::filesystem::path(bin).parent_path() : std::filesystem::temp_directory_path();
        folder_ = base / "test-postgres" / (std::to_string(getpid()) + "-" + cloud::detail::randomHex(6));
        std::filesystem::create_directories(folder_);
    }
    void runScript(const char* action)
    {
        if (script(action) != 0) throw std::runtime_error(std::string("scripts/start-postgres ") + action + " failed");
    }
    int script(const char* action) const
    {
        const char* source = std::getenv("OVL_SOURCE_DIR");
        std::string command = std::string("'") + (source ? source : ".") + "/scripts/start-postgres' " + action + " '" +
                              folder_.string() + "'";
        if (std::string(action) == "start") command += " " + std::to_string(getpid());
        command += " > /dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder_;
    bool started_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> passwords_;
};
