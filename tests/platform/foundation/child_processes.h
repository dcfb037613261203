#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs `body(index)` in `count` child processes at once; each child exits
// with 0 when its body returned true. True when every child did.
inline bool runInChildProcesses(int count, const std::function<bool(int index)>& body)
{
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) ::_exit(body(index) ? 0 : 1);
        children.push_back(child);
    }
    bool allSucceeded = true;
    for (pid_t child : children) {
        int status = 0;
        allSucceeded = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                       allSucceeded;
    }
    return allSucceeded;
}
