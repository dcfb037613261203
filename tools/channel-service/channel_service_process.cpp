#include "tools/channel-service/channel_service_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <httplib.h>

#include "platform/foundation/json.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {

namespace {

// Reads the first line of the child's standard output, waiting at most the timeout.
std::string readFirstLine(int fd, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("channel-service did not report its port in time");
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) throw std::runtime_error("channel-service ended before listening");
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

void stopChild(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

std::string ChannelServiceProcess::executablePath()
{
    const char* dir = std::getenv("OVL_BIN_DIR");
    if (!dir || !*dir) throw std::runtime_error("OVL_BIN_DIR is not set: run the tests through ctest");
    return std::string(dir) + "/channel-service";
}

ChannelServiceProcess::ChannelServiceProcess(const std::vector<std::string>& flags)
{
    const std::string executable = executablePath();
    std::vector<std::string> arguments{executable, "--port", "0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw std::runtime_error("cannot start channel-service");
    }
    if (pid_ == 0) {
        // The service ends with the test process even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        dup2(pipeFds[1], STDOUT_FILENO);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    try {
        const std::string line = readFirstLine(pipeFds[0], std::chrono::seconds(30));
        const std::string prefix = "listening ";
        const auto colon = line.rfind(':');
        if (line.rfind(prefix, 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("channel-service said \"" + line + "\" instead of its port");
        address_ = line.substr(prefix.size(), colon - prefix.size());
        port_ = std::stoi(line.substr(colon + 1));
    } catch (...) {
        close(pipeFds[0]);
        stopChild(pid_);
        throw;
    }
    // The service writes nothing more to standard output; its end of the pipe may close.
    close(pipeFds[0]);
}

ChannelServiceProcess::~ChannelServiceProcess()
{
    if (pid_ > 0) stopChild(pid_);
}

std::string ChannelServiceProcess::baseURL() const { return "http://" + address_ + ":" + std::to_string(port_); }

std::string ChannelServiceProcess::dictionaryURL(bool tabletIdiom) const
{
    return baseURL() + (tabletIdiom ? kTabletIdiomDictionaryPath : kPhoneDictionaryPath);
}

void ChannelServiceProcess::control(const foundation::Value& commands) const
{
    httplib::Client client(address_, port_);
    const auto result = client.Post(kControlPath, foundation::writeJson(commands), "application/json");
    if (!result) throw std::runtime_error("control request failed: " + httplib::to_string(result.error()));
    if (result->status != 200) throw std::runtime_error("control request refused: " + result->body);
}

foundation::Value ChannelServiceProcess::controlQuery(const std::string& path) const
{
    httplib::Client client(address_, port_);
    const auto result = client.Get(path);
    if (!result || result->status != 200) throw std::runtime_error("control query " + path + " failed");
    auto parsed = foundation::parseJson(result->body);
    if (!parsed) throw std::runtime_error("control query " + path + " answered no JSON");
    return *parsed.value;
}

}  // namespace channel_service
