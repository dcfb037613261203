/*
 * Wraps SQLite's C interface so that connections, statements and transactions clean up after
 * themselves and failures to open, prepare, bind, step or execute arrive as SqliteError. A
 * statement or transaction only borrows its connection, so it must be destroyed first. A statement
 * is bound, then stepped, then read column by column while a row is there. A transaction sends its
 * BEGIN, COMMIT and ROLLBACK through the connection's execute().
 */
#include "platform/cloud/sqlite_statement.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace cloud::detail {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what)
{
    // The message belongs to the latest call on `db`, so no other call may come between the
    // failure and this line. The mask drops SQLite's extended part: 517 (busy, stale snapshot)
    // becomes 5, plain SQLITE_BUSY.
    throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"), db ? sqlite3_errcode(db) & 0xff : 0);
}

}  // namespace

SqliteError::SqliteError(const std::string& what, int code)
    : StoreError(what, code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? Kind::Damaged : Kind::Failure), code(code)
{
}

bool SqliteError::isCorruption() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

void SqliteConnection::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

SqliteConnection::SqliteConnection(const std::string& path, int busyMilliseconds)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // Even a failed open usually leaves a handle, which owns the message: copy the text first,
        // then close.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, busyMilliseconds);
    // A constructor that throws gets no destructor call, so the handle is closed here.
    try {
        switchToWriteAheadLog(busyMilliseconds);
        execute("PRAGMA synchronous=NORMAL");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

// Switching a new file to WAL needs it to itself, and SQLite answers "busy"
// at once instead of waiting while another connection, also of another
// process creating the same file, holds it: the switch is tried again for as
// long as the busy time-out allows.
void SqliteConnection::switchToWriteAheadLog(int busyMilliseconds)
{
    // The deadline is checked only after a failed try, so even a time-out of 0 tries once.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMilliseconds);
    for (;;) {
        try {
            execute("PRAGMA journal_mode=WAL");
            return;
        } catch (const SqliteError& error) {
            // Other errors, such as a damaged file, leave at once because waiting cannot cure
            // them.
            if ((error.code != SQLITE_BUSY && error.code != SQLITE_LOCKED) || std::chrono::steady_clock::now() >= giveUp)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::execute(const char* sql)
{
    char* message = nullptr;
    if (int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message); result != SQLITE_OK) {
        // Copied before it is freed, since SQLite allocated the text.
        std::string text = message ? message : "failed";
        sqlite3_free(message);
        throw SqliteError(std::string(sql) + ": " + text, result & 0xff);
    }
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql) : db_(connection.handle())
{
    if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) fail(db_, sql);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT has SQLite copy the bytes, so the caller's text may be gone before step().
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t number)
{
    if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

bool SqliteStatement::step()
{
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "step");
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

std::string SqliteStatement::text(int column) const
{
    auto* bytes = sqlite3_column_text(statement_, column);
    // The length is asked after the text, since fetching the text may convert the value and change
    // its size. NULL comes out as an empty string; optionalText() tells the two apart.
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), sqlite3_column_bytes(statement_, column))
                 : std::string();
}

std::optional<std::string> SqliteStatement::optionalText(int column) const
{
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return text(column);
}

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, bool writes) : connection_(connection)
{
    // IMMEDIATE takes the write lock up front, so a writer that reads first cannot lose its turn
    // to another writer halfway.
    connection_.execute(writes ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction()
{
    if (!open_) return;
    try {
        connection_.execute("ROLLBACK");
    } catch (const SqliteError&) {
        // A failed statement may already have ended the transaction.
    }
}

void SqliteTransaction::commit()
{
    connection_.execute("COMMIT");
    // Cleared only after COMMIT succeeds; if it throws, the destructor still rolls back.
    open_ = false;
}

}  // namespace cloud::detail
