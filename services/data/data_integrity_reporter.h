#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/object.h"
#include "platform/foundation/value.h"

namespace ovl {

enum OVLDataIntegrityIssueType : std::uint32_t {
    OVLDataIntegrityIssueTypeNone = 0,
    OVLDataIntegrityIssueTypeAttribute = 1,     // a model's own data is incomplete
    OVLDataIntegrityIssueTypeRelationship = 2,  // an identifier resolves to nothing
    OVLDataIntegrityIssueTypeAsset = 3,
};

// One data problem found by a check, with a JSON-ready picture of the object.
class OVLDataIntegrityIssue : public foundation::Object {
    FOUNDATION_OBJECT(OVLDataIntegrityIssue)
public:
    OVLDataIntegrityIssue() = default;
    static std::shared_ptr<OVLDataIntegrityIssue> issueWithSummary(std::string summary, std::uint32_t type,
                                                                   std::uint32_t priority,
                                                                   const std::shared_ptr<foundation::Object>& object,
                                                                   const foundation::Value& userInfo);

    const std::string& timestamp() const { return timestamp_; }
    const std::string& summary() const { return summary_; }
    std::uint32_t type() const { return type_; }
    std::uint32_t priority() const { return priority_; }
    const std::string& objectClassname() const { return objectClassname_; }
    const foundation::Value& objectInfo() const { return objectInfo_; }
    const foundation::Value& userInfo() const { return userInfo_; }

    static const std::vector<std::string>& dictionaryKeys();
    foundation::Value dictionaryRepresentation() const;

private:
    std::string timestamp_;
    std::string summary_;
    std::uint32_t type_ = 0;
    std::uint32_t priority_ = 0;
    std::string objectClassname_;
    foundation::Value objectInfo_;  // null when the issue concerns no object
    foundation::Value userInfo_ = foundation::Value(foundation::Dictionary());
};

using IssueList = std::vector<std::shared_ptr<OVLDataIntegrityIssue>>;

// The process-wide collection of data problems, read by the report screen.
// Checks file and read issues on the main thread.
class OVLDataIntegrityReporter {
public:
    static OVLDataIntegrityReporter& sharedReporter();

    // Every call files a new issue, also for a summary filed before.
    void reportIssue(std::string summary, std::uint32_t type, std::uint32_t priority,
                     const std::shared_ptr<foundation::Object>& object, const foundation::Value& userInfo);

    IssueList allReportedIssues() const { return reportedIssues_; }
    IssueList dataModelAttributeIssuesByPriority() const;
    IssueList dataModelRelationshipIssuesByPriority() const;
    IssueList assetIssuesByPriority() const;
    void clearAllIssues() { reportedIssues_.clear(); }

    // Priority descending, then summary ascending, then time stamp ascending.
    static bool defaultSortOrder(const OVLDataIntegrityIssue& a, const OVLDataIntegrityIssue& b);

private:
    IssueList issuesOfType(std::uint32_t type) const;

    IssueList reportedIssues_;
};

}  // namespace ovl
