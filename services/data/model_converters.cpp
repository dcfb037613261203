/*
 * Hands number and date conversion to the foundation formatters, so the key mapping and the model
 * value helpers share one set of rules; text that cannot be read gives nothing instead of a
 * default.
 */
#include "services/data/model_converters.h"

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/number_format.h"

namespace ovl {

std::optional<foundation::Value> gvn_numberFromString(std::string_view text)
{
    return foundation::parseDecimalNumber(text);
}

std::string gvn_stringFromNumber(const foundation::Value& number) { return foundation::decimalText(number); }

std::optional<foundation::Date> gvn_dateFromString(std::string_view text) { return foundation::dateFromISO8601(text); }

std::string gvn_stringFromDate(foundation::Date date) { return foundation::iso8601StringFromDate(date); }

}  // namespace ovl
