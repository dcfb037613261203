/*
 * Keeps a list of receivers that can run one application by rereading the announcement folder on a
 * timer and comparing the result with the previous list. startScan() queues a first read and
 * starts the timer, and each read ends in scanNow(), which replaces the list and then reports the
 * differences to the listener. The scanner must be owned by a shared_ptr, because the timer and
 * queued reads refer to it weakly.
 */
#include "platform/sdk/cast_device_scanner.h"

#include <algorithm>

#include "platform/foundation/main_queue.h"

namespace sdk {

CastDeviceScanner::CastDeviceScanner(std::string applicationID, std::filesystem::path directory)
    : applicationID_(std::move(applicationID)), directory_(std::move(directory))
{
}

CastDeviceScanner::~CastDeviceScanner()
{
    if (timer_) timer_->invalidate();
}

void CastDeviceScanner::startScan()
{
    if (scanning_) return;
    scanning_ = true;
    std::weak_ptr<CastDeviceScanner> weak = weak_from_this();
    // The first read is queued so that the listener is not called from inside startScan(). The
    // flag is checked again because stopScan() may run first.
    foundation::MainQueue::async([weak] {
        if (auto self = weak.lock(); self && self->scanning_) self->scanNow();
    });
    schedule();
}

void CastDeviceScanner::stopScan()
{
    scanning_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Cleared without offline calls, so a later startScan() reports the receivers it finds as
    // newly online.
    devices_.clear();
}

void CastDeviceScanner::setPassiveScan(bool passive)
{
    if (passive_ == passive) return;
    passive_ = passive;
    // While stopped, only the flag is kept; startScan() picks the interval from it.
    if (!scanning_) return;
    if (!passive) scanNow();
    schedule();
}

void CastDeviceScanner::schedule()
{
    // The interval is given when the timer is created, so a change of mode replaces the timer.
    if (timer_) timer_->invalidate();
    std::weak_ptr<CastDeviceScanner> weak = weak_from_this();
    timer_ = foundation::Timer::scheduled(passive_ ? kPassiveInterval : kActiveInterval, true, [weak](foundation::Timer&) {
        if (auto self = weak.lock()) self->scanNow();
    });
}

// Matches by device identifier. With A and B known and a changed B plus two announcements of C
// found, A is gone, B changed, C appears once, and the list becomes B, C.
void CastDeviceScanner::scanNow()
{
    std::vector<CastDevice> found;
    for (auto& device : readCastAnnouncements(directory_))
        if (std::find(device.applications.begin(), device.applications.end(), applicationID_) !=
            device.applications.end())
            found.push_back(std::move(device));

    std::vector<CastDeviceRef> gone, changed, appeared;
    std::vector<CastDeviceRef> next;
    for (const auto& known : devices_) {
        auto it = std::find_if(found.begin(), found.end(), [&](const CastDevice& d) { return d.deviceID == known->deviceID; });
        if (it == found.end()) {
            gone.push_back(known);
            continue;
        }
        if (it->isSameAnnouncement(*known)) {
            // Keeps the existing object, so pointers held by callers stay equal to those in the
            // list.
            next.push_back(known);
        } else {
            auto updated = std::make_shared<const CastDevice>(*it);
            next.push_back(updated);
            changed.push_back(updated);
        }
        // What remains in found after this loop is new or a duplicate identifier.
        found.erase(it);
    }
    for (auto& device : found) {
        // The first announcement of an identifier wins; later ones in the same read are skipped.
        if (std::any_of(next.begin(), next.end(), [&](const CastDeviceRef& d) { return d->deviceID == device.deviceID; }))
            continue;
        auto added = std::make_shared<const CastDevice>(std::move(device));
        next.push_back(added);
        appeared.push_back(added);
    }
    // Stored before any call, so devices() already shows the new list to the listener.
    devices_ = std::move(next);

    // The listener may stop the scanner or release it from any of its calls.
    auto keepAlive = shared_from_this();
    for (const auto& d : gone)
        if (auto l = listener_.lock(); l && l->deviceDidGoOffline) l->deviceDidGoOffline(d);
    for (const auto& d : changed)
        if (auto l = listener_.lock(); l && l->deviceDidChange) l->deviceDidChange(d);
    for (const auto& d : appeared)
        if (auto l = listener_.lock(); l && l->deviceDidComeOnline) l->deviceDidComeOnline(d);
}

}  // namespace sdk
