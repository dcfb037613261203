// A receiver announcement file in the discovery folder: a file is listed
// only when it reads as a JSON object whose "pid" names a running process
// and whose fields make a device (a port of 1...65535); the same text with
// this process's id is listed exactly when its fields make a device; and a
// listed device, announced again, reads back as the same announcement.
#include <unistd.h>

#include <fstream>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "platform/foundation/json.h"
#include "platform/sdk/cast_device.h"

using ovl_fuzz::require;

namespace {

std::vector<sdk::CastDevice> announced(const std::filesystem::path& directory, std::string_view text)
{
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "receiver-1-1.json", std::ios::binary) << text;
    return sdk::readCastAnnouncements(directory);
}

void requireReadsBack(const sdk::CastDevice& device)
{
    require(device.servicePort >= 1 && device.servicePort <= 65535);
    const auto again = sdk::CastDevice::fromValue(device.toValue());
    require(again && again->isSameAnnouncement(device));
    const auto directory = ovl_fuzz::scratchDirectory("cast-announcement") / "written";
    std::filesystem::remove_all(directory);
    require(sdk::writeCastAnnouncement(directory, device));
    const auto read = sdk::readCastAnnouncements(directory);
    require(read.size() == 1 && read.front().isSameAnnouncement(device));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto directory = ovl_fuzz::scratchDirectory("cast-announcement") / "found";
    const auto text = ovl_fuzz::text(data, size);
    const auto devices = announced(directory, text);
    require(devices.size() <= 1);
    const auto parsed = foundation::parseJson(text);
    if (!devices.empty()) {
        require(parsed && parsed.value->isDictionary() && (*parsed.value)["pid"].getInteger().value_or(0) > 0);
        const auto device = sdk::CastDevice::fromValue(*parsed.value);
        require(device && device->isSameAnnouncement(devices.front()));
        requireReadsBack(devices.front());
    }
    if (!parsed || !parsed.value->isDictionary()) return 0;
    auto ours = *parsed.value;
    ours.asDictionary()["pid"] = static_cast<long long>(::getpid());
    const auto listed = announced(directory, foundation::writeJson(ours));
    const auto device = sdk::CastDevice::fromValue(ours);
    require(listed.size() == (device ? 1u : 0u));
    if (device) require(listed.front().isSameAnnouncement(*device));
    return 0;
}
