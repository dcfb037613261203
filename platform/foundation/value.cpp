/*
 * Implements a value that holds one of ten kinds, where the kind is simply the index of the
 * variant's active alternative. The lenient getters and the subscripts never throw for a kind that
 * does not fit: they give nothing, or a reference to one shared null value, so lookups can be
 * chained through missing members. Printing walks nested arrays and dictionaries recursively into
 * a single string.
 */
#include "platform/foundation/value.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace foundation {

// A null pointer leaves the value at kind Null, so a value built here with kind Object refers to a
// real object.
Value::Value(std::shared_ptr<Object> o)
{
    if (o) v_ = std::move(o);
}

// When a key occurs twice in the list the first entry stays, as map insertion does not overwrite.
Value Value::dictionary(std::initializer_list<std::pair<const std::string, Value>> items)
{
    return Value(Dictionary(items.begin(), items.end()));
}

Value Value::array(std::initializer_list<Value> items) { return Value(Array(items)); }

const Value& Value::null()
{
    // Allocated once and never deleted, so references handed out by the subscripts stay valid even
    // while static objects are being destroyed.
    static const Value* nothing = new Value();
    return *nothing;
}

std::optional<bool> Value::getBool() const
{
    switch (kind()) {
    case Kind::Bool: return asBool();
    case Kind::Integer: return asInteger() != 0;
    // NaN differs from 0.0 and therefore reads as true; -0.0 reads as false.
    case Kind::Double: return asDouble() != 0.0;
    default: return std::nullopt;
    }
}

std::optional<std::int64_t> Value::getInteger() const
{
    switch (kind()) {
    case Kind::Bool: return asBool() ? 1 : 0;
    case Kind::Integer: return asInteger();
    case Kind::Double: {
        double d = asDouble();
        if (!std::isfinite(d)) return std::nullopt;
        // The constant is 2^63 as a double. It is itself one too large for 64 bits, hence >=,
        // while -2^63 still fits, hence <. Casting anything outside would be undefined; -2.9
        // inside the range gives -2.
        if (d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    default: return std::nullopt;
    }
}

std::optional<double> Value::getDouble() const
{
    switch (kind()) {
    case Kind::Bool: return asBool() ? 1.0 : 0.0;
    // Integers beyond 2^53 in magnitude may be rounded to the nearest double.
    case Kind::Integer: return static_cast<double>(asInteger());
    case Kind::Double: return asDouble();
    default: return std::nullopt;
    }
}

std::optional<Date> Value::getDate() const
{
    if (auto* d = std::get_if<Date>(&v_)) return *d;
    return std::nullopt;
}

// The reference points into this value's own dictionary, so it must not be used after that member
// is removed or the value is assigned or destroyed.
const Value& Value::operator[](std::string_view key) const
{
    if (auto* d = getDictionary()) {
        auto it = d->find(key);
        if (it != d->end()) return it->second;
    }
    return null();
}

const Value& Value::operator[](std::size_t index) const
{
    if (auto* a = getArray(); a && index < a->size()) return (*a)[index];
    return null();
}

// Tells a member that is stored as null from a missing one, which the subscript cannot do.
bool Value::contains(std::string_view key) const
{
    auto* d = getDictionary();
    return d && d->find(key) != d->end();
}

std::size_t Value::size() const
{
    if (auto* a = getArray()) return a->size();
    if (auto* d = getDictionary()) return d->size();
    return 0;
}

// The variant compares the index first and then the content, so a double NaN is not equal even to
// itself.
bool Value::operator==(const Value& other) const { return v_ == other.v_; }

const char* kindName(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "bool";
    case Value::Kind::Integer: return "integer";
    case Value::Kind::Double: return "double";
    case Value::Kind::String: return "string";
    case Value::Kind::Date: return "date";
    case Value::Kind::Data: return "data";
    case Value::Kind::Array: return "array";
    case Value::Kind::Dictionary: return "dictionary";
    case Value::Kind::Object: return "object";
    }
    // Reached only by a number cast to Kind that names none of the kinds.
    return "?";
}

namespace {

// Escapes just these four characters and passes other control characters through, so the output is
// meant for reading and is not always valid JSON.
void quote(std::string& out, const std::string& s)
{
    out += '"';
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    out += '"';
}

void describe(std::string& out, const Value& v)
{
    char buf[64];
    switch (v.kind()) {
    case Value::Kind::Null: out += "null"; break;
    case Value::Kind::Bool: out += v.asBool() ? "true" : "false"; break;
    case Value::Kind::Integer: out += std::to_string(v.asInteger()); break;
    case Value::Kind::Double: {
        std::snprintf(buf, sizeof buf, "%.17g", v.asDouble());
        std::string text = buf;
        // Seventeen digits are enough to identify a double exactly, but 1.0 prints as "1" and
        // would look like an integer, so ".0" is added. The "n" in the search set keeps "inf" and
        // "nan" as they are.
        if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
        out += text;
        break;
    }
    case Value::Kind::String: quote(out, v.asString()); break;
    case Value::Kind::Date:
        std::snprintf(buf, sizeof buf, "<date %.3f>", v.asDate().timeIntervalSince1970());
        out += buf;
        break;
    case Value::Kind::Data:
        out += "<data " + std::to_string(v.asData().size()) + " bytes>";
        break;
    case Value::Kind::Array: {
        out += '[';
        bool first = true;
        for (const auto& e : v.asArray()) {
            if (!first) out += ", ";
            first = false;
            describe(out, e);
        }
        out += ']';
        break;
    }
    case Value::Kind::Dictionary: {
        out += '{';
        bool first = true;
        // The map is sorted, so equal dictionaries print their members in the same order.
        for (const auto& [k, e] : v.asDictionary()) {
            if (!first) out += ", ";
            first = false;
            quote(out, k);
            out += ": ";
            describe(out, e);
        }
        out += '}';
        break;
    }
    case Value::Kind::Object:
        std::snprintf(buf, sizeof buf, "<object %p>", static_cast<const void*>(v.asObject().get()));
        out += buf;
        break;
    }
}

}  // namespace

std::string Value::description() const
{
    std::string out;
    describe(out, *this);
    return out;
}

}  // namespace foundation
