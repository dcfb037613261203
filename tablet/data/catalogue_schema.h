#pragma once

#include "lmcode/source/sqlite.h"

namespace OVL::Data {

// Creates the catalogue's eight tables and six indexes where they are
// missing; false when a statement failed.
bool createCatalogueTables(lm::Sqlite& database);

}  // namespace OVL::Data
