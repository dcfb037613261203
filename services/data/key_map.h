#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/object.h"
#include "platform/foundation/object_class.h"
#include "platform/foundation/value.h"

namespace ovl {

// Property name → key path into a JSON object ("category.value").
using KeyMap = std::map<std::string, std::string, std::less<>>;

// The member a key path reaches in a JSON value: member names separated by
// "."; nothing when any step is missing or reaches something other than a
// dictionary.
std::optional<foundation::Value> valueAtKeyPath(const foundation::Value& json, std::string_view keyPath);

// A key map resolved against a class once: each writable property the map
// names, with its key path split into member names. Properties the class does
// not have, or cannot write, are left out.
struct MappedProperty {
    const foundation::Property* property;
    std::string keyPath;
    std::vector<std::string> members;
};
using ResolvedKeyMap = std::vector<MappedProperty>;
ResolvedKeyMap resolveKeyMap(const foundation::ClassInfo& info, const KeyMap& keyMap);

// Writes every property of `target` that the key map names and whose key path
// yields a usable value, converting each JSON value to the property's kind;
// every other property keeps its value. Setters run, so derived values follow.
// Answers the key paths of the members that are there but cannot be read as
// their property's kind (an object for a text, a text for a list, a number
// that does not fit): those properties keep their values too.
std::vector<std::string> gvn_populatePropertyAttributesWithDictionary(foundation::Object& target, const foundation::Value& json,
                                                  const KeyMap& keyMap);
// The same with a key map resolved for the target's class.
std::vector<std::string> gvn_populatePropertyAttributesWithDictionary(foundation::Object& target, const foundation::Value& json,
                                                  const ResolvedKeyMap& keyMap);
// The same for a model read again from a newer copy of its record: a property
// whose member is absent or null takes its value from `defaults` (one per
// entry of the key map, as `gvn_propertyValues` answers them for a model never
// populated), so the target holds the record's values only.
std::vector<std::string> gvn_replacePropertyAttributesWithDictionary(foundation::Object& target, const foundation::Value& json,
                                                                     const ResolvedKeyMap& keyMap,
                                                                     const std::vector<foundation::Value>& defaults);
// The values the key map's properties have on `model`, in the key map's order.
std::vector<foundation::Value> gvn_propertyValues(const foundation::Object& model, const ResolvedKeyMap& keyMap);

}  // namespace ovl
