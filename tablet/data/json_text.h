#pragma once

#include <json/value.h>
#include <optional>
#include <string>

namespace OVL::Data {

// Parses a JSON text (comments allowed); false, with root left null, when it
// is not valid JSON or nests deeper than jsoncpp reads (it never throws).
bool parseJson(const std::string& text, Json::Value& root);
// The whole file parsed; false when it is missing or not valid JSON.
bool readJsonFile(const std::string& path, Json::Value& root);
// The JSON writer's indented form.
std::string indentedJson(const Json::Value& root);
// The text of a string member, or the fallback when it is absent or no string.
std::string jsonString(const Json::Value& value, const char* key, const std::string& fallback = "");
// The integer of a member that is a number, or the fallback.
int jsonInt(const Json::Value& value, const char* key, int fallback);
// The integer of a member that is a whole number within int, or nothing (a
// text, a fraction or 5000000000 is none).
std::optional<int> jsonWholeInt(const Json::Value& value, const char* key);
// A member that is true or false, or the fallback ("yes" is no boolean).
bool jsonBool(const Json::Value& value, const char* key, bool fallback);

}  // namespace OVL::Data
