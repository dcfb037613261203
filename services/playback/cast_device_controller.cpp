/*
 * Turns the Cast SDK's scan, connection and media callbacks into status, notifications and
 * delegate calls. Setting the application ID starts a scan; a picked or remembered receiver then
 * gets a device manager, whose callbacks lead first to launching or joining the application and
 * then to a media channel and a repeating timer. Loading and seeking need that channel, and the
 * end of a connection is cleaned up in didDisconnect. The last receiver and session IDs live in
 * the user defaults, so a later scan can find the same receiver again. The controller must be
 * owned by a shared_ptr before it scans or connects, because the SDK callbacks hold weak
 * references taken from shared_from_this().
 */
#include "services/playback/cast_device_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/bundle.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/object_class.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "platform/sdk/cast_error.h"

namespace ovl {

namespace {

std::shared_ptr<OVLCastDeviceController>& sharedSlot()
{
    static std::shared_ptr<OVLCastDeviceController> shared;
    return shared;
}

// While this is empty, startScanning falls back to the SDK's own discovery directory. A new value
// takes effect only at the next startScanning, since a scanner gets its directory when it is
// constructed.
std::optional<std::filesystem::path>& discoveryDirectoryOverride()
{
    static std::optional<std::filesystem::path> directory;
    return directory;
}

std::string describe(const std::optional<foundation::Error>& error)
{
    return error ? error->domain() + " " + std::to_string(error->code()) : std::string("(null)");
}

}  // namespace

// The class description is built on the first call and shared afterwards. Both properties are
// readonly here; the controller changes them through setStatus and the willChange/didChange pairs.
const foundation::ClassInfo& OVLCastDeviceController::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<OVLCastDeviceController>("OVLCastDeviceController", Object::staticClassInfo())
            .readonly("status", [](const OVLCastDeviceController& c) { return static_cast<std::int64_t>(c.status_); })
            .readonly("devices",
                      [](const OVLCastDeviceController& c) {
                          // Each read builds a new array in the order of devices_, so a caller
                          // holds a snapshot that later scans don't alter.
                          foundation::Array list;
                          for (const auto& d : c.devices_) list.push_back(d->toValue());
                          return foundation::Value(std::move(list));
                      })
            .build();
    return info;
}

// The application ID is set after make_shared and not in the constructor, because setting it
// starts the scan and startScanning calls shared_from_this(), which needs an owning shared_ptr to
// exist already.
std::shared_ptr<OVLCastDeviceController> OVLCastDeviceController::sharedInstance()
{
    auto& shared = sharedSlot();
    if (!shared) {
        shared = std::make_shared<OVLCastDeviceController>();
        shared->setApplicationID(kDefaultApplicationID);
    }
    return shared;
}

// Releases only the slot's reference: a screen that still holds the old controller keeps it alive,
// with its scan and connection, until it lets go.
void OVLCastDeviceController::resetSharedInstance() { sharedSlot().reset(); }

void OVLCastDeviceController::setDiscoveryDirectoryForTesting(std::optional<std::filesystem::path> directory)
{
    discoveryDirectoryOverride() = std::move(directory);
}

OVLCastDeviceController::OVLCastDeviceController() = default;

// Callbacks that the calls below set off find their weak reference expired and do nothing, so no
// half-destroyed controller is reached. The timer is held weakly and has to be invalidated
// explicitly.
OVLCastDeviceController::~OVLCastDeviceController()
{
    if (auto timer = updateStreamTimer_.lock()) timer->invalidate();
    if (deviceScanner_) deviceScanner_->stopScan();
    if (deviceManager_) deviceManager_->disconnect();
}

// Gives 0 when there is no channel or the channel has no media status yet; otherwise the SDK's
// enum value as a number.
int OVLCastDeviceController::playerState() const
{
    const auto& status = mediaControlChannel_ ? mediaControlChannel_->mediaStatus() : std::nullopt;
    return status ? static_cast<int>(status->playerState) : 0;
}

double OVLCastDeviceController::streamDuration() const
{
    return mediaInformation_ ? mediaInformation_->streamDuration : 0;
}

// Overwrites lastPosition_ on each call, with 0 while no channel exists. That stored value is what
// streamPositionForPreviouslyCastMedia later returns.
double OVLCastDeviceController::streamPosition()
{
    lastPosition_ = mediaControlChannel_ ? mediaControlChannel_->approximateStreamPosition() : 0;
    return lastPosition_;
}

// Changes to status_ go through here so that setProperty handles them under the observable key; a
// direct assignment would bypass it.
void OVLCastDeviceController::setStatus(unsigned status)
{
    setProperty("status", status_, status);
}

// The same ID is ignored only while a scanner exists, so setting it again after an empty ID can
// start a scan. A different ID replaces the scanner, and an empty one ends scanning. An existing
// receiver connection is left alone.
void OVLCastDeviceController::setApplicationID(const std::string& applicationID)
{
    if (applicationID == applicationID_ && deviceScanner_) return;
    if (deviceScanner_) deviceScanner_->stopScan();
    deviceScanner_.reset();
    applicationID_ = applicationID;
    if (!applicationID_.empty()) startScanning();
}

// The listener is created once and reused by later scanners. It captures a weak reference because
// the controller owns the listener, and a strong one would form a cycle that keeps both alive.
void OVLCastDeviceController::startScanning()
{
    if (!scannerListener_) {
        std::weak_ptr<OVLCastDeviceController> weak = std::static_pointer_cast<OVLCastDeviceController>(shared_from_this());
        scannerListener_ = std::make_shared<sdk::CastDeviceScannerListener>();
        scannerListener_->deviceDidComeOnline = [weak](const sdk::CastDeviceRef& d) {
            if (auto self = weak.lock()) self->deviceDidComeOnline(d);
        };
        scannerListener_->deviceDidGoOffline = [weak](const sdk::CastDeviceRef& d) {
            if (auto self = weak.lock()) self->deviceDidGoOffline(d);
        };
        scannerListener_->deviceDidChange = [weak](const sdk::CastDeviceRef& d) {
            if (auto self = weak.lock()) self->deviceDidChange(d);
        };
    }
    deviceScanner_ = std::make_shared<sdk::CastDeviceScanner>(
        applicationID_, discoveryDirectoryOverride().value_or(sdk::castDiscoveryDirectory()));
    foundation::log("Starting Scan");
    // The listener is attached before startScan so that receivers reported right at the start are
    // not missed.
    deviceScanner_->setListener(scannerListener_);
    deviceScanner_->setPassiveScan(true);
    deviceScanner_->startScan();
}

// Rebuilds the list from the scanner instead of patching it, so additions, removals and renames
// take the same path. Callers must wrap it in willChangeValueForKey and didChangeValueForKey for
// "devices".
void OVLCastDeviceController::refreshDevices()
{
    devices_ = deviceScanner_ ? deviceScanner_->devices() : std::vector<sdk::CastDeviceRef>{};
    // Numeric, case-insensitive order puts "tv 2" before "TV 10". Receivers whose names compare
    // equal keep the scanner's order.
    std::stable_sort(devices_.begin(), devices_.end(), [](const sdk::CastDeviceRef& a, const sdk::CastDeviceRef& b) {
        return foundation::compareStrings(a->friendlyName, b->friendlyName,
                                          foundation::kCaseInsensitive | foundation::kNumeric) < 0;
    });
}

// Besides updating the list, this is where automatic reconnection happens: the receiver must match
// the remembered ID, and status_ must be below 2 so that a connection in progress or in use is not
// replaced.
void OVLCastDeviceController::deviceDidComeOnline(const sdk::CastDeviceRef& device)
{
    foundation::log("device found - " + device->friendlyName);
    willChangeValueForKey("devices");
    const auto remembered = foundation::UserDefaults::standard().stringForKey(kLastCastDeviceIDKey);
    if (remembered && *remembered == device->deviceID && status_ < 2) {
        // With a limit of 3, counts 0, 1 and 2 each allow a connection and raise the count; at 3
        // the receiver is listed but not connected to. The flag is set before connectToDevice,
        // which would otherwise take this for the viewer's choice and reset the count.
        if (reconnectAttempts_ < kMaximumReconnectAttempts) {
            ++reconnectAttempts_;
            isReconnecting_ = true;
            connectToDevice(device);
        } else {
            foundation::log("Not reconnecting to " + device->friendlyName + ": it was tried " +
                            std::to_string(reconnectAttempts_) + " times in this run");
        }
    }
    refreshDevices();
    if (auto d = delegate(); d && d->didDiscoverDeviceOnNetwork) d->didDiscoverDeviceOnNetwork(*this);
    foundation::NotificationCenter::defaultCenter().post(kCastScanStatusUpdated, shared_from_this());
    didChangeValueForKey("devices");
    updateCastStatus();
}

void OVLCastDeviceController::deviceDidGoOffline(const sdk::CastDeviceRef& device)
{
    foundation::log("device went offline - " + device->friendlyName);
    willChangeValueForKey("devices");
    refreshDevices();
    foundation::NotificationCenter::defaultCenter().post(kCastScanStatusUpdated, shared_from_this());
    didChangeValueForKey("devices");
    updateCastStatus();
}

// A change to a receiver can alter its name and so its place in the list, but not how many there
// are, so status is not recomputed here.
void OVLCastDeviceController::deviceDidChange(const sdk::CastDeviceRef&)
{
    willChangeValueForKey("devices");
    refreshDevices();
    foundation::NotificationCenter::defaultCenter().post(kCastScanStatusUpdated, shared_from_this());
    didChangeValueForKey("devices");
}

void OVLCastDeviceController::connectToDevice(const sdk::CastDeviceRef& device)
{
    if (!device) return;
    foundation::logf("Connecting to device address: %s:%d", device->ipAddress.c_str(), device->servicePort);
    if (device->ipAddress == "0.0.0.0") return;
    // A receiver the viewer picks starts a new count of automatic reconnections.
    if (!isReconnecting_) reconnectAttempts_ = 0;
    if (!managerDelegate_) {
        std::weak_ptr<OVLCastDeviceController> weak = std::static_pointer_cast<OVLCastDeviceController>(shared_from_this());
        managerDelegate_ = std::make_shared<sdk::CastDeviceManagerDelegate>();
        managerDelegate_->didConnect = [weak] {
            if (auto self = weak.lock()) self->deviceManagerDidConnect();
        };
        managerDelegate_->didConnectToCastApplication = [weak](const sdk::CastApplicationMetadata&, const std::string& sessionID, bool) {
            if (auto self = weak.lock()) self->didConnectToCastApplication(sessionID);
        };
        managerDelegate_->didDisconnectFromApplication = [weak](const std::optional<foundation::Error>& error) {
            if (auto self = weak.lock()) self->didDisconnectFromApplication(error);
        };
        managerDelegate_->didDisconnect = [weak](const std::optional<foundation::Error>& error) {
            if (auto self = weak.lock()) self->didDisconnect(error);
        };
        // A failed device connection also forgets the remembered receiver, so its next appearance
        // in a scan does not trigger another automatic attempt. A failure to reach only the
        // application, handled below, keeps it remembered.
        managerDelegate_->didFailToConnect = [weak](const foundation::Error&) {
            if (auto self = weak.lock()) {
                self->isReconnecting_ = false;
                self->clearPreviousSession();
                self->updateCastStatus();
            }
        };
        managerDelegate_->didFailToConnectToApplication = [weak](const foundation::Error& error) {
            if (auto self = weak.lock()) {
                foundation::log("Failed to connect to the application: " + describe(error));
                self->isReconnecting_ = false;
                self->updateCastStatus();
            }
        };
        managerDelegate_->volumeDidChange = [weak](float, bool) {
            if (auto self = weak.lock())
                foundation::NotificationCenter::defaultCenter().post(kCastVolumeChanged, self);
        };
    }
    // The old manager loses its delegate before it is disconnected; otherwise its didDisconnect
    // could arrive here and reset state that now belongs to the new connection.
    if (deviceManager_) deviceManager_->setDelegate({});
    if (deviceManager_) deviceManager_->disconnect();
    deviceManager_ = std::make_shared<sdk::CastDeviceManager>(device, foundation::mainBundleInfo().identifier());
    deviceManager_->setDelegate(managerDelegate_);
    deviceManager_->connect();
    // Set directly because updateCastStatus judges by the application's connection state, while at
    // this point only the device connection has been requested.
    setStatus(2);
}

// Joins the running session only when reconnecting and only if the receiver already runs this
// application; the stored session ID may be absent. In other cases, including a receiver the
// viewer picked, the application is launched.
void OVLCastDeviceController::deviceManagerDidConnect()
{
    const auto& running = deviceManager_->applicationMetadata();
    if (running && running->applicationID == applicationID_ && isReconnecting_)
        deviceManager_->joinApplication(applicationID_, foundation::UserDefaults::standard().stringForKey(kLastSessionIDKey));
    else
        deviceManager_->launchApplication(applicationID_);
    updateCastStatus();
}

// Completes the connection: a new media channel replaces the old one, observers are told, the
// timer is restarted and the IDs needed for a later reconnection are saved.
void OVLCastDeviceController::didConnectToCastApplication(const std::string& sessionID)
{
    std::weak_ptr<OVLCastDeviceController> weak = std::static_pointer_cast<OVLCastDeviceController>(shared_from_this());
    if (!channelDelegate_) {
        channelDelegate_ = std::make_shared<sdk::CastMediaControlChannelDelegate>();
        channelDelegate_->didUpdateStatus = [weak](sdk::CastMediaControlChannel& channel) {
            if (auto self = weak.lock()) self->mediaStatusDidUpdate(channel);
        };
        channelDelegate_->didUpdateMetadata = [weak](sdk::CastMediaControlChannel&) {
            if (auto self = weak.lock()) {
                foundation::log("Media control channel metadata changed");
                foundation::NotificationCenter::defaultCenter().post(kCastMediaStatusChange, self);
            }
        };
        // Completions arrive here for other requests too, such as loads; seekRequestEnded picks
        // out the pending seek by its ID.
        channelDelegate_->requestDidComplete = [weak](sdk::CastMediaControlChannel&, std::int32_t id) {
            foundation::logf("-[OVLCastDeviceController mediaControlChannel:requestDidCompleteWithID:] requestID %d", id);
            if (auto self = weak.lock()) self->seekRequestEnded(id, true, std::nullopt);
        };
        channelDelegate_->didReplaceRequest = [weak](sdk::CastMediaControlChannel&, std::int32_t id) {
            foundation::logf("-[OVLCastDeviceController mediaControlChannel:didReplaceRequestWithID:] requestID %d", id);
            if (auto self = weak.lock()) self->seekRequestEnded(id, false, std::nullopt);
        };
        channelDelegate_->didCancelRequest = [weak](sdk::CastMediaControlChannel&, std::int32_t id) {
            foundation::logf("-[OVLCastDeviceController mediaControlChannel:didCancelRequestWithID:] requestID %d", id);
            if (auto self = weak.lock()) self->seekRequestEnded(id, false, std::nullopt);
        };
        channelDelegate_->requestDidFail = [weak](sdk::CastMediaControlChannel&, std::int32_t id, const foundation::Error& error) {
            foundation::logf("Media Control Channel Error for request %d, error: %s", id, describe(error).c_str());
            if (auto self = weak.lock()) self->seekRequestEnded(id, false, error);
        };
    }
    // The previous channel is removed first, so the manager does not keep serving a channel the
    // controller no longer uses.
    if (mediaControlChannel_ && deviceManager_) deviceManager_->removeChannel(mediaControlChannel_);
    mediaControlChannel_ = std::make_shared<sdk::CastMediaControlChannel>();
    mediaControlChannel_->setDelegate(channelDelegate_);
    deviceManager_->addChannel(mediaControlChannel_);
    // Asks for the receiver's present media state, so that joining a session already playing fills
    // mediaInformation_ through mediaStatusDidUpdate.
    mediaControlChannel_->requestStatus();
    updateCastStatus();
    foundation::NotificationCenter::defaultCenter().post(kCastApplicationConnected, shared_from_this());
    if (auto d = delegate(); d && d->didConnectToDevice) d->didConnectToDevice(*this, deviceManager_->device());
    // Any earlier timer is stopped first; two running timers would report the position twice per
    // interval.
    if (auto timer = updateStreamTimer_.lock()) timer->invalidate();
    updateStreamTimer_ = foundation::Timer::scheduled(kStreamTimerInterval, true, [weak](foundation::Timer&) {
        if (auto self = weak.lock()) self->streamTimerUpdate();
    });
    // Ends the attempt but keeps reconnectAttempts_: only didDisconnect can tell whether this
    // connection lasted long enough to clear the count.
    isReconnecting_ = false;
    connectedSince_ = foundation::sharedClock().now();
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setString(kLastSessionIDKey, sessionID);
    defaults.setString(kLastCastDeviceIDKey, deviceManager_->device()->deviceID);
    defaults.synchronize();
}

// Derives status from the application's connection, not the device's. Without one, it depends on
// the scanner's own list: two receivers found give 1, none or no scanner gives 0.
void OVLCastDeviceController::updateCastStatus()
{
    const auto appState = deviceManager_ ? deviceManager_->applicationConnectionState() : sdk::CastConnectionState::Disconnected;
    if (appState == sdk::CastConnectionState::Connected)
        setStatus(3);
    else if (appState == sdk::CastConnectionState::Connecting)
        setStatus(2);
    else
        setStatus(deviceScanner_ && !deviceScanner_->devices().empty() ? 1 : 0);
}

// Makes no connection itself. It drops the leftover manager and restarts the scan, and
// deviceDidComeOnline connects if the remembered receiver is reported. With status 2 or 3 it does
// nothing.
void OVLCastDeviceController::reconnectToLastDeviceIfAvailable()
{
    if (status_ > 1 || !deviceScanner_) return;
    deviceScanner_->stopScan();
    if (deviceManager_) {
        deviceManager_->setDelegate({});
        deviceManager_->disconnect();
        deviceManager_.reset();
    }
    deviceScanner_->startScan();
}

// True means the load request was handed to the channel, not that the media is playing. False
// means nothing was sent and no state changed.
bool OVLCastDeviceController::loadMedia(const sdk::CastMediaInformation& media, double startTime, bool autoPlay)
{
    if (!deviceManager_ || deviceManager_->connectionState() != sdk::CastConnectionState::Connected || !mediaControlChannel_)
        return false;
    // Stays set until streamTimerUpdate first sees a position above 0, which marks the time when
    // the receiver has not yet begun to report progress.
    performingInitialCastSeek_ = true;
    mediaInformation_ = media;
    mediaControlChannel_->loadMedia(media, autoPlay, startTime);
    return true;
}

// At most one seek is pending: a new one cancels the previous. The completion is kept until the
// request ends, and is dropped uncalled if the seek cannot be sent.
void OVLCastDeviceController::seekToTimeInterval(double timeInterval,
                                                 std::function<void(bool, const std::optional<foundation::Error>&)> completion)
{
    foundation::logf("-[OVLCastDeviceController seekToTimeInterval:completionHandler:] timeInterval: %g", timeInterval);
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(timeInterval > 0) || !deviceManager_ ||
        deviceManager_->applicationConnectionState() != sdk::CastConnectionState::Connected || !mediaControlChannel_)
        return;
    cancelExistingSeek();
    seekCompletionHandler_ = std::move(completion);
    seekRequestID_ = mediaControlChannel_->seekToTimeInterval(timeInterval);
    if (seekRequestID_ == sdk::CastMediaControlChannel::kInvalidRequestID) {
        seekRequestID_ = kNoSeekRequest;
        seekCompletionHandler_ = nullptr;
    }
}

// The handler is cleared before the channel is told, so a cancellation callback arriving during
// that call finds no completion to run. A seek replaced by a newer one therefore ends silently.
void OVLCastDeviceController::cancelExistingSeek()
{
    if (!isSeeking()) return;
    seekCompletionHandler_ = nullptr;
    if (mediaControlChannel_) mediaControlChannel_->cancelRequestWithID(seekRequestID_);
    seekRequestID_ = kNoSeekRequest;
}

// Handles the end of the pending seek and ignores other request IDs. The isSeeking() test covers
// an ID equal to kNoSeekRequest, which would match while no seek is pending.
void OVLCastDeviceController::seekRequestEnded(std::int32_t requestID, bool success, const std::optional<foundation::Error>& error)
{
    if (requestID != seekRequestID_ || !isSeeking()) return;
    seekRequestID_ = kNoSeekRequest;
    // The handler is moved out and the seek state cleared before the call, so the completion may
    // start another seek without having its new ID or handler wiped afterwards.
    auto completion = std::move(seekCompletionHandler_);
    seekCompletionHandler_ = nullptr;
    if (completion) completion(success, error);
}

// Takes a fraction, not a number up to 100: 0.25 of a 600-second stream seeks to 150, and 1.7 is
// clamped to the end. With no media the duration is 0, and the resulting seek to 0 is ignored.
void OVLCastDeviceController::setPlaybackPercent(float percent)
{
    seekToTimeInterval(std::clamp(percent, 0.0f, 1.0f) * streamDuration(), nullptr);
}

// Lets local playback resume where casting stopped. If "a" was cast last and read at 120 seconds,
// "a" gives 120 and a different ID gives 0.
double OVLCastDeviceController::streamPositionForPreviouslyCastMedia(const std::string& contentID) const
{
    return contentID == lastContentID_ ? lastPosition_ : 0;
}

// Removes only the receiver ID, which is enough to stop automatic reconnection since
// deviceDidComeOnline compares against it. The stored session ID remains.
void OVLCastDeviceController::clearPreviousSession()
{
    auto& defaults = foundation::UserDefaults::standard();
    defaults.removeObjectForKey(kLastCastDeviceIDKey);
    defaults.synchronize();
}

void OVLCastDeviceController::enableLogging()
{
    sdk::setCastLoggerDelegate([](const char* function, const std::string& message) {
        foundation::logf("%s  %s", function, message.c_str());
    });
}

// Only asks the manager to close; the status, media and timer are reset in didDisconnect, and the
// manager object is kept.
void OVLCastDeviceController::disconnectFromDevice()
{
    if (deviceManager_) deviceManager_->disconnect();
}

void OVLCastDeviceController::streamTimerUpdate()
{
    // During a seek the position may still be the old one, so it is neither stored nor shown;
    // updates resume once the seek has ended.
    if (isSeeking()) return;
    const double position = streamPosition();
    const double duration = streamDuration();
    if (position > 0) performingInitialCastSeek_ = false;
    if (auto d = delegate(); d && d->didUpdatePlayerState)
        d->didUpdatePlayerState(*this, playerState(), position, duration, position / duration);
}

// Copies the channel's state first, so that observers of the notification and the delegate read
// the new media information.
void OVLCastDeviceController::mediaStatusDidUpdate(sdk::CastMediaControlChannel& channel)
{
    const auto& status = channel.mediaStatus();
    mediaInformation_ = status ? status->mediaInformation : std::nullopt;
    // While the application is being torn down, or when a status carries no media, the last
    // content ID is kept so that it still belongs to the stored position.
    if (!isDisconnecting_ && mediaInformation_) lastContentID_ = mediaInformation_->contentID;
    foundation::NotificationCenter::defaultCenter().post(kCastMediaStatusChange, shared_from_this());
    updateCastStatus();
    // Idle alone is not the end of playback: the reason must be Finished, so a stop for another
    // reason does not report completion.
    if (status && status->playerState == sdk::CastPlayerState::Idle && status->idleReason == sdk::CastIdleReason::Finished)
        if (auto d = delegate(); d && d->didFinishPlayback) d->didFinishPlayback(*this);
    if (auto d = delegate(); d && d->mediaControlChannelDidUpdateStatus) d->mediaControlChannelDidUpdateStatus(*this, channel);
}

void OVLCastDeviceController::didDisconnectFromApplication(const std::optional<foundation::Error>& error)
{
    foundation::log("Received notification that app disconnected");
    if (error) foundation::log("Application disconnected with error: " + describe(error));
    // Set before disconnecting because didDisconnect clears the flag; the other order could leave
    // it set if that callback ran during the call.
    isDisconnecting_ = true;
    if (deviceManager_) deviceManager_->disconnect();
}

void OVLCastDeviceController::didDisconnect(const std::optional<foundation::Error>& error)
{
    foundation::log("Received notification that device disconnected");
    // Decides whether automatic attempts start afresh. With the default of 60 seconds, a
    // connection of 90 seconds clears the count, while one of 5 seconds keeps it, so a receiver
    // that drops repeatedly reaches the limit.
    if (connectedSince_ && foundation::sharedClock().now() - *connectedSince_ >= lastingConnectionSeconds_) reconnectAttempts_ = 0;
    connectedSince_.reset();
    // These three errors forget the receiver, so it is not reconnected to when seen again; other
    // errors, or none, leave it remembered.
    if (error && error->domain() == sdk::kCastErrorDomain &&
        (error->code() == sdk::kCastErrorDeviceAuthenticationFailure || error->code() == sdk::kCastErrorUnexpectedDisconnect ||
         error->code() == sdk::kCastErrorApplicationNotFound))
        clearPreviousSession();
    mediaInformation_.reset();
    updateCastStatus();
    // The delegate runs after the media and status are updated but before isDisconnecting_ is
    // cleared, so it can still tell that the application ended first. lastContentID_ and
    // lastPosition_ survive for resuming locally.
    if (auto d = delegate(); d && d->didDisconnect) d->didDisconnect(*this);
    if (auto timer = updateStreamTimer_.lock()) timer->invalidate();
    updateStreamTimer_.reset();
    isDisconnecting_ = false;
}

}  // namespace ovl
