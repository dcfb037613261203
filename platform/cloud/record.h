#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/foundation/value.h"

namespace cloud {

inline constexpr const char* kDefaultOwnerName = "__defaultOwner__";

// Names a record zone of a database: the zone's name and its owner.
struct ZoneID {
    std::string zoneName;
    std::string ownerName = kDefaultOwnerName;

    // The key of the zone's item error in a partial failure.
    std::string key() const { return ownerName + "/" + zoneName; }
    auto operator<=>(const ZoneID&) const = default;
};

// Names a record: its name within its zone.
struct RecordID {
    std::string recordName;
    ZoneID zoneID;

    std::string key() const { return zoneID.key() + "/" + recordName; }
    auto operator<=>(const RecordID&) const = default;
};

// A record of the cloud database: a type, an identity, the server's change
// tag (empty until the server has seen the record) and named field values
// (texts, integers, doubles and dates).
class Record {
public:
    Record(std::string recordType, RecordID recordID);

    const std::string& recordType() const { return recordType_; }
    const RecordID& recordID() const { return recordID_; }
    const std::optional<std::string>& recordChangeTag() const { return changeTag_; }

    // The field's value; null when it has none.
    foundation::Value objectForKey(const std::string& key) const;
    // Sets a field; a null value removes it.
    void setObject(const std::string& key, const foundation::Value& value);
    const std::map<std::string, foundation::Value>& fields() const { return fields_; }

    // The system fields (type, identity, change tag) without field values:
    // what a device keeps to save the record again later.
    foundation::Data encodeSystemFields() const;
    // A record rebuilt from encoded system fields; nothing when the bytes are
    // not such an encoding.
    static std::optional<Record> fromSystemFields(const foundation::Data& data);

    // The field values as stored by the database, and back.
    std::string encodedFields() const;
    void setEncodedFields(const std::string& text);
    void setRecordChangeTag(std::optional<std::string> tag) { changeTag_ = std::move(tag); }

private:
    std::string recordType_;
    RecordID recordID_;
    std::optional<std::string> changeTag_;
    std::map<std::string, foundation::Value> fields_;
};

}  // namespace cloud
