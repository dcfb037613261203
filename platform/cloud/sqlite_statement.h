#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cloud/account_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cloud::detail {

// A failure of the database file itself (not of an item): the operation that
// met it ends with an internal error.
struct SqliteError : StoreError {
    explicit SqliteError(const std::string& what, int code = 0);
    // The file is not a database or is damaged.
    bool isCorruption() const;
    int code;  // SQLite's primary result code
};

// An open SQLite connection, closed with the object.
class SqliteConnection {
public:
    // Opens (creating when missing) the file in WAL mode with a busy time-out,
    // so that several connections, also of other processes, share it.
    explicit SqliteConnection(const std::string& path, int busyMilliseconds = kBusyMilliseconds);
    static constexpr int kBusyMilliseconds = 10000;
    void setBusyTimeout(int milliseconds);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void execute(const char* sql);
    sqlite3* handle() const { return db_; }

private:
    void switchToWriteAheadLog(int busyMilliseconds);

    sqlite3* db_ = nullptr;
};

// A prepared statement with positional parameters from 1.
class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, std::int64_t number);
    SqliteStatement& bindNull(int index);
    // True while a row is there.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::int64_t integer(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE (a writer) or BEGIN (a reader with one snapshot); rolled
// back unless committed.
class SqliteTransaction {
public:
    SqliteTransaction(SqliteConnection& connection, bool writes);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteConnection& connection_;
    bool open_ = true;
};

}  // namespace cloud::detail
