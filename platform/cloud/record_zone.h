#pragma once

#include <string>

#include "platform/cloud/record.h"

namespace cloud {

// A custom record zone of a database.
struct RecordZone {
    ZoneID zoneID;
};

// A subscription to every change in one zone. With shouldSendContentAvailable
// the devices of the account get a silent push for each change another
// device saves there.
struct Subscription {
    std::string subscriptionID;
    ZoneID zoneID;
    int options = 0;
    bool shouldSendContentAvailable = false;
};

}  // namespace cloud
