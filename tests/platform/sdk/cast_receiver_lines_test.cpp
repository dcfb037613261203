// What the device manager makes of a receiver's lines (a loopback peer plays
// the receiver): the volume reaches the delegate within 0...1, whatever
// number the receiver sends, and a channel hears only messages that come
// while the receiver application is connected.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/sdk/cast_device_manager.h"

namespace {

// Listens on a free loopback port; the first peer gets the lines, then the
// receiver ends the connection.
class FakeReceiver {
public:
    // Binding and listening finish before the thread starts, so the port is known and a client can
    // connect as soon as the constructor returns, even if accept has not run yet. If a socket call
    // fails, port_ stays 0 and no thread exists.
    explicit FakeReceiver(std::string lines) : lines_(std::move(lines))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0, which lets the system choose a free one; getsockname
        // then reads back the choice.
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // Only the sending side is shut down after the lines, so the client reads them all and
        // then sees the end of the stream. The socket itself stays open until the destructor,
        // because closing it with unread input could reset the connection and lose lines.
        thread_ = std::thread([this] {
            peer_ = ::accept(listener_, nullptr, nullptr);
            if (peer_ < 0) return;
            (void)!::send(peer_, lines_.data(), lines_.size(), MSG_NOSIGNAL);
            ::shutdown(peer_, SHUT_WR);
        });
    }
    // Shutting down the listener wakes an accept that no client ever answered, so the join can
    // end. peer_ is read only after the join, since the thread writes it.
    ~FakeReceiver()
    {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (peer_ >= 0) ::close(peer_);
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    std::string lines_;
    int listener_ = -1, peer_ = -1, port_ = 0;
    std::thread thread_;
};

constexpr const char* kNamespace = "urn:x-cast:orvandelyte";

struct Channel final : sdk::CastChannel {
    Channel() : CastChannel(kNamespace) {}
    void didReceiveMessage(const foundation::Value& message) override { messages.push_back(message); }
    std::vector<foundation::Value> messages;
};

// What the delegate and a channel heard of the lines until the receiver
// ended the connection; the manager joins the application once connected.
struct Heard {
    // The first entry is the volume read on connecting; later ones come from volumeDidChange.
    std::vector<float> volumes;
    std::vector<foundation::Value> messages;
};

Heard heardFrom(const std::string& lines)
{
    FakeReceiver receiver(lines);
    EXPECT_NE(receiver.port(), 0);
    auto device = std::make_shared<sdk::CastDevice>(
        sdk::CastDevice{"den-1", "Den", "Orvandelyte Receiver", "127.0.0.1", receiver.port(), {}});
    auto manager = std::make_shared<sdk::CastDeviceManager>(device, "orvandelyte.companion");
    auto channel = std::make_shared<Channel>();
    // The channel is added before connecting, so a message that came too early would show up in
    // its list.
    manager->addChannel(channel);
    auto delegate = std::make_shared<sdk::CastDeviceManagerDelegate>();
    Heard heard;
    bool ended = false;
    delegate->didConnect = [&] {
        heard.volumes.push_back(manager->deviceVolume());
        manager->joinApplication("5A1C0E7B", std::nullopt);
    };
    delegate->volumeDidChange = [&](float volume, bool) { heard.volumes.push_back(volume); };
    delegate->didDisconnect = [&](const std::optional<foundation::Error>&) { ended = true; };
    manager->setDelegate(delegate);
    manager->connect();
    // Once ended is set nothing more can arrive, as the receiver ends the stream only after its
    // last line.
    foundation::RunLoop::main().runUntil([&] { return ended; }, 10);
    heard.messages = channel->messages;
    return heard;
}

// Both 1e300 values lie far beyond the largest float, about 3.4e38, so they have to be clamped to
// 1 and 0; 0.25 passes unchanged.
TEST(CastReceiverLinesTest, ReportedVolumeBeyondFloatOrOutsideTheRangeIsClamped)
{
    EXPECT_EQ(heardFrom("{\"type\":\"connected\",\"volume\":1e300}\n"
                              "{\"type\":\"volume\",\"level\":-1e300}\n"
                              "{\"type\":\"volume\",\"level\":0.25}\n")
                  .volumes,
              (std::vector<float>{1, 0, 0.25f}));
}

// With "loud" the manager keeps its starting volume of 1. The array leaves 0.5 in place but the
// delegate is still told, hence three entries.
TEST(CastReceiverLinesTest, VolumeThatIsNoNumberKeepsTheLastOne)
{
    EXPECT_EQ(heardFrom("{\"type\":\"connected\",\"volume\":\"loud\"}\n"
                              "{\"type\":\"volume\",\"level\":0.5}\n"
                              "{\"type\":\"volume\",\"level\":[1]}\n")
                  .volumes,
              (std::vector<float>{1, 0.5f, 0.5f}));
}

// Message 1 comes before the connection, 2 before the application is connected, 3 under another
// namespace and 5 after the application has gone, which leaves 4.
TEST(CastReceiverLinesTest, ChannelHearsOnlyMessagesWhileTheApplicationIsConnected)
{
    const auto messages = heardFrom(
        "{\"type\":\"message\",\"namespace\":\"urn:x-cast:orvandelyte\",\"data\":1}\n"
        "{\"type\":\"connected\"}\n"
        "{\"type\":\"message\",\"namespace\":\"urn:x-cast:orvandelyte\",\"data\":2}\n"
        "{\"type\":\"applicationConnected\",\"appId\":\"5A1C0E7B\",\"sessionId\":\"s1\"}\n"
        "{\"type\":\"message\",\"namespace\":\"other\",\"data\":3}\n"
        "{\"type\":\"message\",\"namespace\":\"urn:x-cast:orvandelyte\",\"data\":4}\n"
        "{\"type\":\"applicationDisconnected\"}\n"
        "{\"type\":\"message\",\"namespace\":\"urn:x-cast:orvandelyte\",\"data\":5}\n")
                              .messages;
    EXPECT_EQ(messages, (std::vector<foundation::Value>{foundation::Value(4)}));
}

}  // namespace
