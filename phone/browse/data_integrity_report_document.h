#pragma once

#include <memory>
#include <vector>

#include "services/data/object_model.h"
#include "platform/foundation/value.h"

namespace ovl {

// Runs the object check of every model (each files its issues with the
// shared reporter, which is cleared first) and answers the report: "Pass
// Count", "Failure Count", "Total" and the reporter's attribute,
// referential and asset issues, each in the reporter's order.
foundation::Value ovlDataIntegrityReportDocument(const std::vector<std::shared_ptr<OVLObjectModel>>& models);

}  // namespace ovl
