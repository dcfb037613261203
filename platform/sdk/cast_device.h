#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace sdk {

// A cast receiver as it announces itself. Everything here is the receiver's
// own claim, the device identifier included: another program on the network
// may announce the same identifier, so it names a receiver for convenience
// (to find the one used last) and proves nothing.
struct CastDevice {
    std::string deviceID;
    std::string friendlyName;
    std::string modelName;
    std::string ipAddress;
    int servicePort = 0;
    // The receiver applications it can run.
    std::vector<std::string> applications;

    bool isSameAnnouncement(const CastDevice& other) const;
    foundation::Value toValue() const;
    // Null when the value lacks a field or holds one of the wrong kind.
    static std::optional<CastDevice> fromValue(const foundation::Value& value);
};
using CastDeviceRef = std::shared_ptr<const CastDevice>;

// Receivers announce themselves as "receiver-<pid>-<port>.json" files in this
// folder of the runtime directory, each with the announcing process's id under
// "pid" (the announced identifier never names a file).
std::filesystem::path castDiscoveryDirectory();

// The announcements of running receivers; files of processes that are gone
// and files that do not read as an announcement are skipped.
std::vector<CastDevice> readCastAnnouncements(const std::filesystem::path& directory);
// Writes (atomically) or removes the announcement of a receiver of this process.
bool writeCastAnnouncement(const std::filesystem::path& directory, const CastDevice& device);
void removeCastAnnouncement(const std::filesystem::path& directory, const CastDevice& device);

}  // namespace sdk
