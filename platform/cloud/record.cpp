/*
 * Holds a record's field values in memory and turns the record into two separate JSON texts and
 * back. One carries type, identity and change tag for a device to keep; the other carries only the
 * field values, as the account store writes them to its table. Neither contains the other's part,
 * so a store rebuilds a record by constructing it from type and identity, then setting the fields
 * and the tag.
 */
#include "platform/cloud/record.h"

#include "platform/foundation/json.h"

namespace cloud {

using foundation::Value;

Record::Record(std::string recordType, RecordID recordID)
    : recordType_(std::move(recordType)), recordID_(std::move(recordID))
{
}

Value Record::objectForKey(const std::string& key) const
{
    auto it = fields_.find(key);
    return it == fields_.end() ? Value() : it->second;
}

// Erasing on null keeps nulls out of fields_, so a missing field and a field set to null look the
// same to readers and in the stored text.
void Record::setObject(const std::string& key, const Value& value)
{
    if (value.isNull()) fields_.erase(key);
    else fields_[key] = value;
}

foundation::Data Record::encodeSystemFields() const
{
    // A record without a change tag writes a null here, which fromSystemFields reads back as no
    // tag.
    Value system = Value::dictionary({{"recordType", recordType_},
                                      {"recordName", recordID_.recordName},
                                      {"zoneName", recordID_.zoneID.zoneName},
                                      {"ownerName", recordID_.zoneID.ownerName},
                                      {"changeTag", changeTag_ ? Value(*changeTag_) : Value()}});
    std::string text = foundation::writeJson(system);
    return foundation::Data(text.begin(), text.end());
}

// Type, record name, zone name and owner must all be present as texts, otherwise nothing is
// returned. The tag is optional, and the rebuilt record has no field values.
std::optional<Record> Record::fromSystemFields(const foundation::Data& data)
{
    auto parsed = foundation::parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!parsed) return std::nullopt;
    const Value& v = *parsed.value;
    auto* type = v["recordType"].getString();
    auto* name = v["recordName"].getString();
    auto* zone = v["zoneName"].getString();
    auto* owner = v["ownerName"].getString();
    if (!type || !name || !zone || !owner) return std::nullopt;
    Record record(*type, RecordID{*name, ZoneID{*zone, *owner}});
    if (auto* tag = v["changeTag"].getString()) record.changeTag_ = *tag;
    return record;
}

// Each field is {"<kind>": value} so that dates and numbers keep their kind.
std::string Record::encodedFields() const
{
    foundation::Dictionary out;
    // An integer 5 under "n" becomes {"n": {"integer": 5}}, and a date becomes its seconds since
    // 1970. A value of another kind matches no branch and is left out of the text.
    for (const auto& [key, value] : fields_) {
        if (value.isDate())
            out.emplace(key, Value::dictionary({{"date", value.asDate().timeIntervalSince1970()}}));
        else if (value.isString()) out.emplace(key, Value::dictionary({{"string", value}}));
        else if (value.isInteger()) out.emplace(key, Value::dictionary({{"integer", value}}));
        else if (value.isDouble()) out.emplace(key, Value::dictionary({{"double", value}}));
    }
    return foundation::writeJson(Value(std::move(out)));
}

void Record::setEncodedFields(const std::string& text)
{
    // Cleared before parsing, so unreadable text leaves the record without fields instead of with
    // its earlier ones.
    fields_.clear();
    auto parsed = foundation::parseJson(text);
    if (!parsed) return;
    auto* all = parsed.value->getDictionary();
    if (!all) return;
    // An entry whose wrapper holds none of the four kinds is skipped, and the others are still
    // read.
    for (const auto& [key, wrapped] : *all) {
        if (auto seconds = wrapped["date"].getDouble()) fields_[key] = Value(foundation::Date(*seconds));
        else if (wrapped["string"].isString()) fields_[key] = wrapped["string"];
        else if (wrapped["integer"].isInteger()) fields_[key] = wrapped["integer"];
        else if (wrapped["double"].isNumber()) fields_[key] = Value(*wrapped["double"].getDouble());
    }
}

}  // namespace cloud
