/*
 * Converts between dates and text in two ways. DateFormatter wraps an ICU formatter with a fixed
 * pattern, zone and locale, and its methods lock that formatter's mutex. dateFromISO8601 uses no
 * ICU: it checks fixed positions in the text and computes the seconds itself, while
 * iso8601StringFromDate goes through a DateFormatter. ICU counts milliseconds and Date counts
 * seconds, hence the factors of 1000.
 */
#include "platform/foundation/date_formatter.h"

#include <mutex>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace foundation {

// ICU formatters are not safe for concurrent use: one mutex per formatter.
struct DateFormatter::Impl {
    std::mutex mutex;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter(std::string pattern, TimeZone zone, std::string locale)
    : pattern_(std::move(pattern)), zone_(std::move(zone)), impl_(std::make_unique<Impl>())
{
    UErrorCode status = U_ZERO_ERROR;
    impl_->format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_),
                                                            icu::Locale(locale.c_str()), status);
    if (U_FAILURE(status)) {
        // A null format marks a formatter that could not be built: stringFromDate() then returns
        // an empty string and dateFromString() returns nothing.
        impl_->format.reset();
        return;
    }
    // The formatter takes ownership of the new zone. For an identifier ICU does not know,
    // createTimeZone() returns a zone that behaves as GMT.
    impl_->format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone_.identifier())));
    impl_->format->setLenient(false);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
DateFormatter::~DateFormatter() = default;

std::string DateFormatter::stringFromDate(Date date) const
{
    std::lock_guard lock(impl_->mutex);
    if (!impl_->format) return {};
    icu::UnicodeString out;
    impl_->format->format(date.timeIntervalSince1970() * 1000.0, out);
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const
{
    std::lock_guard lock(impl_->mutex);
    if (!impl_->format || text.empty()) return std::nullopt;
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    UDate parsed = impl_->format->parse(input, position);
    // Parsing may stop early without an error, so the end position is checked too; otherwise text
    // after a valid date would be accepted.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return Date(parsed / 1000.0);
}

namespace {

bool digits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects text that digits() has accepted. Callers pass at most four digits, so the int cannot
// overflow.
int number(std::string_view s)
{
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the end of its year; January and
    // February belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 moves day 0 to 1970-01-01. For 2016-03-01 era
    // is 5, yoe 16, doy 0 and doe 5844, which gives 16861.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1 to 12, since it indexes the table.
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::optional<Date> dateFromISO8601(std::string_view text)
{
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto y = text.substr(0, 4), mo = text.substr(5, 2), d = text.substr(8, 2), h = text.substr(11, 2),
         mi = text.substr(14, 2), s = text.substr(17, 2);
    for (auto part : {y, mo, d, h, mi, s})
        if (!digits(part)) return std::nullopt;
    int month = number(mo), day = number(d), hour = number(h), minute = number(mi), second = number(s);
    // The month is tested first because daysInMonth() relies on it. Second 60 is let through for
    // leap seconds and counts as the first second of the next minute.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(number(y), month) || hour > 23 || minute > 59 ||
        second > 60)
        return std::nullopt;
    std::string_view rest = text.substr(19);
    double fraction = 0;
    if (!rest.empty() && rest.front() == '.') {
        // Exactly three digits are taken: ".250Z" gives 0.25 and leaves "Z". A fourth digit would
        // stay in rest and fail the zone test.
        if (rest.size() < 4 || !digits(rest.substr(1, 3))) return std::nullopt;
        fraction = number(rest.substr(1, 3)) / 1000.0;
        rest.remove_prefix(4);
    }
    int offset = 0;
    if (rest == "Z") {
        offset = 0;
    } else if ((rest.size() == 5 || rest.size() == 6) && (rest[0] == '+' || rest[0] == '-')) {
        std::string_view hh = rest.substr(1, 2);
        std::string_view mm = rest.size() == 6 ? rest.substr(4, 2) : rest.substr(3, 2);
        if (rest.size() == 6 && rest[3] != ':') return std::nullopt;
        if (!digits(hh) || !digits(mm) || number(hh) > 23 || number(mm) > 59) return std::nullopt;
        offset = (number(hh) * 3600 + number(mm) * 60) * (rest[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    long long days = daysFromCivil(number(y), static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The offset is subtracted because a zone east of UTC is ahead of it: 20:00 at +0100 is 19:00
    // UTC. 2016-03-01T20:00:00Z gives 16861 * 86400 + 72000 = 1456862400.
    double seconds = static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second - offset);
    return Date(seconds + fraction);
}

std::string iso8601StringFromDate(Date date, const TimeZone& zone)
{
    DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ssZ", zone);
    return formatter.stringFromDate(date);
}

}  // namespace foundation
