#pragma once

#include <optional>
#include <string>

#include "platform/cloud/record.h"
#include "platform/cloud/record_zone.h"
#include "platform/foundation/value.h"

namespace cloud {

enum class NotificationType : int { Query = 1, RecordZone = 2, ReadNotification = 3 };

// The cloud part of a push's user info.
struct CloudNotification {
    NotificationType notificationType = NotificationType::RecordZone;
    std::optional<ZoneID> recordZoneID;
    std::string subscriptionID;

    // Nothing when the push carries no cloud notification.
    static std::optional<CloudNotification> notificationFromRemoteNotificationDictionary(
        const foundation::Dictionary& userInfo);
};

// The user info of the silent push a zone subscription sends:
// {"aps": {"content-available": 1}, "cloud": {"type", "subscriptionID", "zoneName", "ownerName"}}.
foundation::Dictionary remoteNotificationDictionary(const Subscription& subscription);

}  // namespace cloud
