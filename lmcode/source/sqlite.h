#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "lmcode/source/dictionary.h"

struct sqlite3;

namespace lm {

// A value bound to one "?" of a statement. Text goes in as a bound value, so
// it never needs its quotes escaped.
using SqliteValue = std::variant<std::nullptr_t, int, std::int64_t, double, std::string>;

// The outcome of one statement. Fields are read directly.
struct SqliteResult {
    std::string query;
    // (name, storage class of the first row's value: 1 integer, 2 float,
    // 3 text, 4 blob, 5 null), in column order.
    std::vector<std::pair<std::string, int>> columns;
    // One dictionary per row: integers as int items (64-bit integer items
    // when outside the int range), floats as float items, text as string
    // items; NULL and blob columns are left out.
    std::vector<Dictionary> rows;
    // Empty, or why the statement failed (preparing, binding or stepping).
    // The rows gathered before a failure stay.
    std::string error;
    bool verbose = false;

    unsigned getNumRows() const { return unsigned(rows.size()); }
    // A copy of the row; an index past the end prints a line and gives an
    // empty dictionary.
    Dictionary getRow(unsigned index) const;
};

// One connection to one database file. One thread at a time.
class Sqlite {
public:
    Sqlite() = default;
    Sqlite(const std::string& path, bool verbose);
    virtual ~Sqlite();
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    // Opens or creates the file; with overwrite, drops every table first.
    bool open(const std::string& path, bool overwrite);
    void close();
    bool isOpen() const { return isOpen_; }
    void setVerbose(bool verbose) { verbose_ = verbose; }

    // Runs the first statement of sql with each "?" bound, in order, to the
    // next of params; the rest of the text is ignored.
    SqliteResult query(const std::string& sql, const std::vector<SqliteValue>& params = {});
    int beginTransaction();
    int endTransaction();

    // Every single quote doubled, for text that has to be written into SQL
    // (prefer bound params).
    static std::string escapeQuotes(const std::string& text);

private:
    sqlite3* db_ = nullptr;
    bool isOpen_ = false;
    bool verbose_ = false;
};

}  // namespace lm
