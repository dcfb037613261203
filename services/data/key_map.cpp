/*
 * Copies members of a JSON record into an object's properties. A key map is first resolved against
 * the class, which splits the key paths once; writeRecord then walks the entries in order, finds
 * each member, converts it to the property's kind, writes it and reads integers back. The populate
 * and replace functions differ only in whether writeRecord gets defaults. Defaults are matched to
 * entries by index, so both must come from the same resolved map.
 */
#include "services/data/key_map.h"

#include "services/data/model_converters.h"
#include "platform/foundation/object_class.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

using foundation::PropertyKind;
using foundation::Value;

namespace {

// The member a list of member names reaches, or null.
const Value* memberAt(const Value& json, const std::vector<std::string>& members)
{
    // Walks by pointer without copying, so the result points into the caller's JSON and lives only
    // as long as that does. An empty member list gives the JSON value itself.
    const Value* current = &json;
    for (const auto& member : members) {
        auto* dictionary = current->getDictionary();
        if (!dictionary) return nullptr;
        auto it = dictionary->find(member);
        if (it == dictionary->end()) return nullptr;
        current = &it->second;
    }
    return current;
}

// Splits at each dot and keeps empty pieces: "category.value" gives "category" and "value", "a..b"
// gives "a", "" and "b", and an empty path gives one empty name, which is looked up like another.
std::vector<std::string> membersOf(std::string_view keyPath)
{
    std::vector<std::string> members;
    while (true) {
        auto dot = keyPath.find('.');
        // With no dot left, the length is npos and substr takes the whole remainder as the last
        // name.
        members.emplace_back(keyPath.substr(0, dot));
        if (dot == std::string_view::npos) return members;
        keyPath.remove_prefix(dot + 1);
    }
}

}  // namespace

std::optional<Value> valueAtKeyPath(const Value& json, std::string_view keyPath)
{
    if (auto* found = memberAt(json, membersOf(keyPath))) return *found;
    return std::nullopt;
}

ResolvedKeyMap resolveKeyMap(const foundation::ClassInfo& info, const KeyMap& keyMap)
{
    ResolvedKeyMap resolved;
    resolved.reserve(keyMap.size());
    for (const auto& [propertyName, keyPath] : keyMap) {
        const foundation::Property* property = info.property(propertyName);
        // The entry keeps a pointer to the class's property, so the class info must outlive the
        // resolved map. Skipped names leave no gap, so indexes count resolved entries, not key map
        // entries.
        if (property && property->isWritable()) resolved.push_back({property, keyPath, membersOf(keyPath)});
    }
    return resolved;
}

namespace {

// A flag or character from text: "true"/"false" in any case, otherwise the
// low eight bits of the first character (so "0" stores 48 and reads as set).
std::optional<Value> flagFromText(const std::string& text)
{
    if (foundation::compareStrings(text, "true", foundation::kCaseInsensitive) == 0) return Value(1);
    if (foundation::compareStrings(text, "false", foundation::kCaseInsensitive) == 0) return Value(0);
    // Empty text has no first character to store, so the property keeps its value and the key path
    // is reported.
    if (text.empty()) return std::nullopt;
    // Going through unsigned char keeps bytes from 0x80 up positive; "yes" stores 121, the code of
    // "y".
    return Value(static_cast<int>(static_cast<unsigned char>(text.front())));
}

// The value to store for a JSON value under a property of the given kind:
// the JSON value itself or one made in `made`; null when the property keeps
// its value.
const Value* converted(PropertyKind kind, const Value& json, std::optional<Value>& made)
{
    // Parks the new value in the caller's `made` and returns its address. The next conversion that
    // makes a value overwrites it, so the result must be used before then.
    auto make = [&made](std::optional<Value> value) -> const Value* {
        made = std::move(value);
        return made ? &*made : nullptr;
    };
    const bool isNumber = json.isInteger() || json.isDouble() || json.isBool();
    switch (kind) {
    case PropertyKind::Text:
        if (json.isNull()) return nullptr;
        if (isNumber) return make(Value(gvn_stringFromNumber(json)));
        if (json.isArray()) return make(Value(json.description()));
        // Text passes as it is, and so does a dictionary, which leaves the decision to the write.
        return &json;
    case PropertyKind::Number:
        if (json.isNull()) return nullptr;
        if (auto* text = json.getString()) return make(gvn_numberFromString(*text));
        return &json;
    case PropertyKind::Date:
        if (json.isNull()) return nullptr;
        if (auto* text = json.getString()) {
            // The parsed date is wrapped in a value here; unreadable text gives null and is
            // reported by writeRecord.
            if (auto date = gvn_dateFromString(*text)) return make(Value(*date));
            return nullptr;
        }
        return &json;
    case PropertyKind::Object:
        if (json.isNull()) return nullptr;
        return &json;
    // Null needs no test of its own: it is neither text nor a number and ends at the null return.
    case PropertyKind::Integer:
    case PropertyKind::Floating:
        if (auto* text = json.getString()) return make(gvn_numberFromString(*text));
        if (isNumber) return &json;
        return nullptr;
    case PropertyKind::Flag:
        if (auto* text = json.getString()) return make(flagFromText(*text));
        // Only the low eight bits count: 257 stores 1 and 256 stores 0.
        if (auto i = json.getInteger()) return make(Value(static_cast<int>(static_cast<std::uint8_t>(*i))));
        return nullptr;
    }
    return nullptr;
}

// Whether the property holds what the JSON value says: an integer that did
// not fit the property's type reads back as another number.
bool tookValue(const foundation::Property& property, const foundation::Object& target, const Value& value)
{
    // Without a getter there is nothing to compare, and a fractional value under an integer
    // property is not compared either; both count as taken.
    if (property.kind != PropertyKind::Integer || !property.get || !value.isInteger()) return true;
    return property.get(target).getInteger() == value.getInteger();
}

}  // namespace

std::vector<std::string> gvn_populatePropertyAttributesWithDictionary(foundation::Object& target, const Value& json,
                                                                      const KeyMap& keyMap)
{
    return gvn_populatePropertyAttributesWithDictionary(target, json, resolveKeyMap(target.classInfo(), keyMap));
}

namespace {

bool writeProperty(const foundation::Property& property, foundation::Object& target, const Value& value)
{
    // A property with its own setter is left to it; the change notifications below surround direct
    // storage writes only.
    if (property.set) return property.set(target, value);
    target.willChangeValueForKey(property.name);
    const bool set = property.setStorage(target, value);
    // Sent even when the storage refuses the value, so each willChange call has its didChange.
    target.didChangeValueForKey(property.name);
    return set;
}

// Writes the record's members; with `defaults`, an absent or null member
// writes its property's default.
std::vector<std::string> writeRecord(foundation::Object& target, const Value& json, const ResolvedKeyMap& keyMap,
                                     const std::vector<Value>* defaults)
{
    std::vector<std::string> unreadable;
    // An empty record changes nothing when populating, but with defaults it must still go through
    // the loop, since each absent member then resets its property.
    if (keyMap.empty() || (!defaults && json.size() == 0)) return unreadable;
    // Declared outside the loop because `value` may point into it until the write and the
    // read-back are done.
    std::optional<Value> made;
    for (std::size_t index = 0; index < keyMap.size(); ++index) {
        const auto& [property, keyPath, members] = keyMap[index];
        const Value* found = memberAt(json, members);
        if (defaults && (!found || found->isNull())) {
            // `defaults` needs an entry for each resolved property. The result of this write is
            // not reported, as the record holds no value to blame.
            writeProperty(*property, target, (*defaults)[index]);
            continue;
        }
        if (!found) continue;
        const Value* value = converted(property->kind, *found, made);
        if (!value) {
            // A null member counts as having no value, so it is passed over silently; only a value
            // that is there but does not convert is reported.
            if (!found->isNull()) unreadable.push_back(keyPath);
            continue;
        }
        // The order matters: the read-back can judge the number only after the write, and is
        // skipped when the write is refused.
        if (!writeProperty(*property, target, *value) || !tookValue(*property, target, *value))
            unreadable.push_back(keyPath);
    }
    return unreadable;
}

}  // namespace

std::vector<std::string> gvn_populatePropertyAttributesWithDictionary(foundation::Object& target, const Value& json,
                                                                      const ResolvedKeyMap& keyMap)
{
    return writeRecord(target, json, keyMap, nullptr);
}

std::vector<std::string> gvn_replacePropertyAttributesWithDictionary(foundation::Object& target, const Value& json,
                                                                     const ResolvedKeyMap& keyMap,
                                                                     const std::vector<Value>& defaults)
{
    return writeRecord(target, json, keyMap, &defaults);
}

std::vector<Value> gvn_propertyValues(const foundation::Object& model, const ResolvedKeyMap& keyMap)
{
    std::vector<Value> values;
    values.reserve(keyMap.size());
    // A property without a getter adds a null value, which keeps the list aligned with the key
    // map.
    for (const auto& mapped : keyMap) values.push_back(mapped.property->get ? mapped.property->get(model) : Value());
    return values;
}

}  // namespace ovl
