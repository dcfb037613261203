#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/account_store.h"

struct pg_conn;
struct pg_result;

namespace cloud::detail {

// Where and as whom to connect: the address ("postgresql://host:port/db", a
// URI or key=value text), the role and its password. The password is handed
// to libpq only, never put into a connection text or a message.
struct PostgresLogin {
    std::string address;
    std::string user;
    std::optional<std::string> password;
};

// The rows of one statement's answer.
class PostgresResult {
public:
    explicit PostgresResult(pg_result* result);
    int rows() const;
    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    bool boolean(int row, int column) const { return text(row, column) == "t"; }
    // Rows changed by an INSERT, UPDATE or DELETE.
    std::int64_t affected() const;

private:
    std::shared_ptr<pg_result> result_;
};

// One libpq connection, opened on first use and opened again after it was
// lost. A statement that fails because the connection is gone throws
// StoreError Unreachable (the connection is dropped, the next statement
// reconnects); any other failure throws StoreError Failure. Not thread-safe.
class PostgresConnection {
public:
    explicit PostgresConnection(PostgresLogin login, int connectTimeoutSeconds = 3);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // One round trip; parameters are sent apart from the statement's text.
    PostgresResult execute(const char* sql, const std::vector<std::optional<std::string>>& parameters = {});
    // Several statements without parameters, in one round trip.
    void executeScript(const char* sql);
    // Opens the connection when it is not open.
    pg_conn* handle();
    void close();
    bool isOpen() const { return connection_ != nullptr; }
    // Requests sent to the server since the connection was made (connects excluded).
    std::int64_t roundTrips() const { return roundTrips_; }
    const PostgresLogin& login() const { return login_; }

    // "postgresql://host:port/db" of the address, for logs: no user, no password.
    static std::string describe(const std::string& address);
    // True when the address itself holds a password (refused: passwords live in the keychain).
    static bool addressHoldsPassword(const std::string& address);

private:
    PostgresResult checked(pg_conn* connection, pg_result* result);

    PostgresLogin login_;
    std::string connectTimeout_;
    pg_conn* connection_ = nullptr;
    std::atomic<std::int64_t> roundTrips_{0};
};

// A text array literal for a statement parameter ("{"a","b"}").
std::string arrayLiteral(const std::vector<std::string>& items);

// BEGIN (with `mode`, e.g. "ISOLATION LEVEL REPEATABLE READ") ... COMMIT;
// rolled back unless committed.
class PostgresTransaction {
public:
    explicit PostgresTransaction(PostgresConnection& connection, const char* begin = "BEGIN");
    ~PostgresTransaction();
    PostgresTransaction(const PostgresTransaction&) = delete;
    PostgresTransaction& operator=(const PostgresTransaction&) = delete;
    void commit();

private:
    PostgresConnection& connection_;
    bool open_ = true;
};

}  // namespace cloud::detail
