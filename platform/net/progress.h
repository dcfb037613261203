#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/object.h"
#include "platform/foundation/object_class.h"
#include "platform/foundation/value.h"

namespace net {

inline constexpr const char* kProgressKindFile = "NSProgressKindFile";
inline constexpr const char* kProgressFileOperationKindKey = "NSProgressFileOperationKindKey";
inline constexpr const char* kProgressFileOperationKindDownloading = "NSProgressFileOperationKindDownloading";
inline constexpr const char* kProgressFileTotalCountKey = "NSProgressFileTotalCountKey";

// The progress of one piece of work in units (bytes for a download). A total
// below 0 means the size is not known yet (indeterminate). totalUnitCount,
// completedUnitCount and fractionCompleted are observable.
class Progress : public foundation::Object {
    FOUNDATION_OBJECT(Progress)
public:
    explicit Progress(std::int64_t totalUnitCount = -1) : total_(totalUnitCount) {}

    std::int64_t totalUnitCount() const { return total_; }
    void setTotalUnitCount(std::int64_t count);
    std::int64_t completedUnitCount() const { return completed_; }
    void setCompletedUnitCount(std::int64_t count);
    bool isIndeterminate() const { return total_ < 0 || (total_ == 0 && completed_ == 0); }
    // 0 to 1; 0 while indeterminate.
    double fractionCompleted() const;

    const std::string& kind() const { return kind_; }
    void setKind(std::string kind) { kind_ = std::move(kind); }
    const foundation::Dictionary& userInfo() const { return userInfo_; }
    void setUserInfoObject(const std::string& key, foundation::Value value) { userInfo_[key] = std::move(value); }

    // "Downloading files…" for a file download, "42% completed" otherwise.
    std::string localizedDescription() const;
    // "1,024 of 4,096 bytes", or "1,024 bytes" while the total is unknown.
    std::string localizedAdditionalDescription() const;

private:
    std::int64_t total_;
    std::int64_t completed_ = 0;
    std::string kind_;
    foundation::Dictionary userInfo_;
};

}  // namespace net
