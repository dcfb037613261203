/*
 * Keeps one account's zones, subscriptions and records in a SQLite file and opens such files by
 * account name. Each save or deletion first appends a row to the changes table, and that row's
 * sequence number becomes the record's change tag, its place in the history and the token devices
 * fetch from. A mutex guards the single connection, and the work of several statements runs in a
 * transaction, so threads and other processes see whole batches. The private helpers take no lock
 * and rely on their caller holding it. Opening sets a corrupt file aside and starts an empty one
 * that keeps the account's identity.
 */
#include "platform/cloud/sqlite_account_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/cloud/database_file_watcher.h"
#include "platform/cloud/store_rules.h"
#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/log.h"

namespace cloud {

using detail::SqliteStatement;
using detail::SqliteTransaction;
using detail::changeTagOf;
using detail::randomHex;
using detail::addToPage;

namespace {

// A record name lives in records or in tombstones, each with the sequence of its latest change,
// and purges holds the highest purged sequence of a zone. AUTOINCREMENT keeps SQLite from reusing
// a sequence number, so a token stays comparable with later changes.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS zones (zone_name TEXT NOT NULL, owner_name TEXT NOT NULL,
    PRIMARY KEY (zone_name, owner_name));
CREATE TABLE IF NOT EXISTS subscriptions (subscription_id TEXT PRIMARY KEY, zone_name TEXT NOT NULL,
    owner_name TEXT NOT NULL, options INTEGER NOT NULL, content_available INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS changes (seq INTEGER PRIMARY KEY AUTOINCREMENT, zone_name TEXT NOT NULL,
    owner_name TEXT NOT NULL, device TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS records (zone_name TEXT NOT NULL, owner_name TEXT NOT NULL, record_name TEXT NOT NULL,
    record_type TEXT NOT NULL, fields TEXT NOT NULL, seq INTEGER NOT NULL,
    PRIMARY KEY (zone_name, owner_name, record_name));
CREATE TABLE IF NOT EXISTS tombstones (zone_name TEXT NOT NULL, owner_name TEXT NOT NULL, record_name TEXT NOT NULL,
    seq INTEGER NOT NULL, PRIMARY KEY (zone_name, owner_name, record_name));
CREATE TABLE IF NOT EXISTS purges (zone_name TEXT NOT NULL, owner_name TEXT NOT NULL, seq INTEGER NOT NULL,
    PRIMARY KEY (zone_name, owner_name));
)";

}  // namespace

// Creates the tables when missing and settles the store's identity, which is kept both in the meta
// table and in a file beside the database. An existing database wins over the file; the file
// matters when the database is new.
SqliteAccountStore::SqliteAccountStore(const std::string& path, int openWaitMilliseconds)
    : path_(path), connection_(path, openWaitMilliseconds)
{
    std::lock_guard lock(mutex_);
    const std::string identityFile = path + ".identity";
    std::string kept;
    // A missing or empty file leaves kept empty, which later causes the file to be written.
    if (std::ifstream in(identityFile); in) std::getline(in, kept);
    SqliteTransaction transaction(connection_, true);
    connection_.execute(kSchema);
    // IGNORE leaves an identity that is already stored, also one that another process stored just
    // before. A new database takes the one from the file and makes a random one only if there is
    // none.
    SqliteStatement(connection_, "INSERT OR IGNORE INTO meta (key, value) VALUES ('identity', ?1)")
        .bind(1, kept.empty() ? randomHex(32) : kept)
        .run();
    transaction.commit();
    // The caller's waiting time applies only to opening and setup; later statements use the
    // regular one.
    connection_.setBusyTimeout(detail::SqliteConnection::kBusyMilliseconds);
    if (kept.empty()) {
        // Read back from the table and not taken from the random value above, because the insert
        // may have been ignored in favour of an older identity.
        SqliteStatement query(connection_, "SELECT value FROM meta WHERE key = 'identity'");
        if (query.step()) foundation::writeFileAtomically(identityFile, query.text(0) + "\n");
    }
}

std::string SqliteAccountStore::identity()
{
    std::lock_guard lock(mutex_);
    SqliteStatement query(connection_, "SELECT value FROM meta WHERE key = 'identity'");
    return query.step() ? query.text(0) : std::string();
}

// Gives 0 for an empty history, which is lower than any sequence AUTOINCREMENT hands out.
std::int64_t SqliteAccountStore::latestSequence()
{
    std::lock_guard lock(mutex_);
    SqliteStatement query(connection_, "SELECT COALESCE(MAX(seq), 0) FROM changes");
    query.step();
    return query.integer(0);
}

bool SqliteAccountStore::hasZone(const ZoneID& zone)
{
    std::lock_guard lock(mutex_);
    SqliteStatement query(connection_, "SELECT 1 FROM zones WHERE zone_name = ?1 AND owner_name = ?2");
    query.bind(1, zone.zoneName).bind(2, zone.ownerName);
    return query.step();
}

// Saving a zone that exists does nothing, and neither case adds to the change history.
void SqliteAccountStore::saveZone(const ZoneID& zone)
{
    std::lock_guard lock(mutex_);
    SqliteStatement(connection_, "INSERT OR IGNORE INTO zones (zone_name, owner_name) VALUES (?1, ?2)")
        .bind(1, zone.zoneName)
        .bind(2, zone.ownerName)
        .run();
}

std::vector<Subscription> SqliteAccountStore::subscriptions()
{
    std::lock_guard lock(mutex_);
    std::vector<Subscription> out;
    SqliteStatement query(connection_, "SELECT subscription_id, zone_name, owner_name, options, content_available "
                                       "FROM subscriptions ORDER BY subscription_id");
    while (query.step())
        out.push_back(Subscription{query.text(0), ZoneID{query.text(1), query.text(2)},
                                   static_cast<int>(query.integer(3)), query.integer(4) != 0});
    return out;
}

// A subscription with the same ID is replaced as a whole, including its zone.
void SqliteAccountStore::saveSubscription(const Subscription& subscription)
{
    std::lock_guard lock(mutex_);
    SqliteStatement(connection_, "INSERT OR REPLACE INTO subscriptions "
                                 "(subscription_id, zone_name, owner_name, options, content_available) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, subscription.subscriptionID)
        .bind(2, subscription.zoneID.zoneName)
        .bind(3, subscription.zoneID.ownerName)
        .bind(4, std::int64_t{subscription.options})
        .bind(5, std::int64_t{subscription.shouldSendContentAvailable ? 1 : 0})
        .run();
}

// Reads the stored record with its current change tag. It takes no lock, so the caller must hold
// mutex_.
std::optional<Record> SqliteAccountStore::serverRecord(const RecordID& id)
{
    SqliteStatement query(connection_, "SELECT record_type, fields, seq FROM records "
                                       "WHERE zone_name = ?1 AND owner_name = ?2 AND record_name = ?3");
    query.bind(1, id.zoneID.zoneName).bind(2, id.zoneID.ownerName).bind(3, id.recordName);
    if (!query.step()) return std::nullopt;
    Record record(query.text(0), id);
    record.setEncodedFields(query.text(1));
    record.setRecordChangeTag(changeTagOf(query.integer(2)));
    return record;
}

// Adds a row to the history and returns its sequence number. The caller must hold mutex_ and have
// a transaction open, so that the history row and the record change it stands for are committed
// together.
std::int64_t SqliteAccountStore::appendChange(const ZoneID& zone, const std::string& deviceIdentifier)
{
    SqliteStatement(connection_, "INSERT INTO changes (zone_name, owner_name, device) VALUES (?1, ?2, ?3)")
        .bind(1, zone.zoneName)
        .bind(2, zone.ownerName)
        .bind(3, deviceIdentifier)
        .run();
    // SQLite keeps this value per connection, so inserts by other processes do not affect it, and
    // the held mutex keeps other threads from inserting in between.
    SqliteStatement query(connection_, "SELECT last_insert_rowid()");
    query.step();
    return query.integer(0);
}

// Checks the whole batch first and writes only if no item was refused. The check and the writes
// share one transaction, so the tags that were compared are still the current ones when the
// records are replaced.
AccountStore::ModifyResult SqliteAccountStore::modifyRecords(const std::vector<Record>& saves,
                                                       const std::vector<RecordID>& deletes,
                                                       const std::string& deviceIdentifier)
{
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_, true);
    ModifyResult result;
    result.itemErrors = detail::modifyItemErrors(
        saves, deletes,
        [&](const ZoneID& zone) {
            // Repeats the query of hasZone because that method locks mutex_, which is already held
            // here.
            SqliteStatement query(connection_, "SELECT 1 FROM zones WHERE zone_name = ?1 AND owner_name = ?2");
            query.bind(1, zone.zoneName).bind(2, zone.ownerName);
            return query.step();
        },
        [&](const RecordID& id) { return serverRecord(id); });
    // Nothing has been written up to here, so the refused batch leaves tables and history as they
    // were.
    if (!result.itemErrors.empty()) return result;

    for (const auto& record : saves) {
        const RecordID& id = record.recordID();
        // Each item gets a sequence of its own: if the last one was 10, two saves and a deletion
        // get 11, 12 and 13.
        std::int64_t sequence = appendChange(id.zoneID, deviceIdentifier);
        SqliteStatement(connection_, "INSERT OR REPLACE INTO records "
                                     "(zone_name, owner_name, record_name, record_type, fields, seq) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .bind(1, id.zoneID.zoneName)
            .bind(2, id.zoneID.ownerName)
            .bind(3, id.recordName)
            .bind(4, record.recordType())
            .bind(5, record.encodedFields())
            .bind(6, sequence)
            .run();
        // A record saved again after a deletion must lose its tombstone, or a fetch would report
        // it both as changed and as deleted.
        SqliteStatement(connection_, "DELETE FROM tombstones WHERE zone_name = ?1 AND owner_name = ?2 AND "
                                     "record_name = ?3")
            .bind(1, id.zoneID.zoneName)
            .bind(2, id.zoneID.ownerName)
            .bind(3, id.recordName)
            .run();
        // The caller gets a copy with the new tag, which it needs to save the record again without
        // a conflict.
        Record saved = record;
        saved.setRecordChangeTag(changeTagOf(sequence));
        result.saved.push_back(std::move(saved));
    }
    for (const auto& id : deletes) {
        std::int64_t sequence = appendChange(id.zoneID, deviceIdentifier);
        SqliteStatement(connection_, "DELETE FROM records WHERE zone_name = ?1 AND owner_name = ?2 AND record_name = ?3")
            .bind(1, id.zoneID.zoneName)
            .bind(2, id.zoneID.ownerName)
            .bind(3, id.recordName)
            .run();
        // The tombstone carries the deletion's sequence, so a device with an older token learns of
        // it. REPLACE moves an existing tombstone forward.
        SqliteStatement(connection_, "INSERT OR REPLACE INTO tombstones (zone_name, owner_name, record_name, seq) "
                                     "VALUES (?1, ?2, ?3, ?4)")
            .bind(1, id.zoneID.zoneName)
            .bind(2, id.zoneID.ownerName)
            .bind(3, id.recordName)
            .bind(4, sequence)
            .run();
        result.deleted.push_back(id);
    }
    transaction.commit();
    return result;
}

// Returns one page of what changed in the zone after since, or nothing when the zone does not
// exist. A record changed several times appears once, at its latest sequence: saved at 5 and again
// at 9, it comes back to a token of 4 only as 9.
std::optional<AccountStore::ChangePage> SqliteAccountStore::fetchChanges(const ZoneID& zone,
                                                                   std::optional<std::int64_t> since, int limit)
{
    std::lock_guard lock(mutex_);
    // The transaction gives all queries below the same view of the database, so the latest
    // sequence cannot include a change of another process that the page has missed.
    SqliteTransaction transaction(connection_, false);
    {
        SqliteStatement query(connection_, "SELECT 1 FROM zones WHERE zone_name = ?1 AND owner_name = ?2");
        query.bind(1, zone.zoneName).bind(2, zone.ownerName);
        if (!query.step()) return std::nullopt;
    }
    ChangePage page;
    // Current records and tombstones are merged in order of sequence. The last column tells them
    // apart, 1 for a deletion, whose type and fields are empty texts.
    SqliteStatement query(connection_,
                          "SELECT record_name, record_type, fields, seq, 0 FROM records "
                          "WHERE zone_name = ?1 AND owner_name = ?2 AND seq > ?3 "
                          "UNION ALL SELECT record_name, '', '', seq, 1 FROM tombstones "
                          "WHERE zone_name = ?1 AND owner_name = ?2 AND seq > ?3 "
                          "ORDER BY 4 LIMIT ?4");
    // One row more than the limit is requested, only to learn whether another page follows.
    // Without a token the search starts at 0, before the first sequence.
    query.bind(1, zone.zoneName).bind(2, zone.ownerName).bind(3, since.value_or(0)).bind(4, std::int64_t{limit} + 1);
    int rows = 0;
    while (query.step()) {
        // With a limit of 2 and three matching rows, the first two are added and the third only
        // sets moreComing. Its sequence does not reach the token, so the next page starts with it.
        if (rows++ == limit) {
            page.moreComing = true;
            break;
        }
        // Moves with each added row, so a cut-off page ends with the sequence of the last row it
        // delivered.
        page.token = query.integer(3);
        addToPage(page, zone, query.text(0), query.integer(4) != 0, query.text(1), query.text(2), page.token);
    }
    // The first value spans the history of all zones, the second only the purges of this one. Both
    // are 0 when there are no rows.
    SqliteStatement latest(connection_, "SELECT (SELECT COALESCE(MAX(seq), 0) FROM changes), "
                                        "(SELECT COALESCE(MAX(seq), 0) FROM purges WHERE zone_name = ?1 AND "
                                        "owner_name = ?2)");
    latest.bind(1, zone.zoneName).bind(2, zone.ownerName);
    latest.step();
    detail::finishPage(page, since, latest.integer(0), latest.integer(1));
    transaction.commit();
    return page;
}

// Removes records without writing a tombstone or a history row, and notes how far the zone has
// been purged so that devices with older tokens can be told to start over.
void SqliteAccountStore::purgeRecords(const ZoneID& zone, const std::vector<Record>& records)
{
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(connection_, true);
    std::int64_t purgedThrough = 0;
    for (const auto& record : records) {
        auto sequence = record.recordChangeTag() ? detail::sequenceOfChangeTag(*record.recordChangeTag()) : std::nullopt;
        // Skips a record without a usable change tag and one that belongs to another zone.
        if (!sequence || record.recordID().zoneID != zone) continue;
        // The sequence in the condition deletes the record only in the version the caller knows.
        // One that was saved since has a higher sequence and stays.
        SqliteStatement(connection_, "DELETE FROM records WHERE zone_name = ?1 AND owner_name = ?2 AND "
                                     "record_name = ?3 AND seq = ?4")
            .bind(1, zone.zoneName)
            .bind(2, zone.ownerName)
            .bind(3, record.recordID().recordName)
            .bind(4, *sequence)
            .run();
        // changes() counts the rows of the latest INSERT, UPDATE or DELETE, so no such statement
        // may come between it and the deletion.
        SqliteStatement changed(connection_, "SELECT changes()");
        // Only records really removed count: if those with sequences 7 and 9 go and the one with
        // 12 has changed since, the mark is 9.
        if (changed.step() && changed.integer(0) > 0) purgedThrough = std::max(purgedThrough, *sequence);
    }
    // MAX keeps the mark from moving back when a later purge covers only older records. If nothing
    // was removed, no mark is written.
    if (purgedThrough > 0)
        SqliteStatement(connection_, "INSERT INTO purges (zone_name, owner_name, seq) VALUES (?1, ?2, ?3) "
                                     "ON CONFLICT (zone_name, owner_name) DO UPDATE SET seq = MAX(seq, excluded.seq)")
            .bind(1, zone.zoneName)
            .bind(2, zone.ownerName)
            .bind(3, purgedThrough)
            .run();
    transaction.commit();
}

// Lists, once each, the zones that another device changed after since, and sets latest to where
// the next call should continue.
std::vector<ZoneID> SqliteAccountStore::zonesChangedByOthers(std::int64_t since, const std::string& deviceIdentifier,
                                                       std::int64_t& latest)
{
    std::lock_guard lock(mutex_);
    std::set<ZoneID> zones;
    // Stays at since when there is nothing newer.
    latest = since;
    SqliteStatement query(connection_, "SELECT seq, zone_name, owner_name, device FROM changes WHERE seq > ?1 "
                                       "ORDER BY seq");
    query.bind(1, since);
    while (query.step()) {
        // Advances over the device's own changes too, so they are not read again next time
        // although their zones are not reported.
        latest = query.integer(0);
        if (query.text(3) != deviceIdentifier) zones.insert(ZoneID{query.text(1), query.text(2)});
    }
    return {zones.begin(), zones.end()};
}

std::unique_ptr<ChangeWatcher> SqliteAccountStore::watchChanges(std::function<void()> changed)
{
    // The database file itself is watched, so the notice does not depend on which process made the
    // change.
    return std::make_unique<DatabaseFileWatcher>(path_, std::move(changed));
}

namespace {

// An account name as a file name: letters, digits, "-", "_" and "." stay,
// every other byte becomes "%XX", so no name reaches outside the directory.
std::string fileNameOfAccount(const std::string& account)
{
    std::string out;
    // Read as unsigned so that bytes above 127 give valid indexes into the hex digits below.
    for (unsigned char c : account) {
        // A dot is kept only after the first character: ".." becomes "%2E.", and "a/b" becomes
        // "a%2Fb". The percent sign is escaped as well, so two different accounts do not end up
        // with the same text.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || (c == '.' && !out.empty());
        if (plain) {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string SqliteBackend::pathOfAccount(const std::string& account) const
{
    return directory_ + "/" + fileNameOfAccount(account) + ".sqlite";
}

// Opens the account's store, creating the directory and file when missing. Returns null if the
// database cannot be opened for a reason other than corruption, or if the second attempt fails as
// well.
std::shared_ptr<AccountStore> SqliteBackend::open(const std::string& account) const
{
    foundation::Error error;
    // Only logged; if the directory is really unusable, opening the database below fails and
    // decides the result.
    if (!foundation::createDirectory(directory_, &error))
        foundation::logf(foundation::LogLevel::Error, "[Device open] %s", error.description().c_str());
    const std::string path = pathOfAccount(account);
    try {
        return std::make_shared<SqliteAccountStore>(path);
    } catch (const detail::SqliteError& failure) {
        foundation::logf(foundation::LogLevel::Error, "[Device open] %s", failure.what());
        // A database that is merely locked or unreadable must stay in place, since its data may be
        // intact; only corruption leads to a fresh start.
        if (!failure.isCorruption()) return nullptr;
    }
    // The write-ahead log and shared-memory files move along, because SQLite would otherwise find
    // the old log beside the new database. Their suffix goes after ".corrupt", so they still match
    // the name of the moved database. The identity file is left where it is.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        if (std::filesystem::exists(path + suffix, ec))
            std::filesystem::rename(path + suffix, path + ".corrupt" + suffix, ec);
    }
    foundation::logf(foundation::LogLevel::Error, "[Device open] %s set aside as %s.corrupt", path.c_str(),
                     path.c_str());
    try {
        // Creates an empty database that takes its identity from the remaining identity file.
        return std::make_shared<SqliteAccountStore>(path);
    } catch (const detail::SqliteError& failure) {
        foundation::logf(foundation::LogLevel::Error, "[Device open] %s", failure.what());
        return nullptr;
    }
}

}  // namespace cloud
