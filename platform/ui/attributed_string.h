#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/text_attributes.h"

namespace ui {

// A range of a UTF-8 text, in bytes.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

// Text with attributes over ranges. Later ranges override earlier ones
// attribute by attribute where they overlap.
class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const { return text_.size(); }
    const std::vector<Run>& runs() const { return runs_; }

    void addAttributes(const TextAttributes& attributes, TextRange range);
    void append(const AttributedString& other);
    // The attributes in force at a byte position.
    TextAttributes attributesAt(std::size_t position) const;

private:
    std::string text_;
    std::vector<Run> runs_;
};

}  // namespace ui
