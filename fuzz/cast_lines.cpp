// The cast protocol's lines as a receiver sends them: a loopback peer plays
// the receiver, answers the connection with the input's bytes and then ends
// it, while the device manager connects and joins the application once it
// is connected. Whatever the lines say, the manager reports the volume
// within 0...1, connects (and joins) at most once, hands a channel only
// messages of its namespace while the application is connected, and when
// the peer is gone it has ended exactly once and is disconnected.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "fuzz/fuzz_input.h"
#include "platform/foundation/run_loop.h"
#include "platform/sdk/cast_device_manager.h"

using ovl_fuzz::require;
using sdk::CastConnectionState;

namespace {

constexpr const char* kNamespace = "urn:x-cast:orvandelyte";

// The loopback listener every run's receiver answers on.
struct Listener {
    int fd = -1;
    int port = 0;
    Listener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        require(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 4) == 0 &&
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        port = ntohs(address.sin_port);
    }
};

struct Heard {
    int connects = 0, failures = 0, ends = 0, applications = 0, channelMessages = 0;
    bool volumeInRange = true;
};

struct Channel final : sdk::CastChannel {
    explicit Channel(Heard& heard) : CastChannel(kNamespace), heard_(heard) {}
    void didReceiveMessage(const foundation::Value&) override
    {
        require(isConnected());
        ++heard_.channelMessages;
    }
    Heard& heard_;
};

bool inRange(float volume) { return volume >= 0 && volume <= 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Listener listener;
    Heard heard;
    auto device = std::make_shared<const sdk::CastDevice>(
        sdk::CastDevice{"den-1", "Den", "Orvandelyte Receiver", "127.0.0.1", listener.port, {"5A1C0E7B"}});
    auto manager = std::make_shared<sdk::CastDeviceManager>(device, "orvandelyte.companion");
    auto channel = std::make_shared<Channel>(heard);
    manager->addChannel(channel);
    auto delegate = std::make_shared<sdk::CastDeviceManagerDelegate>();
    delegate->didConnect = [&] {
        ++heard.connects;
        heard.volumeInRange = heard.volumeInRange && inRange(manager->deviceVolume());
        manager->joinApplication("5A1C0E7B", std::nullopt);
    };
    delegate->didFailToConnect = [&](const foundation::Error&) { ++heard.failures; };
    delegate->didDisconnect = [&](const std::optional<foundation::Error>&) { ++heard.ends; };
    delegate->didConnectToCastApplication = [&](const sdk::CastApplicationMetadata&, const std::string&, bool) {
        require(heard.connects == 1);
        ++heard.applications;
    };
    delegate->volumeDidChange = [&](float volume, bool) { heard.volumeInRange = heard.volumeInRange && inRange(volume); };
    manager->setDelegate(delegate);
    manager->connect();
    // libFuzzer's timer (SIGALRM) may interrupt the waits.
    int peer = -1;
    do peer = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
    while (peer < 0 && errno == EINTR);
    require(peer >= 0);
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(peer, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(peer, SHUT_WR);
    foundation::RunLoop::main().runUntil([&] { return heard.ends + heard.failures > 0; }, 5);
    ::close(peer);
    require(heard.ends + heard.failures == 1);
    require(heard.connects <= 1);
    require(heard.applications <= 1);
    require(heard.volumeInRange);
    require(manager->connectionState() == CastConnectionState::Disconnected);
    require(manager->applicationConnectionState() == CastConnectionState::Disconnected);
    require(heard.channelMessages == 0 || heard.applications == 1);
    return 0;
}
