#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/value.h"

namespace foundation {

class Object;

// What a property holds, as the mapping from JSON and the dictionary forms
// need to know it.
enum class PropertyKind {
    Text,      // std::string, std::optional<std::string>
    Number,    // a number object that may be empty: std::optional of a number
    Date,      // Date, std::optional<Date>
    Object,    // arrays, dictionaries, object references, Value, anything else
    Integer,   // 16-, 32- and 64-bit integers and enums
    Floating,  // float, double
    Flag,      // bool and 8-bit characters
};

const char* propertyKindName(PropertyKind kind);

// One entry of a class's property table. `get` reads the property as a Value;
// `set` writes through the setter (which notifies observers); `setStorage`
// writes a read-only property's storage (the caller notifies). A property
// with neither is derived and cannot be written.
struct Property {
    std::string name;
    PropertyKind kind = PropertyKind::Object;
    std::function<Value(const Object&)> get;
    std::function<bool(Object&, const Value&)> set;
    std::function<bool(Object&, const Value&)> setStorage;
    // When false, writing the value the property already holds notifies no one.
    bool notifiesWhenUnchanged = true;

    bool isReadOnly() const { return !set; }
    bool isWritable() const { return set || setStorage; }
};

// Conversion of property types to and from Value. fromValue gives nothing
// when the value does not fit the type; numbers convert as C++ converts them
// (fractions of integers are cut off, 8-bit types keep the low eight bits).
template <class T>
struct ValueConversion;

template <class T>
    requires std::is_arithmetic_v<T>
struct ValueConversion<T> {
    static Value toValue(T v)
    {
        if constexpr (std::is_same_v<T, bool>) return Value(v);
        else if constexpr (std::is_floating_point_v<T>) return Value(static_cast<double>(v));
        else return Value(static_cast<long long>(v));
    }
    static std::optional<T> fromValue(const Value& v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            if (v.isBool()) return v.asBool();
            if (auto i = v.getInteger()) return static_cast<std::uint8_t>(*i) != 0;
            return std::nullopt;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (auto d = v.getDouble()) return static_cast<T>(*d);
            return std::nullopt;
        } else {
            if (auto i = v.getInteger()) return static_cast<T>(*i);
            return std::nullopt;
        }
    }
};

template <class T>
    requires std::is_enum_v<T>
struct ValueConversion<T> {
    static Value toValue(T v) { return Value(static_cast<long long>(v)); }
    static std::optional<T> fromValue(const Value& v)
    {
        if (auto i = v.getInteger()) return static_cast<T>(*i);
        return std::nullopt;
    }
};

template <>
struct ValueConversion<Value> {
    static Value toValue(const Value& v) { return v; }
    static std::optional<Value> fromValue(const Value& v) { return v; }
};

template <>
struct ValueConversion<std::string> {
    static Value toValue(const std::string& v) { return Value(v); }
    static std::optional<std::string> fromValue(const Value& v)
    {
        if (v.isNull()) return std::string();
        if (auto* s = v.getString()) return *s;
        return std::nullopt;
    }
};

template <>
struct ValueConversion<Date> {
    static Value toValue(Date v) { return Value(v); }
    static std::optional<Date> fromValue(const Value& v)
    {
        if (v.isDate()) return v.asDate();
        return std::nullopt;
    }
};

template <>
struct ValueConversion<Data> {
    static Value toValue(const Data& v) { return Value(v); }
    static std::optional<Data> fromValue(const Value& v)
    {
        if (v.isNull()) return Data();
        if (v.isData()) return v.asData();
        return std::nullopt;
    }
};

template <>
struct ValueConversion<Dictionary> {
    static Value toValue(const Dictionary& v) { return Value(v); }
    static std::optional<Dictionary> fromValue(const Value& v)
    {
        if (v.isNull()) return Dictionary();
        if (auto* d = v.getDictionary()) return *d;
        return std::nullopt;
    }
};

template <class T>
struct ValueConversion<std::optional<T>> {
    static Value toValue(const std::optional<T>& v) { return v ? ValueConversion<T>::toValue(*v) : Value(); }
    static std::optional<std::optional<T>> fromValue(const Value& v)
    {
        if (v.isNull()) return std::optional<T>();
        if (auto inner = ValueConversion<T>::fromValue(v)) return std::optional<T>(std::move(*inner));
        return std::nullopt;
    }
};

template <class T>
    requires std::is_base_of_v<Object, T>
struct ValueConversion<std::shared_ptr<T>> {
    static Value toValue(const std::shared_ptr<T>& v) { return v ? Value(v) : Value(); }
    static std::optional<std::shared_ptr<T>> fromValue(const Value& v)
    {
        if (v.isNull()) return std::shared_ptr<T>();
        if (auto o = v.getObject<T>()) return o;
        return std::nullopt;
    }
};

// Arrays of any convertible type; Array itself is std::vector<Value>.
template <class T>
struct ValueConversion<std::vector<T>> {
    static Value toValue(const std::vector<T>& v)
    {
        Array out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(ValueConversion<T>::toValue(e));
        return Value(std::move(out));
    }
    static std::optional<std::vector<T>> fromValue(const Value& v)
    {
        if (v.isNull()) return std::vector<T>();
        auto* a = v.getArray();
        if (!a) return std::nullopt;
        std::vector<T> out;
        out.reserve(a->size());
        for (const auto& e : *a) {
            auto c = ValueConversion<T>::fromValue(e);
            if (!c) return std::nullopt;
            out.push_back(std::move(*c));
        }
        return out;
    }
};

template <class T>
struct IsOptionalNumber : std::false_type {};
template <class T>
struct IsOptionalNumber<std::optional<T>> : std::bool_constant<std::is_arithmetic_v<T>> {};

// The kind a property of type T has unless its declaration says otherwise.
template <class T>
constexpr PropertyKind defaultPropertyKind()
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
        return PropertyKind::Text;
    else if constexpr (std::is_same_v<T, Date> || std::is_same_v<T, std::optional<Date>>)
        return PropertyKind::Date;
    else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char>)
        return PropertyKind::Flag;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return PropertyKind::Integer;
    else if constexpr (std::is_floating_point_v<T>)
        return PropertyKind::Floating;
    else if constexpr (IsOptionalNumber<T>::value)
        return PropertyKind::Number;
    else
        return PropertyKind::Object;
}

}  // namespace foundation
