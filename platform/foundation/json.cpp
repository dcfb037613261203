/*
 * Turns JSON text into Value trees and back. Reading tries simdjson first and hands whatever it
 * refuses to the exact reader; writing copies the Value into a jsoncpp tree and serialises that.
 * Writing replaces what JSON cannot hold instead of refusing it, so isValidJsonObject is the
 * separate check for callers who must not lose anything.
 */
#include "platform/foundation/json.h"

#include <cmath>
#include <memory>

#include <json/json.h>

#include "platform/foundation/base64.h"
#include "platform/foundation/json_fast_reader.h"
#include "platform/foundation/json_reader.h"

namespace foundation {

namespace {

Json::Value toJson(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return Json::Value(Json::nullValue);
    case Value::Kind::Bool: return Json::Value(v.asBool());
    case Value::Kind::Integer: return Json::Value(static_cast<Json::Int64>(v.asInteger()));
    case Value::Kind::Double:
        if (!std::isfinite(v.asDouble())) return Json::Value(Json::nullValue);
        return Json::Value(v.asDouble());
    case Value::Kind::String: return Json::Value(v.asString());
    case Value::Kind::Date: return Json::Value(v.asDate().timeIntervalSince1970());
    case Value::Kind::Data: return Json::Value(base64Encode(v.asData()));
    case Value::Kind::Array: {
        Json::Value a(Json::arrayValue);
        for (const auto& e : v.asArray()) a.append(toJson(e));
        return a;
    }
    case Value::Kind::Dictionary: {
        Json::Value o(Json::objectValue);
        for (const auto& [k, e] : v.asDictionary()) o[k] = toJson(e);
        return o;
    }
    case Value::Kind::Object: return Json::Value(Json::nullValue);
    }
    return Json::Value();
}

// Dates, data and object references end in the default branch: toJson would write them, but not as
// what they were.
bool validInside(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Bool:
    case Value::Kind::Integer:
    case Value::Kind::String: return true;
    case Value::Kind::Double: return std::isfinite(v.asDouble());
    case Value::Kind::Array:
        for (const auto& e : v.asArray())
            if (!validInside(e)) return false;
        return true;
    case Value::Kind::Dictionary:
        for (const auto& [k, e] : v.asDictionary())
            if (!validInside(e)) return false;
        return true;
    default: return false;
    }
}

}  // namespace

JsonParseResult parseJson(std::string_view text)
{
    // A refusal carries no reason, so the second reader starts over from the first byte.
    if (auto fast = detail::readJsonFast(text)) return {std::move(fast), {}};
    return readJsonDocument(text);
}

std::string writeJson(const Value& value, bool pretty)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = pretty ? "  " : "";
    builder["emitUTF8"] = true;
    // Seventeen significant digits bring every finite double back unchanged; 0.1 is written as
    // 0.10000000000000001.
    builder["precision"] = 17;
    builder["precisionType"] = "significant";
    return Json::writeString(builder, toJson(value));
}

bool isValidJsonObject(const Value& value)
{
    // A bare scalar such as 5 fails here although validInside accepts it.
    return (value.isArray() || value.isDictionary()) && validInside(value);
}

}  // namespace foundation
