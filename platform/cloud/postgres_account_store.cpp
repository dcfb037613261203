/*
 * Keeps one account's zones, subscriptions, records and numbered history in PostgreSQL, and opens
 * such stores by account name. Requests made after construction go over one connection under one
 * mutex. A write takes its numbers from last_seq, logs them in changes, and leaves a record either
 * as a row in records or as a tombstone, stamped with its number. That number gives the record's
 * change tag and the token by which fetchChanges and zonesChangedByOthers read onward. Statements
 * carry no account filter: row-level security narrows them to the connected role's rows.
 */
#include "platform/cloud/postgres_account_store.h"

#include <map>
#include <set>

#include <openssl/evp.h>

#include "platform/cloud/postgres_change_listener.h"
#include "platform/cloud/store_rules.h"
#include "platform/foundation/log.h"

namespace cloud {

using detail::arrayLiteral;
using detail::PostgresTransaction;

namespace {

// Two lowercase hex digits per digest byte, high half first: byte 0xAF becomes "af". MD5 gives 32
// characters, SHA-256 gives 64.
std::string hexDigest(const std::string& text, const EVP_MD* kind)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, kind, nullptr);
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += "0123456789abcdef"[digest[i] >> 4];
        out += "0123456789abcdef"[digest[i] & 15];
    }
    return out;
}

// The rows of a batch as the text arrays the statements unnest.
struct Columns {
    // Parallel arrays: one index means one record in all of them. add leaves types and fields
    // alone, so a caller that sends those pushes one entry of each per add; unnest would fill a
    // shorter array up with NULLs.
    std::vector<std::string> zones, owners, names, types, fields, sequences;
    void add(const RecordID& id, std::int64_t sequence)
    {
        zones.push_back(id.zoneID.zoneName);
        owners.push_back(id.zoneID.ownerName);
        names.push_back(id.recordName);
        sequences.push_back(std::to_string(sequence));
    }
};

}  // namespace

// login_ is copied before the parameter is moved into connection_, which holds because login_ is
// declared first. The copy serves location and the separate connection of watchChanges.
PostgresAccountStore::PostgresAccountStore(detail::PostgresLogin login) : login_(login), connection_(std::move(login))
{
    // A random identity is offered on every open, but a clash with an existing row makes the
    // insert do nothing, so an account keeps the identity it first got.
    connection_.execute("INSERT INTO ovl_cloud.accounts (identity) VALUES ($1) ON CONFLICT DO NOTHING",
                        {detail::randomHex(32)});
    // Read back rather than taken from the insert, since an older identity may have won. More or
    // fewer rows than one means the role does not see exactly its own account, and the store
    // refuses to open.
    auto row = connection_.execute("SELECT identity FROM ovl_cloud.accounts");
    if (row.rows() != 1) throw StoreError("the account has no identity row", StoreError::Kind::Failure);
    identity_ = row.text(0, 0);
}

// Runs work with the mutex held and hands back its result, if it has one. The mutex is not
// recursive: work must not call another method that locks.
template <class Work>
auto PostgresAccountStore::locked(Work&& work)
{
    std::lock_guard lock(mutex_);
    return work();
}

std::string PostgresAccountStore::location() const
{
    return detail::PostgresConnection::describe(login_.address) + "#" + login_.user;
}

// The result has 42 characters, all lowercase letters, digits or underscores. It so fits
// PostgreSQL's 63-byte limit for names and can stand unquoted in LISTEN.
std::string PostgresAccountStore::channelOfAccount(const std::string& role) { return "ovl_cloud_" + hexDigest(role, EVP_md5()); }

// Keeps the first 32 hex digits (128 bits) of the SHA-256, 44 characters with the prefix. Changing
// the prefix, the hashed text or the length would make existing accounts connect as different
// roles.
std::string PostgresAccountStore::roleOfAccount(const std::string& account)
{
    return "ovl_account_" + hexDigest("ovl-cloud-account\n" + account, EVP_sha256()).substr(0, 32);
}

// Needs no lock: identity_ is set in the constructor and not changed afterwards.
std::string PostgresAccountStore::identity() { return identity_; }

std::int64_t PostgresAccountStore::latestSequence()
{
    return locked([&] {
        // MAX without GROUP BY yields one row even over no rows, and COALESCE turns its NULL into
        // 0, so reading row 0 is valid.
        auto row = connection_.execute("SELECT COALESCE(MAX(last_seq), 0) FROM ovl_cloud.accounts");
        return row.integer(0, 0);
    });
}

bool PostgresAccountStore::hasZone(const ZoneID& zone)
{
    return locked([&] {
        return connection_
                   .execute("SELECT 1 FROM ovl_cloud.zones WHERE zone_name = $1 AND owner_name = $2",
                            {zone.zoneName, zone.ownerName})
                   .rows() > 0;
    });
}

void PostgresAccountStore::saveZone(const ZoneID& zone)
{
    locked([&] {
        // Saving a zone that exists already changes nothing and is no error.
        connection_.execute("INSERT INTO ovl_cloud.zones (zone_name, owner_name) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                            {zone.zoneName, zone.ownerName});
    });
}

std::vector<Subscription> PostgresAccountStore::subscriptions()
{
    return locked([&] {
        // The loop reads columns by position, so the select list and the indexes 0 to 4 must
        // change together.
        auto rows = connection_.execute("SELECT subscription_id, zone_name, owner_name, options, content_available "
                                        "FROM ovl_cloud.subscriptions ORDER BY subscription_id");
        std::vector<Subscription> out;
        for (int i = 0; i < rows.rows(); ++i)
            out.push_back(Subscription{rows.text(i, 0), ZoneID{rows.text(i, 1), rows.text(i, 2)},
                                       static_cast<int>(rows.integer(i, 3)), rows.boolean(i, 4)});
        return out;
    });
}

void PostgresAccountStore::saveSubscription(const Subscription& subscription)
{
    locked([&] {
        // Saving a known subscription ID replaces its zone and options. The insert gives no
        // account value although the conflict key includes it; the database supplies that column.
        connection_.execute(
            "INSERT INTO ovl_cloud.subscriptions (subscription_id, zone_name, owner_name, options, content_available) "
            "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (account, subscription_id) DO UPDATE SET "
            "zone_name = EXCLUDED.zone_name, owner_name = EXCLUDED.owner_name, options = EXCLUDED.options, "
            "content_available = EXCLUDED.content_available",
            {subscription.subscriptionID, subscription.zoneID.zoneName, subscription.zoneID.ownerName,
             std::to_string(subscription.options), subscription.shouldSendContentAvailable ? "true" : "false"});
    });
}

// All or nothing: one item error returns before the first write, with itemErrors filled and
// nothing saved or deleted. Otherwise the log, the records, the tombstones and last_seq commit
// together.
AccountStore::ModifyResult PostgresAccountStore::modifyRecords(const std::vector<Record>& saves,
                                                               const std::vector<RecordID>& deletes,
                                                               const std::string& deviceIdentifier)
{
    std::lock_guard lock(mutex_);
    // Declared after the lock, so on an early return or an exception the rollback is sent before
    // the mutex is released.
    PostgresTransaction transaction(connection_);
    // The account's row stays locked to the commit: one writer at a time.
    std::int64_t last = connection_.execute("SELECT last_seq FROM ovl_cloud.accounts FOR UPDATE").integer(0, 0);

    std::set<ZoneID> zones;
    // Loaded whole, and after the account's row is locked, so that the checks below need no
    // request per item.
    auto zoneRows = connection_.execute("SELECT zone_name, owner_name FROM ovl_cloud.zones");
    for (int i = 0; i < zoneRows.rows(); ++i) zones.insert(ZoneID{zoneRows.text(i, 0), zoneRows.text(i, 1)});

    // Saves and deletes are looked up together in one query. The sequence 0 is a filler that is
    // not sent.
    Columns asked;
    for (const auto& record : saves) asked.add(record.recordID(), 0);
    for (const auto& id : deletes) asked.add(id, 0);
    // The stored state of the records this batch names. A record without a row, being new or
    // deleted, is simply absent.
    std::map<RecordID, Record> server;
    auto rows = connection_.execute(
        "SELECT r.zone_name, r.owner_name, r.record_name, r.record_type, r.fields, r.seq FROM ovl_cloud.records r "
        "JOIN unnest($1::text[], $2::text[], $3::text[]) AS a(zone_name, owner_name, record_name) "
        "USING (zone_name, owner_name, record_name)",
        {arrayLiteral(asked.zones), arrayLiteral(asked.owners), arrayLiteral(asked.names)});
    for (int i = 0; i < rows.rows(); ++i) {
        RecordID id{rows.text(i, 2), ZoneID{rows.text(i, 0), rows.text(i, 1)}};
        Record record(rows.text(i, 3), id);
        record.setEncodedFields(rows.text(i, 4));
        record.setRecordChangeTag(detail::changeTagOf(rows.integer(i, 5)));
        // A record named twice in the batch is joined twice; emplace keeps the first copy and
        // ignores the equal second.
        server.emplace(id, std::move(record));
    }

    ModifyResult result;
    // Both callbacks answer from the sets loaded above, so checking sends nothing to the server.
    result.itemErrors = detail::modifyItemErrors(
        saves, deletes, [&](const ZoneID& zone) { return zones.contains(zone); },
        [&](const RecordID& id) -> std::optional<Record> {
            auto it = server.find(id);
            if (it == server.end()) return std::nullopt;
            return it->second;
        });
    // No number has been used up yet, and leaving here rolls back, which also frees the account's
    // row. An empty batch ends the same way.
    if (!result.itemErrors.empty() || (saves.empty() && deletes.empty())) return result;

    // One change per item, numbered in the order given: saves, then deletes.
    // A record named twice keeps its last write.
    Columns changes, written, removed;
    // lastWrite holds indexes into result.saved, lastRemoval indexes into changes.sequences.
    // Reducing to one entry per record is required: PostgreSQL rejects an ON CONFLICT DO UPDATE
    // that meets the same row twice in one statement.
    std::map<RecordID, std::size_t> lastWrite, lastRemoval;
    std::vector<std::string> writtenTypes, writtenFields;
    for (const auto& record : saves) {
        // With last at 41, saving A, B, A and deleting C uses 42, 43, 44 and 45. lastWrite[A] ends
        // as 2, so A is stored with 44, while changes gets four rows and last_seq becomes 45.
        const std::int64_t sequence = ++last;
        changes.add(record.recordID(), sequence);
        Record saved = record;
        saved.setRecordChangeTag(detail::changeTagOf(sequence));
        lastWrite[record.recordID()] = result.saved.size();
        result.saved.push_back(std::move(saved));
    }
    for (const auto& id : deletes) {
        changes.add(id, ++last);
        // changes already holds the saves, so this index counts them too.
        lastRemoval[id] = changes.sequences.size() - 1;
        result.deleted.push_back(id);
    }
    for (const auto& [id, index] : lastWrite) {
        const Record& record = result.saved[index];
        // Takes the number back out of the tag set above, which works only while changeTagOf
        // begins the tag with that number in decimal.
        written.add(id, std::stoll(*record.recordChangeTag()));
        written.types.push_back(record.recordType());
        written.fields.push_back(record.encodedFields());
    }
    for (const auto& [id, index] : lastRemoval) removed.add(id, std::stoll(changes.sequences[index]));

    // Logs each item, repeats included, with the writing device, by which zonesChangedByOthers
    // leaves out a device's own writes. unnest pairs the arrays by position.
    connection_.execute("INSERT INTO ovl_cloud.changes (seq, zone_name, owner_name, device) "
                        "SELECT * , $4 FROM unnest($1::bigint[], $2::text[], $3::text[])",
                        {arrayLiteral(changes.sequences), arrayLiteral(changes.zones), arrayLiteral(changes.owners),
                         deviceIdentifier});
    // PostgreSQL runs the insert in the WITH part to its end although nothing reads w, so one
    // request does both steps. Dropping the tombstone matters: fetchChanges joins both tables, and
    // a record saved again would otherwise also be reported as gone.
    if (!written.names.empty())
        connection_.execute(
            "WITH w AS (INSERT INTO ovl_cloud.records (zone_name, owner_name, record_name, record_type, fields, seq) "
            "SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::text[], $6::bigint[]) "
            "ON CONFLICT (account, zone_name, owner_name, record_name) DO UPDATE SET "
            "record_type = EXCLUDED.record_type, fields = EXCLUDED.fields, seq = EXCLUDED.seq RETURNING 1) "
            "DELETE FROM ovl_cloud.tombstones t USING unnest($1::text[], $2::text[], $3::text[]) "
            "AS a(zone_name, owner_name, record_name) WHERE t.zone_name = a.zone_name AND "
            "t.owner_name = a.owner_name AND t.record_name = a.record_name",
            {arrayLiteral(written.zones), arrayLiteral(written.owners), arrayLiteral(written.names),
             arrayLiteral(written.types), arrayLiteral(written.fields), arrayLiteral(written.sequences)});
    // The mirror image: the row goes and a tombstone with the deletion's number takes its place,
    // even when there was no row. It runs after the saves, so a record both saved and deleted in a
    // batch that passed the checks ends deleted, as its higher number says.
    if (!removed.names.empty())
        connection_.execute(
            "WITH d AS (DELETE FROM ovl_cloud.records r USING unnest($1::text[], $2::text[], $3::text[]) "
            "AS a(zone_name, owner_name, record_name) WHERE r.zone_name = a.zone_name AND "
            "r.owner_name = a.owner_name AND r.record_name = a.record_name RETURNING 1) "
            "INSERT INTO ovl_cloud.tombstones (zone_name, owner_name, record_name, seq) "
            "SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::bigint[]) "
            "ON CONFLICT (account, zone_name, owner_name, record_name) DO UPDATE SET seq = EXCLUDED.seq",
            {arrayLiteral(removed.zones), arrayLiteral(removed.owners), arrayLiteral(removed.names),
             arrayLiteral(removed.sequences)});
    // Stored in the same transaction as the rows it numbers: a rollback gives the numbers back and
    // the next write uses them again.
    connection_.execute("UPDATE ovl_cloud.accounts SET last_seq = $1", {std::to_string(last)});
    transaction.commit();
    return result;
}

// Returns one page in ascending order of number, or nothing when the zone does not exist. Each
// record appears once, at its latest number, since older versions are not kept.
std::optional<AccountStore::ChangePage> PostgresAccountStore::fetchChanges(const ZoneID& zone,
                                                                           std::optional<std::int64_t> since,
                                                                           int limit)
{
    std::lock_guard lock(mutex_);
    // Without a token the read starts at 0 and so covers all present records and tombstones of the
    // zone.
    const std::int64_t from = since.value_or(0);
    // One statement, one snapshot: the zone, the latest change and the page.
    auto rows = connection_.execute(
        "WITH c AS (SELECT record_name, record_type, fields, seq, false AS gone FROM ovl_cloud.records "
        "WHERE zone_name = $1 AND owner_name = $2 AND seq > $3 "
        "UNION ALL SELECT record_name, '', '', seq, true FROM ovl_cloud.tombstones "
        "WHERE zone_name = $1 AND owner_name = $2 AND seq > $3 ORDER BY seq LIMIT $4) "
        "SELECT EXISTS (SELECT 1 FROM ovl_cloud.zones WHERE zone_name = $1 AND owner_name = $2), "
        "(SELECT COALESCE(MAX(last_seq), 0) FROM ovl_cloud.accounts), "
        "(SELECT COALESCE(MAX(seq), 0) FROM ovl_cloud.purges WHERE zone_name = $1 AND owner_name = $2), c.* "
        "FROM (SELECT 1) AS one LEFT JOIN c ON true ORDER BY c.seq",
        {zone.zoneName, zone.ownerName, std::to_string(from), std::to_string(std::int64_t{limit} + 1)});
    // The left join from a one-row select yields a row even when nothing changed, so a missing
    // zone can be told from an empty page.
    if (rows.rows() == 0 || !rows.boolean(0, 0)) return std::nullopt;
    ChangePage page;
    // Column 6 is the change number; it is NULL only in the filler row of an empty page.
    for (int i = 0; i < rows.rows() && !rows.isNull(i, 6); ++i) {
        // The query asks for one row more than limit. With limit 100, a row at index 100 proves
        // there is more; it is not added, and the token stays at the row before, so the next call
        // begins with it.
        if (i == limit) {
            page.moreComing = true;
            break;
        }
        page.token = rows.integer(i, 6);
        detail::addToPage(page, zone, rows.text(i, 3), rows.boolean(i, 7), rows.text(i, 4), rows.text(i, 5),
                          page.token);
    }
    // The latest and the highest purged number come from the same snapshot as the page, so no
    // write can fall between them.
    detail::finishPage(page, since, rows.integer(0, 1), rows.integer(0, 2));
    return page;
}

// Deletes the given versions without tombstones; what remains is the highest purged number per
// zone, which fetchChanges passes to finishPage.
void PostgresAccountStore::purgeRecords(const ZoneID& zone, const std::vector<Record>& records)
{
    Columns purged;
    for (const auto& record : records) {
        // Records of another zone, without a tag, or with a tag that yields no number are skipped.
        auto sequence = record.recordChangeTag() ? detail::sequenceOfChangeTag(*record.recordChangeTag()) : std::nullopt;
        if (sequence && record.recordID().zoneID == zone) purged.add(record.recordID(), *sequence);
    }
    if (purged.names.empty()) return;
    std::lock_guard lock(mutex_);
    // The number must match as well as the name: a record read at 12 and since saved at 15 stays.
    // HAVING stops MAX over no deleted rows from inserting a NULL mark, and GREATEST keeps a mark
    // of 20 when 12 is purged later.
    connection_.execute(
        "WITH d AS (DELETE FROM ovl_cloud.records r USING unnest($3::text[], $4::bigint[]) AS a(record_name, seq) "
        "WHERE r.zone_name = $1 AND r.owner_name = $2 AND r.record_name = a.record_name AND r.seq = a.seq "
        "RETURNING r.seq) "
        "INSERT INTO ovl_cloud.purges (zone_name, owner_name, seq) SELECT $1, $2, MAX(seq) FROM d HAVING COUNT(*) > 0 "
        "ON CONFLICT (account, zone_name, owner_name) DO UPDATE SET seq = GREATEST(ovl_cloud.purges.seq, EXCLUDED.seq)",
        {zone.zoneName, zone.ownerName, arrayLiteral(purged.names), arrayLiteral(purged.sequences)});
}

// latest also counts the device's own changes, so the caller can move past them: from 40, with 41
// and 42 written by this device, it becomes 42 and no zone is returned. With nothing newer it
// equals since.
std::vector<ZoneID> PostgresAccountStore::zonesChangedByOthers(std::int64_t since, const std::string& deviceIdentifier,
                                                               std::int64_t& latest)
{
    std::lock_guard lock(mutex_);
    auto rows = connection_.execute(
        "SELECT (SELECT COALESCE(MAX(seq), $1) FROM ovl_cloud.changes WHERE seq > $1), z.zone_name, z.owner_name "
        "FROM (SELECT 1) AS one LEFT JOIN (SELECT DISTINCT zone_name, owner_name FROM ovl_cloud.changes "
        "WHERE seq > $1 AND device <> $2) AS z ON true",
        {std::to_string(since), deviceIdentifier});
    latest = rows.integer(0, 0);
    std::vector<ZoneID> zones;
    // When no other device wrote, the left join still gives one row, with NULL zone columns, to
    // carry latest.
    for (int i = 0; i < rows.rows(); ++i)
        if (!rows.isNull(i, 1)) zones.push_back(ZoneID{rows.text(i, 1), rows.text(i, 2)});
    return zones;
}

std::unique_ptr<ChangeWatcher> PostgresAccountStore::watchChanges(std::function<void()> changed)
{
    // The watcher connects separately, so its long waits hold up neither mutex_ nor the store's
    // requests.
    return std::make_unique<PostgresChangeListener>(login_, channelOfAccount(login_.user), std::move(changed));
}

PostgresBackend::PostgresBackend(std::string address, PasswordSource password)
    : address_(std::move(address)), password_(std::move(password))
{
}

// Returns null, after logging, when the address is refused or a StoreError is thrown; other
// exceptions pass through.
std::shared_ptr<AccountStore> PostgresBackend::open(const std::string& account) const
{
    if (detail::PostgresConnection::addressHoldsPassword(address_)) {
        foundation::logf(foundation::LogLevel::Error,
                         "[Device open] the cloud database address holds a password; it is not used (passwords "
                         "belong in the keychain)");
        return nullptr;
    }
    try {
        // The constructor already talks to the server, so a wrong password or an unreachable host
        // shows here and not at first use.
        return std::make_shared<PostgresAccountStore>(
            detail::PostgresLogin{address_, PostgresAccountStore::roleOfAccount(account), password_(account)});
    } catch (const StoreError& failure) {
        foundation::logf(foundation::LogLevel::Error, "[Device open] %s", failure.what());
        return nullptr;
    }
}

}  // namespace cloud
