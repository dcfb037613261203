#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace cast_receiver {

// Starts $OVL_BIN_DIR/cast-receiver on a free loopback port for a test and
// stops it by its process id when destroyed (the child also ends with the
// test process). Test targets that use it add
// `add_dependencies(<name>_tests cast-receiver)`.
class CastReceiverProcess {
public:
    explicit CastReceiverProcess(const std::vector<std::string>& flags);
    ~CastReceiverProcess();
    CastReceiverProcess(const CastReceiverProcess&) = delete;
    CastReceiverProcess& operator=(const CastReceiverProcess&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Sends one control command ({"action": ...}) and waits for its answer.
    void control(const foundation::Value& command) const;
    // Stops the receiver now (its announcement goes with it).
    void stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace cast_receiver
