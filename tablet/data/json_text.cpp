/*
 * Parses and writes JSON text and reads single members with a type check. readJsonFile hands a
 * file's text to parseJson, which decides what counts as valid. The member readers first make sure
 * the value is an object, because jsoncpp's lookup by key throws on a string, number or array; an
 * absent key yields null, which fails the type test that follows.
 */
#include "tablet/data/json_text.h"

#include <fstream>
#include <json/reader.h>
#include <json/writer.h>
#include <memory>
#include <sstream>

namespace OVL::Data {

bool parseJson(const std::string& text, Json::Value& root)
{
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    root = Json::Value();
    bool parsed = false;
    try {
        parsed = !text.empty() && reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception&) {
        // jsoncpp throws for nesting beyond its limit instead of reporting an error.
    }
    // A failed parse may already have filled part of root, so it is cleared again.
    if (!parsed) root = Json::Value();
    return parsed;
}

bool readJsonFile(const std::string& path, Json::Value& root)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        root = Json::Value();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), root);
}

std::string indentedJson(const Json::Value& root)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "\t";
    return Json::writeString(builder, root);
}

std::string jsonString(const Json::Value& value, const char* key, const std::string& fallback)
{
    if (!value.isObject()) return fallback;
    const Json::Value& item = value[key];
    return item.isString() ? item.asString() : fallback;
}

int jsonInt(const Json::Value& value, const char* key, int fallback)
{
    if (!value.isObject()) return fallback;
    const Json::Value& item = value[key];
    if (item.isInt()) return item.asInt();
    // 7.9 becomes 7 and -7.9 becomes -7. The range test comes first because converting an
    // out-of-range double to int is undefined; 5000000000 also gets here, since isDouble accepts
    // integers, and ends at the fallback.
    if (item.isDouble() && item.asDouble() >= -2147483648.0 && item.asDouble() <= 2147483647.0) return int(item.asDouble());
    return fallback;
}

std::optional<int> jsonWholeInt(const Json::Value& value, const char* key)
{
    if (!value.isObject()) return std::nullopt;
    const Json::Value& item = value[key];
    // isInt also accepts a real without a fraction, so 5.0 gives 5.
    if (!item.isInt()) return std::nullopt;
    return item.asInt();
}

bool jsonBool(const Json::Value& value, const char* key, bool fallback)
{
    if (!value.isObject()) return fallback;
    const Json::Value& item = value[key];
    return item.isBool() ? item.asBool() : fallback;
}

}  // namespace OVL::Data
