/*
 * Tracks the link to one receiver and the application on it as two separate states, and turns
 * calls into JSON lines and incoming lines into state changes, delegate calls and channel calls.
 * connect() opens the line and sends "connect"; the "connected" reply completes it, then a launch
 * or join asks for the application, and "applicationConnected" opens the channels. A request's
 * return value says only whether the line was sent; the outcome arrives later in received(). Own
 * disconnect, receiver's "close" and lost line all meet in endConnection(). The manager must be
 * owned by a shared_ptr, as it hands out weak references to itself.
 */
#include "platform/sdk/cast_device_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/json.h"
#include "platform/foundation/main_queue.h"
#include "platform/sdk/cast_error.h"
#include "platform/sdk/cast_line_connection.h"

namespace sdk {

using foundation::Value;

namespace {

// A volume level the receiver reports, kept within 0...1 as setVolume sends
// it; the fallback when it is no number.
float volumeLevel(const Value& level, float fallback)
{
    const auto number = level.getDouble();
    // NaN has to be caught first because std::clamp would pass it through. Otherwise 1.7 becomes 1
    // and -0.2 becomes 0.
    if (!number || std::isnan(*number)) return fallback;
    return static_cast<float>(std::clamp(*number, 0.0, 1.0));
}

}  // namespace

// True only while the application is connected, not merely the receiver. A channel whose manager
// is gone, or that was removed from it, reports false.
bool CastChannel::isConnected() const
{
    auto manager = manager_.lock();
    return manager && manager->applicationConnectionState() == CastConnectionState::Connected;
}

// Wraps the payload in an envelope: {"x":1} on namespace "n" goes out as
// {"type":"message","namespace":"n","data":{"x":1}}. received() unwraps the same form for the
// opposite direction.
bool CastChannel::sendMessage(const Value& message)
{
    auto manager = manager_.lock();
    if (!manager || manager->applicationConnectionState() != CastConnectionState::Connected) return false;
    return manager->send(Value::dictionary({{"type", "message"}, {"namespace", namespace_}, {"data", message}}));
}

CastDeviceManager::CastDeviceManager(CastDeviceRef device, std::string clientPackageName)
    : device_(std::move(device)), clientPackageName_(std::move(clientPackageName))
{
}

CastDeviceManager::~CastDeviceManager()
{
    // Closing also drops events still queued for the handlers, so the delegate hears nothing from
    // a destroyed manager.
    if (connection_) connection_->close();
}

void CastDeviceManager::connect()
{
    // A call while Disconnecting is ignored too, so reconnecting has to wait until didDisconnect.
    if (connectionState_ != CastConnectionState::Disconnected || !device_) return;
    connectionState_ = CastConnectionState::Connecting;
    // The manager owns the connection and the connection owns these handlers; a strong reference
    // here would form a cycle and keep both alive.
    std::weak_ptr<CastDeviceManager> weak = weak_from_this();
    CastLineConnection::Handlers handlers;
    // An open socket is not yet a connected receiver: the state stays Connecting until the
    // "connected" reply.
    handlers.opened = [weak] {
        if (auto self = weak.lock())
            self->send(Value::dictionary({{"type", "connect"}, {"package", self->clientPackageName_}}));
    };
    handlers.received = [weak](const std::string& line) {
        if (auto self = weak.lock()) self->received(line);
    };
    handlers.closed = [weak](bool wasConnected) {
        if (auto self = weak.lock()) self->closed(wasConnected);
    };
    connection_ = CastLineConnection::open(device_->ipAddress, device_->servicePort, std::move(handlers));
}

void CastDeviceManager::disconnect()
{
    if (connectionState_ == CastConnectionState::Disconnected) return;
    if (connection_) {
        // This must precede close(), after which the connection refuses to send.
        send(Value::dictionary({{"type", "disconnect"}}));
        connection_->close();
    }
    connectionState_ = CastConnectionState::Disconnecting;
    // close() suppresses the closed handler, so the end is queued here instead. The delegate
    // therefore hears it after disconnect() has returned.
    std::weak_ptr<CastDeviceManager> weak = weak_from_this();
    foundation::MainQueue::async([weak] {
        // A second disconnect() queues a second block; by then the state is no longer
        // Disconnecting and the block does nothing.
        if (auto self = weak.lock(); self && self->connectionState_ == CastConnectionState::Disconnecting)
            self->endConnection(std::nullopt);
    });
}

bool CastDeviceManager::launchApplication(const std::string& applicationID)
{
    if (connectionState_ != CastConnectionState::Connected) return false;
    // Set before sending because received() accepts the success or failure reply only in the
    // Connecting state.
    applicationConnectionState_ = CastConnectionState::Connecting;
    return send(Value::dictionary({{"type", "launch"}, {"appId", applicationID}}));
}

bool CastDeviceManager::joinApplication(const std::string& applicationID, const std::optional<std::string>& sessionID)
{
    if (connectionState_ != CastConnectionState::Connected) return false;
    applicationConnectionState_ = CastConnectionState::Connecting;
    // The session goes out as a null value when the caller names none.
    return send(Value::dictionary({{"type", "join"}, {"appId", applicationID}, {"sessionId", sessionID ? Value(*sessionID) : Value()}}));
}

bool CastDeviceManager::stopApplication()
{
    // The state does not change here; it falls back when the receiver reports
    // "applicationDisconnected".
    if (applicationConnectionState_ != CastConnectionState::Connected) return false;
    return send(Value::dictionary({{"type", "stopApplication"}}));
}

bool CastDeviceManager::setVolume(float volume)
{
    // Sends 1.5 as 1. deviceVolume() keeps its old value until the receiver answers with a
    // "volume" message.
    return send(Value::dictionary({{"type", "setVolume"}, {"level", std::clamp(volume, 0.0f, 1.0f)}}));
}

bool CastDeviceManager::setMuted(bool muted) { return send(Value::dictionary({{"type", "setMuted"}, {"muted", muted}})); }

void CastDeviceManager::addChannel(const std::shared_ptr<CastChannel>& channel)
{
    // Refusing duplicates ensures that a channel hears each event once.
    if (!channel || std::find(channels_.begin(), channels_.end(), channel) != channels_.end()) return;
    channel->manager_ = weak_from_this();
    channels_.push_back(channel);
    // A channel added late has missed the round of didConnect calls in received(), so it gets its
    // call here.
    if (applicationConnectionState_ == CastConnectionState::Connected) channel->didConnect();
}

void CastDeviceManager::removeChannel(const std::shared_ptr<CastChannel>& channel)
{
    auto it = std::find(channels_.begin(), channels_.end(), channel);
    if (it == channels_.end()) return;
    (*it)->manager_.reset();
    // The channel gets no didDisconnect; with its manager link cut, its sendMessage() returns
    // false from now on.
    channels_.erase(it);
}

bool CastDeviceManager::send(const Value& message)
{
    return connection_ && connection_->send(foundation::writeJson(message));
}

void CastDeviceManager::received(const std::string& line)
{
    auto parsed = foundation::parseJson(line);
    if (!parsed || !parsed.value->isDictionary()) {
        castLog(__func__, "ignoring a line that is not a JSON object");
        return;
    }
    const Value& message = *parsed.value;
    const auto* typeText = message["type"].getString();
    if (!typeText) return;
    const std::string& type = *typeText;
    // A callback below may release the last outside reference to this manager, which must survive
    // until the method returns.
    auto keepAlive = shared_from_this();
    auto d = delegate();
    if (type == "connected") {
        if (connectionState_ != CastConnectionState::Connecting) return;
        connectionState_ = CastConnectionState::Connected;
        volume_ = volumeLevel(message["volume"], 1);
        muted_ = message["muted"].getBool().value_or(false);
        const Value& running = message["runningApplication"];
        // This only records what is running. The application state stays as it is, so channels
        // cannot send until a launch or join succeeds.
        if (running["appId"].isString())
            applicationMetadata_ = CastApplicationMetadata{running["appId"].asString(),
                                                           running["sessionId"].isString() ? running["sessionId"].asString() : ""};
        else
            applicationMetadata_.reset();
        if (d && d->didConnect) d->didConnect();
    } else if (type == "applicationConnected") {
        // Replies that nobody is waiting for, or that lack either identifier, are ignored.
        if (applicationConnectionState_ != CastConnectionState::Connecting || !message["appId"].isString() ||
            !message["sessionId"].isString())
            return;
        applicationConnectionState_ = CastConnectionState::Connected;
        applicationMetadata_ = CastApplicationMetadata{message["appId"].asString(), message["sessionId"].asString()};
        if (d && d->didConnectToCastApplication)
            d->didConnectToCastApplication(*applicationMetadata_, applicationMetadata_->sessionID,
                                           message["launched"].getBool().value_or(false));
        // Iterates over a copy, since a channel may add or remove channels from didConnect. One
        // added meanwhile is not in the copy and is told by addChannel() alone.
        for (const auto& channel : std::vector(channels_)) channel->didConnect();
    } else if (type == "applicationConnectionFailed") {
        if (applicationConnectionState_ != CastConnectionState::Connecting) return;
        applicationConnectionState_ = CastConnectionState::Disconnected;
        const int code = static_cast<int>(message["code"].getInteger().value_or(kCastErrorApplicationNotFound));
        if (d && d->didFailToConnectToApplication)
            d->didFailToConnectToApplication(castError(code, "the receiver could not start the application"));
    } else if (type == "applicationDisconnected") {
        if (applicationConnectionState_ != CastConnectionState::Connected) return;
        // Channels hear of the end before the delegate does.
        applicationEnded();
        std::optional<foundation::Error> error;
        // A missing or zero code means an ordinary stop, reported without an error.
        if (auto code = message["code"].getInteger(); code && *code != 0)
            error = castError(static_cast<int>(*code), "the receiver application stopped");
        if (d && d->didDisconnectFromApplication) d->didDisconnectFromApplication(error);
    } else if (type == "volume") {
        // A missing level or mute flag keeps the current value, so a partial report changes only
        // what it names.
        volume_ = volumeLevel(message["level"], volume_);
        muted_ = message["muted"].getBool().value_or(muted_);
        if (d && d->volumeDidChange) d->volumeDidChange(volume_, muted_);
    } else if (type == "message") {
        const auto* ns = message["namespace"].getString();
        if (!ns || applicationConnectionState_ != CastConnectionState::Connected) return;
        // Channels may share a namespace; each match receives the data.
        for (const auto& channel : std::vector(channels_))
            if (channel->protocolNamespace() == *ns) channel->didReceiveMessage(message["data"]);
    } else if (type == "close") {
        const int code = static_cast<int>(message["code"].getInteger().value_or(kCastErrorUnexpectedDisconnect));
        // Closing first keeps the reader from reporting the end of the stream as a second
        // disconnect.
        if (connection_) connection_->close();
        endConnection(castError(code, message["message"].isString() ? message["message"].asString()
                                                                   : std::string("the receiver closed the connection")));
    }
}

void CastDeviceManager::closed(bool wasConnected)
{
    auto keepAlive = shared_from_this();
    if (!wasConnected) {
        connectionState_ = CastConnectionState::Disconnected;
        // This runs inside one of the connection's own handlers. The queued call still holds a
        // reference, so the object is destroyed only after the handler returns. Clearing state
        // first also lets the delegate call connect() again from didFailToConnect.
        connection_.reset();
        if (auto d = delegate(); d && d->didFailToConnect)
            d->didFailToConnect(castError(kCastErrorNetwork, "cannot connect to the receiver"));
        return;
    }
    // The socket opened but "connected" never came, so this counts as a failed attempt and not as
    // a lost connection.
    if (connectionState_ == CastConnectionState::Connecting) {
        connectionState_ = CastConnectionState::Disconnected;
        connection_.reset();
        if (auto d = delegate(); d && d->didFailToConnect)
            d->didFailToConnect(castError(kCastErrorNetwork, "the receiver ended the connection"));
        return;
    }
    endConnection(castError(kCastErrorUnexpectedDisconnect, "the connection to the receiver was lost"));
}

void CastDeviceManager::applicationEnded()
{
    applicationConnectionState_ = CastConnectionState::Disconnected;
    for (const auto& channel : std::vector(channels_)) channel->didDisconnect();
}

void CastDeviceManager::endConnection(const std::optional<foundation::Error>& error)
{
    // Makes a repeated end harmless: didDisconnect is reported once per connection.
    if (connectionState_ == CastConnectionState::Disconnected) return;
    auto keepAlive = shared_from_this();
    if (applicationConnectionState_ != CastConnectionState::Disconnected) applicationEnded();
    // All state is reset before the delegate is called, so it can start a new connect() from
    // didDisconnect.
    connectionState_ = CastConnectionState::Disconnected;
    applicationMetadata_.reset();
    connection_.reset();
    if (auto d = delegate(); d && d->didDisconnect) d->didDisconnect(error);
}

}  // namespace sdk
