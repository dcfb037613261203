#pragma once

#include <string>
#include <vector>

#include "lmcode/source/sqlite.h"

namespace OVL {

// The viewer's rows of a catalogue database that the data loader moves into
// the viewer's queues: favourites and recently watched videos with the time
// they were added.
struct LegacyRows {
    struct Row {
        std::string table;
        lm::SqliteValue id;
        lm::SqliteValue timestamp;
    };
    std::vector<Row> rows;
};

// Whether the name is one of the two tables of the viewer's rows.
bool isLegacyTable(const std::string& name);
// The rows of the database at the path; none when it is missing or has no such tables.
LegacyRows readLegacyRows(const std::string& databasePath);
// Adds the rows to the database at the path; false when it cannot be opened or written.
bool writeLegacyRows(const std::string& databasePath, const LegacyRows& legacy);

}  // namespace OVL
