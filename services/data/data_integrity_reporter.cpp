/*
 * Records data problems as snapshots and hands them back filtered by type and sorted. reportIssue
 * has issueWithSummary copy what it needs out of the object, so an issue keeps no pointer to the
 * object itself. The reporter keeps the issues in filing order until they are cleared; the
 * by-priority getters go through issuesOfType, which sorts a list of its own.
 */
#include "services/data/data_integrity_reporter.h"

#include <algorithm>
#include <tuple>

#include "services/data/model_converters.h"
#include "services/data/object_model.h"
#include "platform/foundation/json.h"
#include "platform/foundation/object_class.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLDataIntegrityIssue::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<OVLDataIntegrityIssue>("OVLDataIntegrityIssue", foundation::Object::staticClassInfo())
            .readonly("timestamp", &OVLDataIntegrityIssue::timestamp)
            .readonly("summary", &OVLDataIntegrityIssue::summary)
            .readonly("type", &OVLDataIntegrityIssue::type)
            .readonly("priority", &OVLDataIntegrityIssue::priority)
            .readonly("objectClassname", &OVLDataIntegrityIssue::objectClassname)
            .readonly("objectInfo", &OVLDataIntegrityIssue::objectInfo)
            .readonly("userInfo", &OVLDataIntegrityIssue::userInfo)
            .build();
    return info;
}

std::shared_ptr<OVLDataIntegrityIssue> OVLDataIntegrityIssue::issueWithSummary(
    std::string summary, std::uint32_t type, std::uint32_t priority, const std::shared_ptr<foundation::Object>& object,
    const Value& userInfo)
{
    auto issue = std::make_shared<OVLDataIntegrityIssue>();
    issue->timestamp_ = gvn_stringFromDate(foundation::Date::now());
    issue->summary_ = std::move(summary);
    issue->type_ = type;
    issue->priority_ = priority;
    // Without an object the class name stays empty and objectInfo stays null.
    if (object) {
        issue->objectClassname_ = object->classInfo().name();
        // A model supplies its whole dictionary; another kind of object gives only its class name
        // under "description", which keeps the picture plain data.
        if (auto model = std::dynamic_pointer_cast<OVLObjectModel>(object))
            issue->objectInfo_ = model->dictionaryRepresentation();
        else
            issue->objectInfo_ = Value::dictionary({{"description", object->classInfo().name()}});
    }
    // Information that cannot be written as JSON is dropped without an error, and the empty
    // dictionary set by default stays.
    if (foundation::isValidJsonObject(userInfo)) issue->userInfo_ = userInfo;
    return issue;
}

const std::vector<std::string>& OVLDataIntegrityIssue::dictionaryKeys()
{
    // Each key has to match a property registered in staticClassInfo, because
    // dictionaryRepresentation reads the values by name through valueForKey.
    static const std::vector<std::string> keys{"timestamp", "summary", "type", "priority",
                                               "objectClassname", "objectInfo", "userInfo"};
    return keys;
}

Value OVLDataIntegrityIssue::dictionaryRepresentation() const
{
    foundation::Dictionary out;
    for (const auto& key : dictionaryKeys()) out.emplace(key, valueForKey(key));
    return Value(std::move(out));
}

OVLDataIntegrityReporter& OVLDataIntegrityReporter::sharedReporter()
{
    // Never deleted, so the reference stays usable even while other statics are destroyed at exit.
    static auto* reporter = new OVLDataIntegrityReporter();
    return *reporter;
}

void OVLDataIntegrityReporter::reportIssue(std::string summary, std::uint32_t type, std::uint32_t priority,
                                           const std::shared_ptr<foundation::Object>& object, const Value& userInfo)
{
    reportedIssues_.push_back(OVLDataIntegrityIssue::issueWithSummary(std::move(summary), type, priority, object, userInfo));
}

bool OVLDataIntegrityReporter::defaultSortOrder(const OVLDataIntegrityIssue& a, const OVLDataIntegrityIssue& b)
{
    // Priority 3 with summary "b" comes before priority 1 with "a"; between two issues of priority
    // 3, "a" comes first. Full equality answers false both ways, as std::stable_sort requires.
    if (a.priority() != b.priority()) return a.priority() > b.priority();
    return std::tie(a.summary(), a.timestamp()) < std::tie(b.summary(), b.timestamp());
}

IssueList OVLDataIntegrityReporter::issuesOfType(std::uint32_t type) const
{
    IssueList out;
    for (const auto& issue : reportedIssues_)
        if (issue->type() == type) out.push_back(issue);
    // Being stable, the sort leaves issues equal in priority, summary and time stamp in the order
    // they were filed.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return defaultSortOrder(*a, *b); });
    return out;
}

IssueList OVLDataIntegrityReporter::dataModelAttributeIssuesByPriority() const
{
    return issuesOfType(OVLDataIntegrityIssueTypeAttribute);
}

IssueList OVLDataIntegrityReporter::dataModelRelationshipIssuesByPriority() const
{
    return issuesOfType(OVLDataIntegrityIssueTypeRelationship);
}

IssueList OVLDataIntegrityReporter::assetIssuesByPriority() const { return issuesOfType(OVLDataIntegrityIssueTypeAsset); }

}  // namespace ovl
