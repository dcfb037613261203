/*
 * Wraps one SQLite connection and runs statements on it, gathering the rows in memory. query does
 * the central work: it prepares, binds, steps and finalizes within one call, so no statement
 * outlives it. Failures are reported in the result's error text, not thrown, and printed as well
 * when verbose is set. open uses query itself to empty an existing database, which is why the
 * handle is stored before that step.
 */
#include "lmcode/source/sqlite.h"

#include <sqlite3.h>

#include <climits>
#include <iostream>

namespace lm {

Dictionary SqliteResult::getRow(unsigned index) const
{
    if (index < rows.size()) return rows[index];
    std::cout << "Row " << index << " is out of range, only " << rows.size() << " rows in result" << std::endl;
    return Dictionary();
}

// A constructor can't return open's result, so callers learn of a failure through isOpen().
Sqlite::Sqlite(const std::string& path, bool verbose) : verbose_(verbose) { open(path, false); }

Sqlite::~Sqlite() { close(); }

bool Sqlite::open(const std::string& path, bool overwrite)
{
    // An object can be reopened: the previous connection is closed first, even if the new one then
    // fails to open.
    close();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        if (verbose_) std::cout << (db ? sqlite3_errmsg(db) : "out of memory") << std::endl;
        // SQLite usually hands back a handle even when opening fails, and it must be closed.
        // Closing a null handle does nothing.
        sqlite3_close(db);
        isOpen_ = false;
        return false;
    }
    db_ = db;
    isOpen_ = true;
    if (verbose_) std::cout << "Successfully opened database " << path << std::endl;
    if (overwrite) {
        if (verbose_) std::cout << "Overwriting previous DB" << std::endl;
        // All names are collected and the SELECT is finalized before the first DROP, because
        // SQLite refuses to drop a table while a statement is still reading.
        SqliteResult tables = query("SELECT name FROM sqlite_master WHERE type = 'table';");
        for (const Dictionary& row : tables.rows) {
            std::string name = row.getString("name");
            std::string quoted;
            // Inside a quoted identifier a double quote is written twice: a"b becomes "a""b".
            for (char c : name) quoted += (c == '"') ? std::string("\"\"") : std::string(1, c);
            query("DROP TABLE \"" + quoted + "\"");
        }
    }
    return true;
}

void Sqlite::close()
{
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    isOpen_ = false;
}

namespace {

int bind(sqlite3_stmt* statement, int index, const SqliteValue& value)
{
    struct Binder {
        sqlite3_stmt* s;
        int i;
        int operator()(std::nullptr_t) const { return sqlite3_bind_null(s, i); }
        int operator()(int v) const { return sqlite3_bind_int(s, i, v); }
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(s, i, v); }
        int operator()(double v) const { return sqlite3_bind_double(s, i, v); }
        int operator()(const std::string& v) const
        {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text. The explicit length
            // lets text with embedded zero bytes through whole.
            return sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        }
    };
    return std::visit(Binder{statement, index}, value);
}

void storeColumn(sqlite3_stmt* statement, int column, int type, Dictionary& row)
{
    const char* name = sqlite3_column_name(statement, column);
    switch (type) {
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(statement, column);
        // 2147483647 is still stored as an int, while 3000000000 becomes a 64-bit item, so readers
        // of large columns must expect either type.
        if (v >= INT_MIN && v <= INT_MAX) {
            row.set(name, int(v));
        } else {
            row.set(name, std::int64_t(v));
        }
        break;
    }
    case SQLITE_FLOAT: row.set(name, float(sqlite3_column_double(statement, column))); break;
    case SQLITE_TEXT: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The byte count is asked for after sqlite3_column_text, which may convert the value and
        // so change its length.
        row.set(name, std::string(text, std::size_t(sqlite3_column_bytes(statement, column))));
        break;
    }
    default: break;
    }
}

}  // namespace

SqliteResult Sqlite::query(const std::string& sql, const std::vector<SqliteValue>& params)
{
    SqliteResult result;
    result.query = sql;
    result.verbose = verbose_;
    auto fail = [&](const std::string& what) {
        result.error = "Problem with query '" + sql + "'\n " + what;
        if (verbose_) std::cout << result.error << std::endl;
    };
    if (!db_) {
        fail("database is not open");
        return result;
    }

    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        fail(sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        return result;
    }
    if (!statement) return result;  // only blanks or comments: nothing to run
    // SQLite would run with unbound parameters as NULL, so a wrong count is refused here instead
    // of giving odd results.
    if (int(params.size()) != sqlite3_bind_parameter_count(statement)) {
        fail("statement takes " + std::to_string(sqlite3_bind_parameter_count(statement)) + " values, " +
             std::to_string(params.size()) + " given");
        sqlite3_finalize(statement);
        return result;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, hence the index shift.
        if (bind(statement, int(i) + 1, params[i]) != SQLITE_OK) {
            fail(sqlite3_errmsg(db_));
            sqlite3_finalize(statement);
            return result;
        }
    }

    int columnCount = sqlite3_column_count(statement);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        Dictionary row;
        for (int column = 0; column < columnCount; ++column) {
            // Read before storeColumn fetches the value, since a conversion while fetching can
            // leave the reported type undefined.
            int type = sqlite3_column_type(statement, column);
            // Filled during the first row only, so a query without rows leaves columns empty.
            if (result.rows.empty()) result.columns.emplace_back(sqlite3_column_name(statement, column), type);
            storeColumn(statement, column, type, row);
        }
        result.rows.push_back(std::move(row));
    }
    // The loop ends on completion or on an error; only SQLITE_DONE means that the rows are
    // complete.
    if (step != SQLITE_DONE) fail(sqlite3_errmsg(db_));
    sqlite3_finalize(statement);
    return result;
}

// Returns SQLite's result code, with SQLITE_MISUSE when no database is open.
int Sqlite::beginTransaction() { return db_ ? sqlite3_exec(db_, "BEGIN TRANSACTION", nullptr, nullptr, nullptr) : SQLITE_MISUSE; }

int Sqlite::endTransaction() { return db_ ? sqlite3_exec(db_, "END TRANSACTION", nullptr, nullptr, nullptr) : SQLITE_MISUSE; }

std::string Sqlite::escapeQuotes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

}  // namespace lm
