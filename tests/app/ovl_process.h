#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/foundation/bounded_wait.h"
#include "tools/channel-service/channel_service_process.h"

extern char** environ;

namespace apptest {

// The demo service of this test executable, started on first use: the homes
// below name it in their feed settings, so an instance never reaches for the
// bundled default address, where no server of this test listens.
inline const channel_service::ChannelServiceProcess& testService()
{
    static const channel_service::ChannelServiceProcess service;
    return service;
}

// The user defaults of a test home: the feed settings naming the test's own
// service, then the given entries (JSON members, without braces).
inline std::string userDefaultsJSON(const std::string& entries = "")
{
    return R"({"OVLFeedSettingsFeedDictionaryURL": ")" + testService().dictionaryURL() + "\"" +
           (entries.empty() ? "" : ", " + entries) + "}";
}

// A temporary home folder (OVL_HOME) of its own for one test, its user
// defaults naming the test's own service.
struct TemporaryHome {
    std::filesystem::path path;
    explicit TemporaryHome(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("ovl-app-test-" + std::to_string(::getpid()) + "-" + name))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "config");
        std::ofstream(path / "config" / "user-defaults.json") << userDefaultsJSON();
    }
    ~TemporaryHome() { std::filesystem::remove_all(path); }
};

inline std::string binary(const std::string& name)
{
    const char* bin = std::getenv("OVL_BIN_DIR");
    return std::string(bin ? bin : ".") + "/" + name;
}

inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A child process with OVL_HOME set, its output in a file; stopped by its
// own process id when destroyed.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& arguments, const std::filesystem::path& home,
          const std::filesystem::path& output)
    {
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("OVL_HOME=", 0) != 0) env.emplace_back(*e);
        env.push_back("OVL_HOME=" + home.string());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status once it ended within the time, else -1.
    int wait(double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void stop()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Runs a program to its end; its exit status and output.
inline int run(const std::string& program, const std::vector<std::string>& arguments, const std::filesystem::path& home,
               std::string* output = nullptr)
{
    const auto file = home / ("output-" + std::to_string(std::rand()) + ".txt");
    Child child(program, arguments, home, file);
    const int status = child.wait(bounded::kRealTimeLimitSeconds);
    if (output) *output = readText(file);
    std::filesystem::remove(file);
    return status;
}

// Looks every 50 ms (the condition reads files a child process writes).
inline bool waitFor(const std::function<bool()>& condition)
{
    return bounded::waitUntil(condition, [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
}

}  // namespace apptest
