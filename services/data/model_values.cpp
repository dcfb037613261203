/*
 * Reads loosely typed feed elements as integers or printable text; integerValue settles booleans
 * itself, leaves the rest to identifierValue and turns its "nothing" into 0.
 */
#include "services/data/model_values.h"

#include <cstdlib>

#include "services/data/model_converters.h"

namespace ovl {

std::optional<std::int64_t> identifierValue(const foundation::Value& value)
{
    if (value.isInteger() || value.isDouble()) return value.getInteger();
    // Text without leading digits gives 0, not nothing, and strtoll clamps numbers beyond its
    // range.
    if (auto* text = value.getString()) return std::strtoll(text->c_str(), nullptr, 10);
    return std::nullopt;
}

std::int64_t integerValue(const foundation::Value& element)
{
    if (element.isBool()) return element.asBool() ? 1 : 0;
    return identifierValue(element).value_or(0);
}

std::string printedElement(const foundation::Value& element)
{
    if (auto* text = element.getString()) return *text;
    if (element.isNumber()) return gvn_stringFromNumber(element);
    return element.description();
}

foundation::Value stringArray(const std::vector<std::string>& strings)
{
    foundation::Array out(strings.begin(), strings.end());
    return foundation::Value(std::move(out));
}

}  // namespace ovl
