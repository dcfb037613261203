/*
 * Keeps the bookkeeping around change numbers in one place: turning them into record tags, judging
 * a modify by those tags, and filling and closing a page of changes. Nothing here touches a
 * database; modifyItemErrors() gets its zone and record lookups as callbacks, and the page
 * functions work on values handed in.
 */
#include "platform/cloud/store_rules.h"

#include <algorithm>
#include <charconv>
#include <random>

namespace cloud::detail {

std::string randomHex(int length)
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string out;
    for (int i = 0; i < length; ++i) out += "0123456789abcdef"[digit(device)];
    return out;
}

std::string changeTagOf(std::int64_t sequence) { return std::to_string(sequence); }

std::optional<std::int64_t> sequenceOfChangeTag(const std::string& tag)
{
    std::int64_t sequence = 0;
    auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), sequence);
    // The whole text must be one positive number: "12" gives 12, while "12x", "0", "-3" and a
    // number too big for 64 bits give nothing.
    if (error != std::errc() || end != tag.data() + tag.size() || sequence <= 0) return std::nullopt;
    return sequence;
}

void finishPage(AccountStore::ChangePage& page, std::optional<std::int64_t> since, std::int64_t latest,
                std::int64_t purgedThrough)
{
    const std::int64_t from = since.value_or(0);
    // With changes purged through 7, a token at 4 has missed some and one at 7 has not. A fetch
    // without a token starts from nothing, so it cannot be purged.
    page.tokenPurged = since && from < purgedThrough;
    page.tokenExpired = from > latest || page.tokenPurged;
    // While more is coming, the token stays as the caller set it. The maximum keeps it from moving
    // back: since 9 with latest 5 leaves 9.
    if (!page.moreComing) page.token = std::max(latest, from);
}

std::map<std::string, CloudError> modifyItemErrors(
    const std::vector<Record>& saves, const std::vector<RecordID>& deletes,
    const std::function<bool(const ZoneID&)>& zoneExists,
    const std::function<std::optional<Record>(const RecordID&)>& serverRecord)
{
    std::map<std::string, CloudError> errors;
    for (const auto& record : saves) {
        const std::string key = record.recordID().key();
        if (!zoneExists(record.recordID().zoneID)) {
            errors[key] = CloudError::make(CloudErrorCode::ZoneNotFound, "Zone does not exist");
            continue;
        }
        auto server = serverRecord(record.recordID());
        // The tags are compared as optionals, so a save without a tag over an existing record is a
        // conflict too. The error carries the server's copy.
        if (server && server->recordChangeTag() != record.recordChangeTag()) {
            CloudError error = CloudError::make(CloudErrorCode::ServerRecordChanged, "Record was changed on the server");
            error.serverRecord = std::make_shared<const Record>(*server);
            errors[key] = std::move(error);
        } else if (!server && record.recordChangeTag()) {
            errors[key] = CloudError::make(CloudErrorCode::UnknownItem, "Record no longer exists");
        }
    }
    for (const auto& id : deletes)
        if (!serverRecord(id)) errors[id.key()] = CloudError::make(CloudErrorCode::UnknownItem, "Record does not exist");
    return errors;
}

void addToPage(AccountStore::ChangePage& page, const ZoneID& zone, std::string recordName, bool deleted,
               std::string recordType, const std::string& encodedFields, std::int64_t sequence)
{
    RecordID id{std::move(recordName), zone};
    // A deletion passes on only its ID; type, fields and sequence are ignored.
    if (deleted) {
        page.deleted.push_back(std::move(id));
        return;
    }
    Record record(std::move(recordType), std::move(id));
    record.setEncodedFields(encodedFields);
    record.setRecordChangeTag(changeTagOf(sequence));
    page.changed.push_back(std::move(record));
}

}  // namespace cloud::detail
