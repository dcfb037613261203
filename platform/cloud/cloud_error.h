#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace cloud {

class Record;

// The error codes of the private cloud database that callers branch on.
enum class CloudErrorCode : int {
    InternalError = 1,
    PartialFailure = 2,
    NetworkUnavailable = 3,
    ServiceUnavailable = 6,
    NotAuthenticated = 9,
    UnknownItem = 11,
    ServerRecordChanged = 14,
    ChangeTokenExpired = 21,
    BatchRequestFailed = 22,
    ZoneNotFound = 26,
};

inline constexpr const char* kCloudErrorDomain = "CloudErrorDomain";

// A failure of a cloud operation. A partial failure carries the error of each
// item that failed, keyed by the item's key (ZoneID::key(), RecordID::key());
// a server-record-changed error carries the record as the server holds it.
struct CloudError {
    CloudErrorCode code = CloudErrorCode::InternalError;
    std::string message;
    std::shared_ptr<const std::map<std::string, CloudError>> partialErrorsByItemID;
    std::shared_ptr<const Record> serverRecord;

    static CloudError make(CloudErrorCode code, std::string message);
    // The per-item error of a partial failure, or nothing.
    std::optional<CloudError> errorForItem(const std::string& itemKey) const;
    // "Error Domain=CloudErrorDomain Code=<n> \"<message>\"", for logs.
    std::string description() const;
};

}  // namespace cloud
