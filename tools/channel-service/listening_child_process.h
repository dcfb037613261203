#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace channel_service {

// A tool started as a child process for a test: it must print
// "listening ADDRESS:PORT" as its first line on standard output. The child
// ends with the test process even when the test crashes.
struct ListeningChild {
    pid_t pid = -1;
    std::string address;
    int port = 0;
};

// Starts $OVL_BIN_DIR/<tool> with the arguments and waits (30 s at most) for
// its line; throws std::runtime_error otherwise, the child stopped.
ListeningChild startListeningChild(const std::string& tool, const std::vector<std::string>& arguments);
// SIGTERM, a wait of up to 5 s, then SIGKILL.
void stopChildProcess(pid_t pid);

}  // namespace channel_service
