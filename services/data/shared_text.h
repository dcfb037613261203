#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/object_property.h"
#include "platform/foundation/value.h"

namespace ovl {

// A text that many models repeat (a category, a description that a series'
// episodes share): every model holding the same text holds one copy of it,
// kept in a process-wide table for as long as a model holds it. Empty means
// no value, as std::nullopt for an optional text.
class SharedText {
public:
    SharedText() = default;
    // The table's copy of `text`, made when no one holds it yet.
    static SharedText of(std::string_view text);

    bool has_value() const { return text_ != nullptr; }
    const std::string& operator*() const { return *text_; }
    std::string value_or(std::string_view fallback) const { return text_ ? *text_ : std::string(fallback); }

    // Every text comes from the table, which holds one copy of each.
    friend bool operator==(const SharedText& a, const SharedText& b) { return a.text_ == b.text_; }

    // Texts the table holds (tests and measurements).
    static std::size_t tableSize();

private:
    explicit SharedText(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
    std::shared_ptr<const std::string> text_;
};

}  // namespace ovl

namespace foundation {

template <>
struct ValueConversion<ovl::SharedText> {
    static Value toValue(const ovl::SharedText& v) { return v.has_value() ? Value(*v) : Value(); }
    static std::optional<ovl::SharedText> fromValue(const Value& v)
    {
        if (v.isNull()) return ovl::SharedText();
        if (auto* s = v.getString()) return ovl::SharedText::of(*s);
        return std::nullopt;
    }
};

}  // namespace foundation
