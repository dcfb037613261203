// lmcode's dictionary as SQLite fills it: a row of any integer, real, text or
// blob values reads into a dictionary whose items every getter reads (a
// wrong type gives the default, a missing name throws std::out_of_range) and
// which prints.
#include <sstream>

#include "fuzz/fuzz_input.h"
#include "lmcode/source/sqlite.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static lm::Sqlite database(":memory:", false);
    const auto parts = ovl_fuzz::fields(ovl_fuzz::text(data, size));
    std::vector<lm::SqliteValue> values;
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < parts.size() && i < 8; ++i) {
        const std::string& part = parts[i];
        const char kind = part.empty() ? 't' : part[0];
        const std::string rest = part.empty() ? std::string() : part.substr(1);
        if (i) sql += ", ";
        switch (kind % 5) {
        case 0: sql += "CAST(? AS INTEGER)"; break;
        case 1: sql += "CAST(? AS REAL)"; break;
        case 2: sql += "CAST(? AS BLOB)"; break;
        case 3: sql += "NULL + ?"; break;
        default: sql += "?"; break;
        }
        sql += " AS \"column " + std::to_string(i) + "\"";
        values.emplace_back(rest);
    }
    const auto result = database.query(sql, values);
    require(result.error.empty());
    require(result.getNumRows() == 1);
    const lm::Dictionary row = result.getRow(0);
    std::ostringstream printed;
    printed << row;
    for (const auto& [name, item] : row) {
        (void)row.getBool(name);
        (void)row.getInt(name);
        (void)row.getFloat(name);
        (void)row.getString(name);
        (void)row.getPoint(name);
        (void)row.getColor(name);
        (void)row.getInt64(name);
        require(item.getType() == lm::DictionaryItem::Int || item.getType() == lm::DictionaryItem::Float ||
                item.getType() == lm::DictionaryItem::String || item.getType() == lm::DictionaryItem::Int64);
    }
    bool missing = false;
    try {
        (void)row.getString("\x01 no such column");
    } catch (const std::out_of_range&) {
        missing = true;
    }
    require(missing);
    return 0;
}
