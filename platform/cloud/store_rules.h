#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/account_store.h"

namespace cloud::detail {

// Rules every back-end of the account store follows alike.

// `length` random lower-case hexadecimal digits.
std::string randomHex(int length);
// The change tag of a record written by change number `sequence`.
std::string changeTagOf(std::int64_t sequence);

// The change number in a change tag; nothing for a tag no change made.
std::optional<std::int64_t> sequenceOfChangeTag(const std::string& tag);

// Ends a page of changes read from `since`: the token becomes the latest
// change; a token beyond it, or before `purgedThrough` (the last change of a
// purged record), has expired.
void finishPage(AccountStore::ChangePage& page, std::optional<std::int64_t> since, std::int64_t latest,
                std::int64_t purgedThrough);

// The item errors of a modify (empty when it may be written): a save over a
// server record needs that record's tag, a save carrying a tag needs the
// record, a delete needs the record, every save needs its zone.
std::map<std::string, CloudError> modifyItemErrors(
    const std::vector<Record>& saves, const std::vector<RecordID>& deletes,
    const std::function<bool(const ZoneID&)>& zoneExists,
    const std::function<std::optional<Record>(const RecordID&)>& serverRecord);

// Adds one row of a zone's history to a page of changes: a record as it is
// now, or the deletion of one.
void addToPage(AccountStore::ChangePage& page, const ZoneID& zone, std::string recordName, bool deleted,
               std::string recordType, const std::string& encodedFields, std::int64_t sequence);

}  // namespace cloud::detail
