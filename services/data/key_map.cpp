#include "services/data/key_map.h"

#include "services/data/model_converters.h"
#include "platform/foundation/object_class.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

using foundation::PropertyKind;
using foundation::Value;

std::optional<Value> valueAtKeyPath(const Value& json, std::string_view keyPath)
{
    const Value* current = &json;
    while (true) {
        auto dot = keyPath.find('.');
        std::string_view member = keyPath.substr(0, dot);
        auto* dictionary = current->getDictionary();
        if (!dictionary) return std::nullopt;
        auto it = dictionary->find(member);
        if (it == dictionary->end()) return std::nullopt;
        current = &it->second;
        if (dot == std::string_view::npos) return *current;
        keyPath.remove_prefix(dot + 1);
    }
}

namespace {

// A flag or character from text: "true"/"false" in any case, otherwise the
// low eight bits of the first character (so "0" stores 48 and reads as set).
std::optional<Value> flagFromText(const std::string& text)
{
    if (foundation::compareStrings(text, "true", foundation::kCaseInsensitive) == 0) return Value(1);
    if (foundation::compareStrings(text, "false", foundation::kCaseInsensitive) == 0) return Value(0);
    if (text.empty()) return std::nullopt;
    return Value(static_cast<int>(static_cast<unsigned char>(text.front())));
}

// The value to store for a JSON value under a property of the given kind, or
// nothing when the property keeps its value.
std::optional<Value> converted(PropertyKind kind, const Value& json)
{
    const bool isNumber = json.isInteger() || json.isDouble() || json.isBool();
    switch (kind) {
    case PropertyKind::Text:
        if (json.isNull()) return std::nullopt;
        if (isNumber) return Value(gvn_stringFromNumber(json));
        if (json.isArray()) return Value(json.description());
        return json;
    case PropertyKind::Number:
        if (json.isNull()) return std::nullopt;
        if (auto* text = json.getString()) return gvn_numberFromString(*text);
        return json;
    case PropertyKind::Date:
        if (json.isNull()) return std::nullopt;
        if (auto* text = json.getString()) {
            if (auto date = gvn_dateFromString(*text)) return Value(*date);
            return std::nullopt;
        }
        return json;
    case PropertyKind::Object:
        if (json.isNull()) return std::nullopt;
        return json;
    case PropertyKind::Integer:
    case PropertyKind::Floating:
        if (auto* text = json.getString()) return gvn_numberFromString(*text);
        if (isNumber) return json;
        return std::nullopt;
    case PropertyKind::Flag:
        if (auto* text = json.getString()) return flagFromText(*text);
        if (auto i = json.getInteger()) return Value(static_cast<int>(static_cast<std::uint8_t>(*i)));
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether the property holds what the JSON value says: an integer that did
// not fit the property's type reads back as another number.
bool tookValue(const foundation::Property& property, const foundation::Object& target, const Value& value)
{
    if (property.kind != PropertyKind::Integer || !property.get || !value.isInteger()) return true;
    return property.get(target).getInteger() == value.getInteger();
}

}  // namespace

std::vector<std::string> gvn_populatePropertyAttributesWithDictionary(foundation::Object& target, const Value& json,
                                                                      const KeyMap& keyMap)
{
    std::vector<std::string> unreadable;
    if (keyMap.empty() || json.size() == 0) return unreadable;
    const foundation::ClassInfo& info = target.classInfo();
    for (const auto& [propertyName, keyPath] : keyMap) {
        auto found = valueAtKeyPath(json, keyPath);
        if (!found) continue;
        const foundation::Property* property = info.property(propertyName);
        if (!property || !property->isWritable()) continue;
        auto value = converted(property->kind, *found);
        if (!value) {
            if (!found->isNull()) unreadable.push_back(keyPath);
            continue;
        }
        bool set = false;
        if (property->set) {
            set = property->set(target, *value);
        } else {
            target.willChangeValueForKey(propertyName);
            set = property->setStorage(target, *value);
            target.didChangeValueForKey(propertyName);
        }
        if (!set || !tookValue(*property, target, *value)) unreadable.push_back(keyPath);
    }
    return unreadable;
}

}  // namespace ovl
