/*
 * Checks time zone names against ICU and computes offsets from UTC. A zone object holds just its
 * identifier, and the ICU zone is created again for each check and each offset query.
 */
#include "platform/foundation/time_zone.h"

#include <cstdlib>
#include <memory>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace foundation {

namespace {

std::unique_ptr<icu::TimeZone> icuZone(const std::string& id)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
    // ICU answers an unrecognised identifier with its unknown zone instead of an error, so that
    // zone is turned into null here.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
    return zone;
}

}  // namespace

std::optional<TimeZone> TimeZone::named(std::string_view nameOrAbbreviation)
{
    std::string id(nameOrAbbreviation);
    if (id == "EST" || id == "EDT") id = "America/New_York";
    if (id.empty() || !icuZone(id)) return std::nullopt;
    return TimeZone(id);
}

TimeZone TimeZone::device()
{
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        // POSIX allows a leading colon in TZ, so ":Europe/Paris" is looked up as "Europe/Paris".
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (auto zone = named(name)) return *zone;
    }
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (host && *host != icu::TimeZone::getUnknown()) {
        std::string utf8;
        host->getID(id).toUTF8String(utf8);
        if (auto zone = named(utf8)) return *zone;
    }
    return utc();
}

TimeZone TimeZone::utc() { return TimeZone("UTC"); }

int TimeZone::secondsFromGMT(double secondsSince1970) const
{
    auto zone = icuZone(identifier_);
    if (!zone) return 0;
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts in milliseconds, and false says the moment is in UTC, not local time. New York in
    // summer gives -18000000 + 3600000, so -14400 seconds.
    zone->getOffset(secondsSince1970 * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

}  // namespace foundation
