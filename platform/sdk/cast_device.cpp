/*
 * Announces cast receivers to other processes on this machine through JSON files in a shared
 * directory, one per process and port, and reads them back. The writer adds its process id to the
 * device's value; the reader uses it to pass over files left by a process that has ended, then
 * rebuilds the device with fromValue(). Nothing is cached in memory, so each read scans the
 * directory afresh.
 */
#include "platform/sdk/cast_device.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/standard_directories.h"

namespace sdk {

namespace {

// Process 4242 with port 8009 gets "receiver-4242-8009.json". Writing again with the same port
// replaces that file, and only the process that wrote it can derive the name again to remove it.
std::filesystem::path announcementFile(const std::filesystem::path& directory, const CastDevice& device)
{
    return directory / ("receiver-" + std::to_string(getpid()) + "-" + std::to_string(device.servicePort) + ".json");
}

bool processIsRunning(std::int64_t pid)
{
    // kill() takes 0 and negative ids as process groups, so they are ruled out first; a missing
    // "pid" arrives here as 0.
    if (pid <= 0) return false;
    // Signal 0 only tests for existence. EPERM means the process exists but belongs to someone
    // else.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// Compares the same six fields that toValue() writes, so a field added to one belongs in the other
// and in fromValue().
bool CastDevice::isSameAnnouncement(const CastDevice& other) const
{
    return deviceID == other.deviceID && friendlyName == other.friendlyName && modelName == other.modelName &&
           ipAddress == other.ipAddress && servicePort == other.servicePort && applications == other.applications;
}

foundation::Value CastDevice::toValue() const
{
    foundation::Array apps;
    for (const auto& a : applications) apps.push_back(a);
    return foundation::Value::dictionary({{"deviceID", deviceID},
                                          {"friendlyName", friendlyName},
                                          {"modelName", modelName},
                                          {"ipAddress", ipAddress},
                                          {"servicePort", servicePort},
                                          {"applications", apps}});
}

std::optional<CastDevice> CastDevice::fromValue(const foundation::Value& value)
{
    const auto* apps = value["applications"].getArray();
    const auto port = value["servicePort"].getInteger();
    // The integer test stands before *port because the port is empty for other types. Ports 1 to
    // 65535 pass; 0 and 65536 are rejected.
    if (!value["deviceID"].isString() || !value["friendlyName"].isString() || !value["modelName"].isString() ||
        !value["ipAddress"].isString() || !value["servicePort"].isInteger() || !apps || *port <= 0 || *port > 65535)
        return std::nullopt;
    CastDevice device{value["deviceID"].asString(), value["friendlyName"].asString(), value["modelName"].asString(),
                      value["ipAddress"].asString(), static_cast<int>(*port), {}};
    for (const auto& a : *apps) {
        // One entry that is not a string rejects the whole device, not just that entry.
        if (!a.isString()) return std::nullopt;
        device.applications.push_back(a.asString());
    }
    return device;
}

std::filesystem::path castDiscoveryDirectory()
{
    return std::filesystem::path(foundation::standardDirectoryPath(foundation::StandardDirectory::Runtime)) /
           "cast-receivers";
}

std::vector<CastDevice> readCastAnnouncements(const std::filesystem::path& directory)
{
    std::vector<CastDevice> devices;
    std::error_code ec;
    // The error_code forms do not throw: a missing directory gives an empty list, and a failure
    // midway ends the scan with the devices found so far.
    for (auto it = std::filesystem::directory_iterator(directory, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".json" || path.filename().string().rfind("receiver-", 0) != 0) continue;
        const auto text = foundation::readFile(path.string());
        if (!text) continue;
        const auto parsed = foundation::parseJson(*text);
        if (!parsed || !processIsRunning((*parsed.value)["pid"].getInteger().value_or(0))) continue;
        if (auto device = CastDevice::fromValue(*parsed.value)) devices.push_back(std::move(*device));
    }
    return devices;
}

bool writeCastAnnouncement(const std::filesystem::path& directory, const CastDevice& device)
{
    if (!foundation::createDirectory(directory.string())) return false;
    foundation::Value value = device.toValue();
    // The id is added here rather than in toValue(), as it describes the writing process and not
    // the device.
    value.asDictionary()["pid"] = static_cast<long long>(getpid());
    return foundation::writeFileAtomically(announcementFile(directory, device).string(), foundation::writeJson(value));
}

void removeCastAnnouncement(const std::filesystem::path& directory, const CastDevice& device)
{
    std::error_code ec;
    // The error is ignored, so removing an announcement that was never written is harmless.
    std::filesystem::remove(announcementFile(directory, device), ec);
}

}  // namespace sdk
