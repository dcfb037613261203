#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/date.h"

namespace foundation {

class Object;
class Value;

using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value, std::less<>>;
using Data = std::vector<std::uint8_t>;

// Dynamic data: JSON documents, user info of notifications, property values
// read and written by name, user defaults. Integers, doubles and booleans stay
// distinct kinds so that a feed's 1, 1.0 and true never turn into each other.
class Value {
public:
    enum class Kind { Null, Bool, Integer, Double, String, Date, Data, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(Data d) : v_(std::move(d)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Dictionary d) : v_(std::move(d)) {}
    Value(std::shared_ptr<Object> o);
    template <class T>
        requires std::is_base_of_v<Object, T>
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o)))
    {
    }

    // Builds a dictionary from {{"key", value}, ...}.
    static Value dictionary(std::initializer_list<std::pair<const std::string, Value>> items);
    static Value array(std::initializer_list<Value> items);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isNumber() const { return isInteger() || isDouble() || isBool(); }
    bool isString() const { return kind() == Kind::String; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isData() const { return kind() == Kind::Data; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }

    // Exact accessors: throw std::bad_variant_access on another kind.
    bool asBool() const { return std::get<bool>(v_); }
    std::int64_t asInteger() const { return std::get<std::int64_t>(v_); }
    double asDouble() const { return std::get<double>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }
    Date asDate() const { return std::get<Date>(v_); }
    const Data& asData() const { return std::get<Data>(v_); }
    const Array& asArray() const { return std::get<Array>(v_); }
    Array& asArray() { return std::get<Array>(v_); }
    const Dictionary& asDictionary() const { return std::get<Dictionary>(v_); }
    Dictionary& asDictionary() { return std::get<Dictionary>(v_); }
    const std::shared_ptr<Object>& asObject() const { return std::get<std::shared_ptr<Object>>(v_); }

    // Lenient accessors: nothing when the kind does not fit. Numbers convert
    // among bool, integer and double (a double truncates toward zero).
    std::optional<bool> getBool() const;
    std::optional<std::int64_t> getInteger() const;
    std::optional<double> getDouble() const;
    const std::string* getString() const { return std::get_if<std::string>(&v_); }
    const Array* getArray() const { return std::get_if<Array>(&v_); }
    const Dictionary* getDictionary() const { return std::get_if<Dictionary>(&v_); }
    std::optional<Date> getDate() const;

    // The object reference cast to T, or null when it is not one.
    template <class T>
    std::shared_ptr<T> getObject() const
    {
        if (auto* o = std::get_if<std::shared_ptr<Object>>(&v_)) return std::dynamic_pointer_cast<T>(*o);
        return nullptr;
    }

    // Dictionary member by key; a null value when this is not a dictionary or
    // the key is missing.
    const Value& operator[](std::string_view key) const;
    // Array element; a null value when out of range or not an array.
    const Value& operator[](std::size_t index) const;
    bool contains(std::string_view key) const;
    // Number of array elements or dictionary members, 0 otherwise.
    std::size_t size() const;

    // Equality by kind and content; objects compare by identity. An integer
    // and a double of the same number are not equal: they are different kinds.
    bool operator==(const Value& other) const;

    // A readable printed form for logs and test failures.
    std::string description() const;

    static const Value& null();

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Data, Array, Dictionary,
                 std::shared_ptr<Object>>
        v_;
};

const char* kindName(Value::Kind kind);

}  // namespace foundation
