/*
 * Builds each formatter in a function-local static on first use and hands out that same object by
 * reference from then on. The feed formatters name no zone, while the presentation ones are given
 * a fixed one.
 */
#include "services/data/schedule_date_formatters.h"

namespace ovl {

namespace {

// Falls back to UTC when the platform does not know the zone name, so the presentation formatters
// can be built either way.
foundation::TimeZone eastern() { return foundation::TimeZone::named("EST").value_or(foundation::TimeZone::utc()); }

}  // namespace

const foundation::DateFormatter& ovlAPIDateFormatter()
{
    static const foundation::DateFormatter formatter("yyyyMMddHHmmssZZZ");
    return formatter;
}

const foundation::DateFormatter& ovlAPIScheduleDateFormatter()
{
    static const foundation::DateFormatter formatter("yyyyMMddHHmmssZ");
    return formatter;
}

const foundation::DateFormatter& ovlPresentationDateFormatter()
{
    static const foundation::DateFormatter formatter("EEE. MMM d", eastern());
    return formatter;
}

const foundation::DateFormatter& ovlPresentationTimeFormatter()
{
    static const foundation::DateFormatter formatter("h:mma", eastern());
    return formatter;
}

}  // namespace ovl
