/*
 * Runs a tool as a child process with its standard output on a pipe, and learns from the first
 * line it prints where it listens. The parent blocks until that line arrives, the pipe ends or the
 * time runs out; a failure after the fork stops and reaps the child before the exception leaves. A
 * child returned to the caller stays the caller's to stop with stopChildProcess.
 */
#include "tools/channel-service/listening_child_process.h"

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

namespace channel_service {

namespace {

// Reads the first line of the child's standard output, waiting at most the timeout.
std::string readFirstLine(const std::string& tool, int fd, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error(tool + " did not report its port in time");
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top of the loop, where the deadline
        // decides whether to wait again.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A read of 0 means that no process holds the write end any more, so no line can come.
        if (n <= 0) throw std::runtime_error(tool + " ended before listening");
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

}  // namespace

void stopChildProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i) {
        // WNOHANG gives 0 while the child still runs; getting its pid back means it has ended and
        // is reaped.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait ends and leaves no zombie.
    waitpid(pid, nullptr, 0);
}

ListeningChild startListeningChild(const std::string& tool, const std::vector<std::string>& arguments)
{
    const char* dir = std::getenv("OVL_BIN_DIR");
    if (!dir || !*dir) throw std::runtime_error("OVL_BIN_DIR is not set: run the tests through ctest");
    std::string executable = std::string(dir) + "/" + tool;
    std::vector<std::string> all{executable};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of "all", which must stay unchanged until execv. The
    // array is built before the fork, leaving the child little to do.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // O_CLOEXEC closes both ends in the child at execv; the copy that dup2 puts on standard output
    // lacks the flag and survives.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    const pid_t parent = getpid();
    ListeningChild child;
    child.pid = fork();
    if (child.pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw std::runtime_error("cannot start " + tool);
    }
    if (child.pid == 0) {
        // The child ends with the test process even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect sends no signal, so the child compares its
        // parent with the pid noted before the fork.
        if (getppid() != parent) _exit(1);
        dup2(pipeFds[1], STDOUT_FILENO);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    // With the parent's own write end left open, a child that dies early would never show as end
    // of file, and the wait would last the full 30 s.
    close(pipeFds[1]);
    try {
        const std::string line = readFirstLine(tool, pipeFds[0], std::chrono::seconds(30));
        const std::string prefix = "listening ";
        const auto colon = line.rfind(':');
        if (line.rfind(prefix, 0) != 0 || colon == std::string::npos)
            throw std::runtime_error(tool + " said \"" + line + "\" instead of its port");
        child.address = line.substr(prefix.size(), colon - prefix.size());
        child.port = std::stoi(line.substr(colon + 1));
    } catch (...) {
        close(pipeFds[0]);
        stopChildProcess(child.pid);
        throw;
    }
    // The child writes nothing more to standard output; its end of the pipe may close.
    close(pipeFds[0]);
    return child;
}

}  // namespace channel_service
