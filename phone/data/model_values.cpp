/*
 * Reads loosely typed model values as integers or text, falling back to a default or a description
 * instead of failing.
 */
#include "phone/data/model_values.h"

#include <cstdlib>

#include "phone/data/model_converters.h"

namespace ovl {

std::int64_t integerValue(const foundation::Value& element)
{
    if (auto i = element.getInteger()) return *i;
    // strtoll reads leading digits and ignores the rest: "12abc" gives 12, "abc" gives 0.
    if (auto* text = element.getString()) return std::strtoll(text->c_str(), nullptr, 10);
    return 0;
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
