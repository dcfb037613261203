/*
 * Starts the service as a child process and talks to it over HTTP. The constructor gets the
 * process id, address and port from startListeningChild; URLs and requests are built from that
 * address and port, and the destructor stops the process by its id. Each request opens its own
 * client, so no connection outlives a call.
 */
#include "tools/channel-service/channel_service_process.h"

#include <cstdlib>
#include <stdexcept>

#include <httplib.h>

#include "platform/foundation/json.h"
#include "tools/channel-service/listening_child_process.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {

std::string ChannelServiceProcess::executablePath()
{
    const char* dir = std::getenv("OVL_BIN_DIR");
    // An empty value counts as unset, since it would turn the path into "/channel-service" at the
    // file system root.
    if (!dir || !*dir) throw std::runtime_error("OVL_BIN_DIR is not set: run the tests through ctest");
    return std::string(dir) + "/channel-service";
}

ChannelServiceProcess::ChannelServiceProcess(const std::vector<std::string>& flags)
{
    // Port 0 lets the system choose, so services of parallel tests don't collide; the real number
    // comes back in child.port.
    std::vector<std::string> arguments{"--port", "0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    const auto child = startListeningChild("channel-service", arguments);
    pid_ = child.pid;
    address_ = child.address;
    port_ = child.port;
}

ChannelServiceProcess::~ChannelServiceProcess()
{
    // POSIX signal calls take an id of 0 or below as a group of processes, so the initial -1 must
    // not get through.
    if (pid_ > 0) stopChildProcess(pid_);
}

std::string ChannelServiceProcess::baseURL() const { return "http://" + address_ + ":" + std::to_string(port_); }

std::string ChannelServiceProcess::dictionaryURL(bool tabletIdiom) const
{
    return baseURL() + (tabletIdiom ? kTabletIdiomDictionaryPath : kPhoneDictionaryPath);
}

void ChannelServiceProcess::control(const foundation::Value& commands) const
{
    httplib::Client client(address_, port_);
    // The service answers a control request at once when it is not starved:
    // the bounds only end a test whose service is gone, so a sanitizer build
    // on a loaded machine (seconds per answer) is not mistaken for one.
    client.set_connection_timeout(30);
    client.set_read_timeout(120);
    client.set_write_timeout(30);
    const auto result = client.Post(kControlPath, foundation::writeJson(commands), "application/json");
    // An empty result means no HTTP answer came, as on a timeout; a refusal has a status, and its
    // body explains it.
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
