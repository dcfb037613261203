/*
 * Translates between a zone subscription and the user info of its silent push, using the same keys
 * under "cloud" in both directions.
 */
#include "platform/cloud/remote_notification.h"

namespace cloud {

using foundation::Value;

std::optional<CloudNotification> CloudNotification::notificationFromRemoteNotificationDictionary(
    const foundation::Dictionary& userInfo)
{
    const Value all(userInfo);
    const Value& cloud = all["cloud"];
    auto type = cloud["type"].getInteger();
    // The range is checked before the cast, so only values with an enumerator become a
    // NotificationType: 2 passes, while 0, 4 or a missing type means this is no cloud
    // notification.
    if (!type || *type < 1 || *type > 3) return std::nullopt;
    CloudNotification notification;
    notification.notificationType = static_cast<NotificationType>(*type);
    if (auto* id = cloud["subscriptionID"].getString()) notification.subscriptionID = *id;
    auto* zone = cloud["zoneName"].getString();
    auto* owner = cloud["ownerName"].getString();
    // A zone needs both names. With only one of them the notification is still returned, but
    // without a zone, and a missing subscription ID leaves an empty text.
    if (zone && owner) notification.recordZoneID = ZoneID{*zone, *owner};
    return notification;
}

foundation::Dictionary remoteNotificationDictionary(const Subscription& subscription)
{
    return foundation::Dictionary{
        {"aps", Value::dictionary({{"content-available", 1}})},
        {"cloud", Value::dictionary({{"type", static_cast<int>(NotificationType::RecordZone)},
                                     {"subscriptionID", subscription.subscriptionID},
                                     {"zoneName", subscription.zoneID.zoneName},
                                     {"ownerName", subscription.zoneID.ownerName}})},
    };
}

}  // namespace cloud
