/*
 * Wraps libpq: connects on first use, runs statements and turns their failures into StoreError.
 * handle supplies a live connection, and checked either returns the raw result as an owned one or
 * throws. When checked finds the connection lost it closes it, so the next call connects anew; the
 * failed statement is not repeated. Nothing here locks, so callers must not use one connection
 * from two threads at once.
 */
#include "platform/cloud/postgres_connection.h"

#include <libpq-fe.h>

#include "platform/foundation/log.h"

namespace cloud::detail {

PostgresResult::PostgresResult(pg_result* result) : result_(result, PQclear) {}

int PostgresResult::rows() const { return PQntuples(result_.get()); }

bool PostgresResult::isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }

// A NULL reads as an empty string; only isNull tells the two apart.
std::string PostgresResult::text(int row, int column) const
{
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

// A NULL column makes stoll throw std::invalid_argument, which is no StoreError, so queries should
// COALESCE or callers check isNull first.
std::int64_t PostgresResult::integer(int row, int column) const
{
    return std::stoll(PQgetvalue(result_.get(), row, column));
}

std::int64_t PostgresResult::affected() const
{
    const char* count = PQcmdTuples(result_.get());
    // libpq gives an empty string for commands that have no row count; that becomes 0.
    return count && *count ? std::stoll(count) : 0;
}

PostgresConnection::PostgresConnection(PostgresLogin login, int connectTimeoutSeconds)
    : login_(std::move(login)), connectTimeout_(std::to_string(connectTimeoutSeconds))
{
}

PostgresConnection::~PostgresConnection() { close(); }

void PostgresConnection::close()
{
    if (connection_) PQfinish(connection_);
    connection_ = nullptr;
}

pg_conn* PostgresConnection::handle()
{
    // This is only the state libpq last saw. A connection dropped in silence still passes, and the
    // statement that follows then fails.
    if (connection_ && PQstatus(connection_) == CONNECTION_OK) return connection_;
    close();
    // The address comes first and is expanded; the role and the password
    // that follow override whatever it names.
    std::vector<const char*> keys{"dbname", "user", "connect_timeout", "application_name", "client_encoding"};
    // These pointers borrow from login_ and connectTimeout_, which outlive the connect call.
    std::vector<const char*> values{login_.address.c_str(), login_.user.c_str(), connectTimeout_.c_str(), "ovl-cloud",
                                    "UTF8"};
    // Without a password the key is left out, and libpq looks in its own places, such as the
    // password file.
    if (login_.password) {
        keys.push_back("password");
        values.push_back(login_.password->c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    connection_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
        // Copied before close, which frees the memory PQerrorMessage points into.
        std::string message = connection_ ? PQerrorMessage(connection_) : "out of memory";
        close();
        throw StoreError("cannot connect to " + describe(login_.address) + " as " + login_.user + ": " + message,
                         StoreError::Kind::Unreachable);
    }
    // Server notices (a trigger that was not there yet, a shutdown under way)
    // go to the debug log, not to stderr.
    PQsetNoticeProcessor(
        connection_, [](void*, const char* message) { foundation::logf(foundation::LogLevel::Debug, "%s", message); },
        nullptr);
    return connection_;
}

// Unlike execute, this can take several statements separated by semicolons, but no parameters.
void PostgresConnection::executeScript(const char* sql)
{
    pg_conn* connection = handle();
    ++roundTrips_;
    checked(connection, PQexec(connection, sql));
}

// An empty optional is sent as SQL NULL. Values travel apart from the SQL, so they need no
// quoting. The last argument, 0, asks for results as text, which integer relies on.
PostgresResult PostgresConnection::execute(const char* sql, const std::vector<std::optional<std::string>>& parameters)
{
    pg_conn* connection = handle();
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const auto& parameter : parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
    ++roundTrips_;
    return checked(connection, PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                                            nullptr, nullptr, 0));
}

PostgresResult PostgresConnection::checked(pg_conn* connection, pg_result* raw)
{
    // Owned from the first line, so the throws below free it too.
    PostgresResult result(raw);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    // Tells a lost connection (Unreachable) from a statement the server refused (Failure). After a
    // refusal the connection stays open, and an open transaction still needs its rollback.
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string message = PQerrorMessage(connection);
        close();
        throw StoreError("the connection to " + describe(login_.address) + " was lost: " + message,
                         StoreError::Kind::Unreachable);
    }
    std::string message = raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw StoreError(message, StoreError::Kind::Failure);
}

namespace {

// The parsed address, or nothing when libpq cannot read it.
std::shared_ptr<PQconninfoOption> parsedAddress(const std::string& address)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
    if (error) PQfreemem(error);
    if (!options) return nullptr;
    return std::shared_ptr<PQconninfoOption>(options, PQconninfoFree);
}

}  // namespace

std::string PostgresConnection::describe(const std::string& address)
{
    auto options = parsedAddress(address);
    if (!options) return "(an unreadable database address)";
    std::string host = "localhost", port = "5432", database;
    for (auto* option = options.get(); option->keyword; ++option) {
        if (!option->val) continue;
        const std::string keyword = option->keyword;
        if (keyword == "host" || keyword == "hostaddr") host = option->val;
        else if (keyword == "port") port = option->val;
        else if (keyword == "dbname") database = option->val;
    }
    return "postgresql://" + host + ":" + port + "/" + database;
}

bool PostgresConnection::addressHoldsPassword(const std::string& address)
{
    auto options = parsedAddress(address);
    // False here means only that no password could be read; connecting reports the bad address.
    if (!options) return false;
    for (auto* option = options.get(); option->keyword; ++option)
        if (option->val && std::string(option->keyword) == "password") return true;
    return false;
}

// Quoting each item keeps commas, braces, empty strings and the word NULL as plain text. The items
// a"b and an empty one give {"a\"b",""}; no items give {}.
std::string arrayLiteral(const std::vector<std::string>& items)
{
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char c : items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

PostgresTransaction::PostgresTransaction(PostgresConnection& connection, const char* begin) : connection_(connection)
{
    connection_.execute(begin);
}

PostgresTransaction::~PostgresTransaction()
{
    // execute would open a new connection just to send ROLLBACK, so a closed one is left alone.
    if (!open_ || !connection_.isOpen()) return;
    try {
        connection_.execute("ROLLBACK");
    } catch (const StoreError&) {
        // A lost connection has ended the transaction already.
    }
}

void PostgresTransaction::commit()
{
    // Cleared first, so a failing COMMIT is not followed by a ROLLBACK. If the connection is lost
    // during COMMIT, the caller cannot know whether the changes were kept.
    open_ = false;
    connection_.execute("COMMIT");
}

}  // namespace cloud::detail
