#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/channel-service/channel_server.h"

namespace channel_service {

// The default address of the demo service for `make run` and of the feed
// copies shipped in the application package.
inline constexpr int kDefaultDemoPort = 8642;

// What the command line asks for.
struct CommandLine {
    ServerOptions server;
    std::optional<std::string> includedDataDirectory;  // --write-included-data DIR: write and exit
    std::string includedDataBaseURL = "http://127.0.0.1:" + std::to_string(kDefaultDemoPort);
    bool help = false;
};

// Reads the switches (see usageText()); on a bad switch answers nothing and
// fills `error`.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments, std::string& error);
std::string usageText();

}  // namespace channel_service
