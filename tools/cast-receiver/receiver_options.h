#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/cast-receiver/cast_receiver.h"

namespace cast_receiver {

struct ParsedOptions {
    ReceiverOptions receiver;
    std::string discoveryDirectory;  // empty: the runtime directory's discovery folder
    std::string error;               // set when the arguments are wrong
    bool help = false;
};

ParsedOptions parseReceiverOptions(const std::vector<std::string>& arguments);
const char* receiverUsage();

}  // namespace cast_receiver
