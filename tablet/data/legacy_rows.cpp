/*
 * Copies id and timestamp pairs out of two fixed tables of an SQLite file and writes such pairs
 * into another. Each row read carries its table's name, which is how the writing side knows where
 * it goes. Ids and timestamps travel as bound parameters, while table names are joined into the
 * SQL, because SQLite cannot bind an identifier.
 */
#include "tablet/data/legacy_rows.h"

#include <filesystem>
#include <iostream>

namespace OVL {

namespace {

// The two tables' fixed names: the only names put into statement text.
const char* const kTables[] = {"favorites", "recentlyWatched"};

// Both integer types come out as 64 bits. A missing column, or one of another type such as a
// double, becomes null.
lm::SqliteValue itemValue(const lm::Dictionary& row, const std::string& key)
{
    if (!row.has(key)) return nullptr;
    const lm::DictionaryItem& item = row.getItem(key);
    if (item.getType() == lm::DictionaryItem::Int || item.getType() == lm::DictionaryItem::Int64) return item.getInt64();
    if (item.getType() == lm::DictionaryItem::String) return item.getString();
    return nullptr;
}

}  // namespace

bool isLegacyTable(const std::string& name)
{
    for (const char* table : kTables)
        if (name == table) return true;
    return false;
}

LegacyRows readLegacyRows(const std::string& databasePath)
{
    LegacyRows legacy;
    std::error_code error;
    // The error_code overload returns false for a path that cannot be examined, where the plain
    // one would throw.
    if (!std::filesystem::is_regular_file(databasePath, error)) return legacy;
    lm::Sqlite database;
    if (!database.open(databasePath, false)) return legacy;
    for (const char* table : kTables) {
        lm::SqliteResult result = database.query(std::string("SELECT id, timestamp FROM ") + table + " ORDER BY timestamp");
        // A table that cannot be queried is skipped, so the other one still gives its rows.
        if (!result.error.empty()) continue;
        for (const lm::Dictionary& row : result.rows)
            legacy.rows.push_back({table, itemValue(row, "id"), itemValue(row, "timestamp")});
    }
    return legacy;
}

bool writeLegacyRows(const std::string& databasePath, const LegacyRows& legacy)
{
    // Having nothing to write counts as success, and the database is not opened.
    if (legacy.rows.empty()) return true;
    lm::Sqlite database;
    if (!database.open(databasePath, false)) return false;
    bool written = true;
    for (const LegacyRows::Row& row : legacy.rows) {
        lm::SqliteResult result = database.query(
            "INSERT OR REPLACE INTO " + row.table + " (id, timestamp) VALUES (?, ?)", {row.id, row.timestamp});
        // One failed row does not stop the loop: later rows are still tried, but the result stays
        // false.
        if (!result.error.empty()) {
            std::cout << result.error << std::endl;
            written = false;
        }
    }
    return written;
}

}  // namespace OVL
