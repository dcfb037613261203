/*
 * Plays the part of a cast device: it listens on a TCP port, reads JSON lines from senders and
 * plays the media they ask for. A separate thread accepts connections and passes each one to the
 * main queue, where it gets its handlers. Messages then go through handle(), and media commands on
 * to handleMedia(), which drive the player and send the new status to every greeted sender. A
 * repeating poll watches the player for failures, stalls and drift. The receiver must be owned by
 * a shared_ptr before listen() is called, because the callbacks reach it through weak pointers.
 */
#include "tools/cast-receiver/cast_receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/foundation/clock.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/random.h"
#include "platform/sdk/cast_error.h"
#include "platform/sdk/cast_media_control_channel.h"

namespace cast_receiver {

using foundation::Value;
using sdk::CastIdleReason;
using sdk::CastPlayerState;

namespace {

// In seconds. It also sets how soon a stall, a failed item or a finished load is noticed.
constexpr double kPollInterval = 0.25;
// A reported position further than this from where the sender will reckon it
// to be is reported again.
constexpr double kPositionDrift = 0.75;

std::string newSessionID()
{
    // Two 32-bit numbers of eight hex digits each, plus the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", foundation::RandomSource::shared().next32(),
                  foundation::RandomSource::shared().next32());
    return text;
}

}  // namespace

// One connected sender. It stays ungreeted until it sends "connect"; before that it gets no
// broadcasts, and its messages other than "connect" and "control" are ignored.
struct CastReceiver::Sender {
    std::shared_ptr<sdk::CastLineConnection> connection;
    bool greeted = false;
};

CastReceiver::CastReceiver(ReceiverOptions options) : options_(std::move(options)) {}

CastReceiver::~CastReceiver()
{
    // The flag comes first so that the thread ends at its next check. The socket is closed only
    // after the join, because the thread still uses the descriptor, and a closed number could be
    // handed out again to something else.
    stopping_ = true;
    if (listenFd_ >= 0) shutdown(listenFd_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    if (listenFd_ >= 0) close(listenFd_);
    if (pollTimer_) pollTimer_->invalidate();
    if (dropTimer_) dropTimer_->invalidate();
}

// Returns false if the socket can't be opened or bound; neither the thread nor the timer has been
// started then, and the destructor closes a socket left open. On success the device's servicePort
// holds the port really in use.
bool CastReceiver::listen()
{
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options_.device.servicePort));
    // Accepts a numeric IPv4 address only; a host name makes listen() fail.
    if (inet_pton(AF_INET, options_.bindAddress.c_str(), &address.sin_addr) != 1) return false;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0)
        return false;
    // With port 0 the system picks a free port, so the real one is read back for whoever needs to
    // tell senders about it.
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    options_.device.servicePort = ntohs(address.sin_port);

    std::weak_ptr<CastReceiver> weak = weak_from_this();
    const int fd = listenFd_;
    acceptor_ = std::thread([this, weak, fd] {
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            // Waits at most 100 ms, so stopping_ is looked at again even when nobody connects. A
            // timeout or an error just starts another round.
            if (::poll(&p, 1, 100) <= 0) continue;
            const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // The receiver's state isn't touched on this thread. If the receiver has gone by the
            // time the queue runs, nobody else owns the new descriptor, so it is closed here.
            foundation::MainQueue::async([weak, client] {
                if (auto self = weak.lock())
                    self->accepted(client);
                else
                    close(client);
            });
        }
    });
    pollTimer_ = foundation::Timer::scheduled(kPollInterval, true, [weak](foundation::Timer&) {
        if (auto self = weak.lock()) self->poll();
    });
    return true;
}

// Registers a new connection. The sender owns the connection and the connection keeps the
// handlers, so the handlers hold the sender weakly; a strong pointer would form a cycle and
// neither would be freed. The entry in senders_ is what keeps the sender alive.
void CastReceiver::accepted(int fd)
{
    auto sender = std::make_shared<Sender>();
    std::weak_ptr<CastReceiver> weak = weak_from_this();
    std::weak_ptr<Sender> weakSender = sender;
    sdk::CastLineConnection::Handlers handlers;
    handlers.received = [weak, weakSender](const std::string& line) {
        auto self = weak.lock();
        auto s = weakSender.lock();
        if (!self || !s) return;
        auto parsed = foundation::parseJson(line);
        // A line that isn't a JSON dictionary is dropped without an answer, and the connection
        // stays open.
        if (parsed && parsed.value->isDictionary()) self->handle(s, *parsed.value);
    };
    handlers.closed = [weak, weakSender](bool) {
        auto self = weak.lock();
        auto s = weakSender.lock();
        if (!self || !s) return;
        std::erase(self->senders_, s);
    };
    sender->connection = sdk::CastLineConnection::adopt(fd, std::move(handlers));
    senders_.push_back(sender);
}

// Sends one message, after the configured delay if there is one. The text is written before the
// wait, so it tells the state at the time of the answer, not at the time of sending. A sender that
// has left meanwhile gets nothing.
void CastReceiver::answer(const std::shared_ptr<Sender>& sender, Value message)
{
    const std::string line = foundation::writeJson(message);
    if (options_.answerDelaySeconds <= 0) {
        sender->connection->send(line);
        return;
    }
    std::weak_ptr<Sender> weak = sender;
    foundation::MainQueue::after(options_.answerDelaySeconds, [weak, line] {
        if (auto s = weak.lock()) s->connection->send(line);
    });
}

void CastReceiver::broadcast(const Value& message)
{
    // Loops over a copy, because a connection that closes removes its sender from senders_, which
    // would upset a loop over the list itself.
    for (const auto& sender : std::vector(senders_))
        if (sender->greeted) answer(sender, message);
}

void CastReceiver::sendMedia(const std::shared_ptr<Sender>& sender, Value data)
{
    answer(sender, Value::dictionary({{"type", "message"}, {"namespace", sdk::CastMediaControlChannel::kNamespace},
                                      {"data", std::move(data)}}));
}

void CastReceiver::broadcastMedia(const Value& data)
{
    broadcast(Value::dictionary({{"type", "message"}, {"namespace", sdk::CastMediaControlChannel::kNamespace},
                                 {"data", data}}));
}

// Tells the one sender who asked how its request ended. Success is the absence of "error"; there
// is no separate success field.
void CastReceiver::result(const std::shared_ptr<Sender>& sender, std::int64_t requestID, std::optional<int> errorCode)
{
    foundation::Dictionary message{{"type", "RESULT"}, {"requestId", static_cast<long long>(requestID)}};
    if (errorCode) message["error"] = *errorCode;
    sendMedia(sender, Value(std::move(message)));
}

// Gives a null value when nothing runs, so the "connected" answer always has the key and a sender
// can tell an idle device from a busy one.
Value CastReceiver::runningApplication() const
{
    if (!applicationID_) return Value();
    return Value::dictionary({{"appId", *applicationID_}, {"sessionId", sessionID_}});
}

// Sorts a sender's message by type. Control messages work without a greeting, "connect" gives the
// greeting, and the rest need it. Messages without a type or with an unknown one are ignored
// silently. The sender reference belongs to the calling handler, not to senders_, so it stays
// valid when a branch erases the sender from the list.
void CastReceiver::handle(const std::shared_ptr<Sender>& sender, const Value& message)
{
    const auto* typeText = message["type"].getString();
    if (!typeText) return;
    const std::string& type = *typeText;
    if (type == "control") {
        // Answered at once and first: a drop also ends the controlling connection.
        sender->connection->send(foundation::writeJson(Value::dictionary({{"type", "controlDone"}})));
        handleControl(message);
        return;
    }
    if (type == "connect") {
        sender->greeted = true;
        answer(sender, Value::dictionary({{"type", "connected"},
                                          {"deviceID", options_.device.deviceID},
                                          {"runningApplication", runningApplication()},
                                          {"volume", volume_},
                                          {"muted", muted_}}));
        return;
    }
    if (!sender->greeted) return;
    // "launch" starts a new session, even for the application already running; "join" enters the
    // present one. Both end in the same answer, where "launched" tells them apart.
    if (type == "launch" || type == "join") {
        const auto* appID = message["appId"].getString();
        const auto& apps = options_.device.applications;
        if (!appID) return;
        if (type == "launch") {
            if (options_.refusesApplications || std::find(apps.begin(), apps.end(), *appID) == apps.end()) {
                answer(sender, Value::dictionary({{"type", "applicationConnectionFailed"},
                                                  {"code", sdk::kCastErrorApplicationNotFound}}));
                return;
            }
            // Must come before the new IDs are set: it clears both and tells the senders that the
            // old application is gone.
            if (applicationID_) stopApplication();
            applicationID_ = *appID;
            sessionID_ = newSessionID();
        } else {
            const auto* session = message["sessionId"].getString();
            // With no application running the empty optional differs from any ID, so the join
            // fails. The session ID is optional, but one from before a relaunch no longer matches.
            if (applicationID_ != *appID || (session && *session != sessionID_)) {
                answer(sender, Value::dictionary({{"type", "applicationConnectionFailed"},
                                                  {"code", sdk::kCastErrorApplicationNotRunning}}));
                return;
            }
        }
        answer(sender, Value::dictionary({{"type", "applicationConnected"},
                                          {"appId", *applicationID_},
                                          {"sessionId", sessionID_},
                                          {"launched", type == "launch"}}));
        // A negative value turns the drop off. Each launch or join restarts the countdown, so with
        // 5 seconds and a join at second 3 the drop comes at second 8.
        if (options_.dropAfterSeconds >= 0) {
            if (dropTimer_) dropTimer_->invalidate();
            std::weak_ptr<CastReceiver> weak = weak_from_this();
            dropTimer_ = foundation::Timer::scheduled(options_.dropAfterSeconds, false, [weak](foundation::Timer&) {
                if (auto self = weak.lock()) self->dropSenders(self->options_.dropCode);
            });
        }
    } else if (type == "stopApplication") {
        stopApplication();
    } else if (type == "disconnect") {
        // Only this sender leaves; the application and its media go on for the others.
        sender->connection->close();
        std::erase(senders_, sender);
    } else if (type == "setVolume" || type == "setMuted") {
        // Both fields are read for either type, and a missing one leaves its value alone. The
        // level is held to 0 to 1, so 1.4 becomes 1.
        if (auto level = message["level"].getDouble()) volume_ = std::clamp(*level, 0.0, 1.0);
        if (auto muted = message["muted"].getBool()) muted_ = *muted;
        // Muting changes only what the player is given; volume_ keeps the level, so unmuting
        // brings it back.
        if (player_) player_->setVolume(muted_ ? 0.0f : static_cast<float>(volume_));
        broadcast(Value::dictionary({{"type", "volume"}, {"level", volume_}, {"muted", muted_}}));
    } else if (type == "message" && message["namespace"].getString() &&
               *message["namespace"].getString() == sdk::CastMediaControlChannel::kNamespace && applicationID_) {
        handleMedia(sender, message["data"]);
    }
}

// Lets a controller stage events while the receiver runs. "drop" gives the senders a code before
// closing, "cut" closes without a word, and the last two change options that later launches and
// answers read.
void CastReceiver::handleControl(const Value& message)
{
    const auto* action = message["action"].getString();
    if (!action) return;
    if (*action == "drop") {
        dropSenders(static_cast<int>(message["code"].getInteger().value_or(sdk::kCastErrorUnexpectedDisconnect)));
    } else if (*action == "cut") {
        dropSenders(std::nullopt);
    } else if (*action == "stopApplication") {
        stopApplication();
    } else if (*action == "refuseApplications") {
        options_.refusesApplications = message["on"].getBool().value_or(true);
    } else if (*action == "answerDelay") {
        options_.answerDelaySeconds = message["seconds"].getDouble().value_or(0);
    }
}

// Closes every connection, the controller's included. The application and its media keep running,
// so a sender can connect again and join the same session. Without a code no "close" message is
// sent, which looks to the senders like a lost line.
void CastReceiver::dropSenders(std::optional<int> code)
{
    // A copy again, since closing a connection can remove its sender from the list.
    for (const auto& sender : std::vector(senders_)) {
        if (code && sender->greeted)
            sender->connection->send(foundation::writeJson(
                Value::dictionary({{"type", "close"}, {"code", *code}, {"message", "the receiver dropped the connection"}})));
        sender->connection->close();
    }
    senders_.clear();
}

// Ends the media first, so a load still waiting gets its result before the senders hear that the
// application has gone. Does nothing when none runs.
void CastReceiver::stopApplication()
{
    if (!applicationID_) return;
    stopMedia(CastIdleReason::Cancelled);
    applicationID_.reset();
    sessionID_.clear();
    broadcast(Value::dictionary({{"type", "applicationDisconnected"}}));
}

// Drops the player and remembers why, but sends no status; callers that want one broadcast it
// afterwards. media_ is kept, so an idle status still names what was played last. A load that
// hasn't been answered yet is told it was replaced.
void CastReceiver::stopMedia(CastIdleReason reason)
{
    if (player_) player_->pause();
    player_.reset();
    item_.reset();
    endToken_.reset();
    idleReason_ = reason;
    wantsPlay_ = false;
    if (auto s = loadSender_.lock()) result(s, loadRequestID_, sdk::kCastErrorReplaced);
    loadSender_.reset();
}

// Starts new media. Success isn't answered here: the sender and request ID are kept until poll()
// finds the item ready or failed, or until stopMedia() gives up on it.
void CastReceiver::load(const std::shared_ptr<Sender>& sender, std::int64_t requestID, const Value& message)
{
    auto media = sdk::CastMediaInformation::fromValue(message["media"]);
    // Checked before anything is stopped, so a bad request leaves the current media playing.
    if (!media) {
        result(sender, requestID, sdk::kCastErrorInvalidRequest);
        return;
    }
    // Answers an earlier load that is still waiting, so it has to run before loadSender_ is set to
    // the new one. The idle reason it sets is cleared again below.
    stopMedia(CastIdleReason::Interrupted);
    media_ = std::move(media);
    ++mediaSessionID_;
    idleReason_ = CastIdleReason::None;
    activeTrackIDs_.clear();
    if (const auto* tracks = message["activeTrackIds"].getArray())
        for (const auto& t : *tracks)
            if (auto id = t.getInteger()) activeTrackIDs_.push_back(*id);
    item_ = media::PlayerItem::withURL(media_->contentID);
    player_ = media::QueuePlayer::withItems({item_});
    player_->setVolume(muted_ ? 0.0f : static_cast<float>(volume_));
    const double start = message["currentTime"].getDouble().value_or(0);
    if (start > 0) player_->seekToTime(media::MediaTime::fromSeconds(start));
    wantsPlay_ = message["autoplay"].getBool().value_or(true);
    if (wantsPlay_) player_->play();
    loadSender_ = sender;
    loadRequestID_ = requestID;
    std::weak_ptr<CastReceiver> weak = weak_from_this();
    // Listens for the end of this item alone. stopMedia() lets go of the token, so media that has
    // been replaced no longer reports an end.
    endToken_ = foundation::NotificationCenter::defaultCenter().addObserver(
        media::kPlayerItemDidPlayToEndTimeNotification, item_.get(), [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) {
                self->stopMedia(CastIdleReason::Finished);
                self->broadcastStatus();
            }
        });
    // Minus one means there is no earlier position, so the first poll can't take a start for a
    // stall.
    lastPolledPosition_ = -1;
    stalled_ = false;
    broadcastStatus();
}

// Carries out a command for the media. LOAD and GET_STATUS work without a player; anything else is
// refused as invalid when there is none. A request without an ID is answered with 0. For commands
// that finish at once, the result goes to the asker before the new status goes to everyone.
void CastReceiver::handleMedia(const std::shared_ptr<Sender>& sender, const Value& message)
{
    const auto* typeText = message["type"].getString();
    const std::int64_t requestID = message["requestId"].getInteger().value_or(0);
    if (!typeText) return;
    const std::string& type = *typeText;
    if (type == "LOAD") {
        load(sender, requestID, message);
        return;
    }
    if (type == "GET_STATUS") {
        // Goes only to the asker and leaves reported_ alone, because the other senders still
        // reckon from the last broadcast.
        sendMedia(sender, Value::dictionary({{"type", "MEDIA_STATUS"}, {"status", currentStatus().toValue()}}));
        result(sender, requestID);
        return;
    }
    if (!player_) {
        result(sender, requestID, sdk::kCastErrorInvalidRequest);
        return;
    }
    if (type == "PLAY" || type == "PAUSE") {
        // Kept apart from the player's own rate, so that waiting for data can be told from a
        // pause.
        wantsPlay_ = type == "PLAY";
        player_->setRate(wantsPlay_ ? 1.0f : 0.0f);
        result(sender, requestID);
        broadcastStatus();
    } else if (type == "STOP") {
        stopMedia(CastIdleReason::Cancelled);
        result(sender, requestID);
        broadcastStatus();
    } else if (type == "SEEK") {
        const double position = std::max(0.0, message["currentTime"].getDouble().value_or(0));
        std::weak_ptr<CastReceiver> weak = weak_from_this();
        std::weak_ptr<Sender> weakSender = sender;
        // Zero tolerance on both sides asks for the exact position rather than a nearby one that
        // is quicker to reach. The result waits for the seek to end, and an unfinished seek is
        // answered as replaced.
        player_->seekToTime(media::MediaTime::fromSeconds(position), media::MediaTime::zero(), media::MediaTime::zero(),
                            [weak, weakSender, requestID](bool finished) {
                                auto self = weak.lock();
                                auto s = weakSender.lock();
                                if (!self) return;
                                if (s) self->result(s, requestID, finished ? std::nullopt : std::optional(sdk::kCastErrorReplaced));
                                // After a jump from 120 s back to 30 s the old position would make
                                // the next poll see a stall, so it is forgotten.
                                self->lastPolledPosition_ = -1;
                                self->stalled_ = false;
                                self->broadcastStatus();
                            });
    } else if (type == "EDIT_TRACKS_INFO" || type == "SET_VOLUME") {
        // Both types share this branch and each field is optional. No track list leaves the choice
        // as it is, while an empty list turns all tracks off.
        if (const auto* tracks = message["activeTrackIds"].getArray()) {
            activeTrackIDs_.clear();
            for (const auto& t : *tracks)
                if (auto id = t.getInteger()) activeTrackIDs_.push_back(*id);
        }
        if (auto level = message["level"].getDouble()) {
            volume_ = std::clamp(*level, 0.0, 1.0);
            player_->setVolume(muted_ ? 0.0f : static_cast<float>(volume_));
        }
        result(sender, requestID);
        broadcastStatus();
    } else {
        result(sender, requestID, sdk::kCastErrorInvalidRequest);
    }
}

// Builds the status from the present state without changing any. Without a player it is idle, and
// the idle reason tells why. An item that isn't ready yet counts as buffering even when paused;
// after that, a pause outranks a stall.
sdk::CastMediaStatus CastReceiver::currentStatus() const
{
    sdk::CastMediaStatus status;
    status.mediaSessionID = mediaSessionID_;
    status.mediaInformation = media_;
    status.activeTrackIDs = activeTrackIDs_;
    status.volume = volume_;
    status.isMuted = muted_;
    status.idleReason = idleReason_;
    if (!player_ || !item_) {
        status.playerState = CastPlayerState::Idle;
        return status;
    }
    status.streamPosition = player_->currentTime().seconds();
    // The rate asked for: the player's own reads 0 while it waits for data, which the state
    // tells as buffering once the position stops.
    status.playbackRate = wantsPlay_ ? 1.0 : 0.0;
    if (item_->status() == media::PlayerItemStatus::Unknown)
        status.playerState = CastPlayerState::Buffering;
    else if (!wantsPlay_)
        status.playerState = CastPlayerState::Paused;
    else
        status.playerState = stalled_ ? CastPlayerState::Buffering : CastPlayerState::Playing;
    return status;
}

void CastReceiver::broadcastStatus() { broadcastStatus(currentStatus()); }

// Sends the status and keeps it with the time of sending. poll() compares the player against this
// pair, so a status sent to all by another route would leave it judging drift from an old report.
void CastReceiver::broadcastStatus(sdk::CastMediaStatus status)
{
    reportedAt_ = foundation::sharedClock().now();
    broadcastMedia(Value::dictionary({{"type", "MEDIA_STATUS"}, {"status", status.toValue()}}));
    reported_ = std::move(status);
}

// Checks the player after each interval and speaks up only if something has changed: a failure, a
// stall or recovery, a load that became ready, or a position the senders would misjudge.
void CastReceiver::poll()
{
    if (!player_ || !item_) return;
    if (item_->status() == media::PlayerItemStatus::Failed) {
        foundation::log(foundation::LogLevel::Error,
                        "cast-receiver: " + (media_ ? media_->contentID : std::string("the media")) + " stopped: " +
                            (item_->error() ? item_->error()->description() : std::string("no error given")));
        // Answered before stopMedia(), which would otherwise report the failed load as replaced.
        if (auto s = loadSender_.lock()) result(s, loadRequestID_, sdk::kCastErrorInvalidRequest);
        loadSender_.reset();
        stopMedia(CastIdleReason::Error);
        broadcastStatus();
        return;
    }
    const double position = player_->currentTime().seconds();
    const bool wasStalled = stalled_;
    // Playback that should run but hasn't moved since the last poll has stalled: 12.5 s twice in a
    // row is a stall, 12.5 s and then 12.7 s is not. While paused this is always false.
    stalled_ = wantsPlay_ && lastPolledPosition_ >= 0 && position <= lastPolledPosition_;
    lastPolledPosition_ = position;
    if (stalled_ != wasStalled)
        foundation::log(std::string(stalled_ ? "cast-receiver: playback stopped moving at " : "cast-receiver: playback moves again at ") +
                        std::to_string(position) + " s (player rate " + std::to_string(player_->rate()) + ")");
    const auto status = currentStatus();
    if (item_->status() == media::PlayerItemStatus::ReadyToPlay)
        if (auto s = loadSender_.lock()) {
            // The first poll that finds the item ready confirms the load; clearing the sender
            // keeps later polls from confirming it again.
            result(s, loadRequestID_);
            loadSender_.reset();
        }
    // Where the senders believe playback is by now. If that gives 12.0 s and the player is at 11.1
    // s, the gap of 0.9 exceeds 0.75 and a new status goes out; at 11.5 s nothing is sent. A
    // changed player state is reported whatever the gap.
    const double reckoned = reported_.reckonedPosition(foundation::sharedClock().now() - reportedAt_);
    if (status.playerState != reported_.playerState || std::fabs(status.streamPosition - reckoned) > kPositionDrift)
        broadcastStatus(status);
}

}  // namespace cast_receiver
