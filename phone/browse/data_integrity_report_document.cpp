/*
 * Builds one report value from a check of each model. The checks leave their issues in the shared
 * reporter, so the order matters: clear it, check all models, then read its lists.
 */
#include "phone/browse/data_integrity_report_document.h"

#include "services/data/data_integrity_reporter.h"

namespace ovl {

namespace {

foundation::Value dictionaries(const IssueList& issues)
{
    foundation::Array list;
    for (const auto& issue : issues) list.push_back(issue->dictionaryRepresentation());
    return foundation::Value(std::move(list));
}

}  // namespace

foundation::Value ovlDataIntegrityReportDocument(const std::vector<std::shared_ptr<OVLObjectModel>>& models)
{
    auto& reporter = OVLDataIntegrityReporter::sharedReporter();
    reporter.clearAllIssues();
    std::int64_t passed = 0;
    std::int64_t failed = 0;
    // Pointers must not be null. Each model adds to exactly one counter, so ten models with three
    // failures give 7, 3 and a total of 10; no models give zeros.
    for (const auto& model : models) {
        if (model->passesObjectIntegrityCheck()) ++passed;
        else ++failed;
    }
    return foundation::Value::dictionary({
        {"Pass Count", passed},
        {"Failure Count", failed},
        {"Total", static_cast<std::int64_t>(models.size())},
        {"Attribute Integrity Issues", dictionaries(reporter.dataModelAttributeIssuesByPriority())},
        {"Referential Integrity Issues", dictionaries(reporter.dataModelRelationshipIssuesByPriority())},
        {"Asset Issues", dictionaries(reporter.assetIssuesByPriority())},
    });
}

}  // namespace ovl
