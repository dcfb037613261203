/*
 * Translates between Event values and iCalendar text with libical. Writing builds a tree of
 * calendar, events and alarms and prints it; reading parses the text and walks the same tree back
 * into values. Adding a part to a parent passes its ownership on, so freeing the calendar at the
 * root frees the whole tree. Times are written in UTC with whole seconds, so fractions of a second
 * do not survive a round trip.
 */
#include "platform/calendar/icalendar_file.h"

#include <libical/ical.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace calendar {

namespace {

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

icaltimetype utcTime(foundation::Date date)
{
    // Floor goes to the earlier second on both sides of 1970: 10.7 becomes 10 and -0.5 becomes -1,
    // where a plain cast would give 0. The 0 argument marks a date with a time, not a whole day.
    return icaltime_from_timet_with_zone(static_cast<time_t>(std::floor(date.timeIntervalSince1970())), 0,
                                         icaltimezone_get_utc_timezone());
}

foundation::Date dateOf(icaltimetype time)
{
    // A time without a zone is read as UTC, the zone in which utcTime writes.
    return foundation::Date(static_cast<double>(icaltime_as_timet_with_zone(
        time, time.zone ? time.zone : icaltimezone_get_utc_timezone())));
}

icalcomponent* alarmComponent(const Alarm& alarm, const std::string& title)
{
    icalcomponent* component = icalcomponent_new_valarm();
    icalcomponent_add_property(component, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    // The offset is rounded to whole seconds and keeps its sign: -900.4 becomes -900, a trigger 15
    // minutes before the start.
    icaltriggertype trigger = icaltriggertype_from_int(static_cast<int>(std::lround(alarm.relativeOffset)));
    icalcomponent_add_property(component, icalproperty_new_trigger(trigger));
    // A display alarm needs a description in iCalendar, so the event's title serves as the text
    // shown.
    icalcomponent_add_property(component, icalproperty_new_description(title.c_str()));
    return component;
}

icalcomponent* eventComponent(const Event& event, foundation::Date stamp)
{
    icalcomponent* component = icalcomponent_new_vevent();
    icalcomponent_add_property(component, icalproperty_new_uid(event.eventIdentifier.c_str()));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(utcTime(stamp)));
    icalcomponent_add_property(component, icalproperty_new_summary(event.title.c_str()));
    // Empty location and notes are left out and not written as empty properties; on reading, a
    // missing property leaves the field empty, so the result is the same.
    if (!event.location.empty())
        icalcomponent_add_property(component, icalproperty_new_location(event.location.c_str()));
    if (!event.notes.empty())
        icalcomponent_add_property(component, icalproperty_new_description(event.notes.c_str()));
    if (event.url) icalcomponent_add_property(component, icalproperty_new_url(event.url->c_str()));
    // saveEvent insists on both dates for a new event, but events read from the file may lack one.
    // These tests let such events be written again.
    if (event.startDate) icalcomponent_add_property(component, icalproperty_new_dtstart(utcTime(*event.startDate)));
    if (event.endDate) icalcomponent_add_property(component, icalproperty_new_dtend(utcTime(*event.endDate)));
    for (const auto& alarm : event.alarms) icalcomponent_add_component(component, alarmComponent(alarm, event.title));
    return component;
}

std::string textOf(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property) return {};
    // The returned text belongs to libical, so it is copied into a string and not freed here.
    const char* text = icalproperty_get_value_as_string(property);
    return text ? text : "";
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text.
std::string safeText(const char* text) { return text ? text : ""; }

Event eventOf(icalcomponent* component)
{
    Event event;
    event.eventIdentifier = textOf(component, ICAL_UID_PROPERTY);
    if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_SUMMARY_PROPERTY))
        event.title = safeText(icalproperty_get_summary(p));
    if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_LOCATION_PROPERTY))
        event.location = safeText(icalproperty_get_location(p));
    if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_DESCRIPTION_PROPERTY))
        event.notes = safeText(icalproperty_get_description(p));
    // The url is set only when the property exists, which keeps an absent url apart from an empty
    // one.
    if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_URL_PROPERTY))
        event.url = safeText(icalproperty_get_url(p));
    if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY))
        event.startDate = dateOf(icalproperty_get_dtstart(p));
    if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY))
        event.endDate = dateOf(icalproperty_get_dtend(p));
    for (icalcomponent* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(component, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        // An alarm without a trigger has no offset to keep, so it is skipped.
        if (!trigger) continue;
        const icaltriggertype value = icalproperty_get_trigger(trigger);
        // The duration comes back in seconds: a trigger of -PT15M gives -900.
        event.alarms.push_back({static_cast<double>(icaldurationtype_as_int(value.duration))});
    }
    return event;
}

}  // namespace

std::string icalendarText(const std::vector<Event>& events, foundation::Date stamp)
{
    // The deleter has to be named because the tree comes from libical and cannot be released with
    // delete.
    Component calendar(icalcomponent_new_vcalendar(), &icalcomponent_free);
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Orvandelyte Channel//Companion Calendar//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // All events get the same stamp, including those that were already in the file.
    for (const auto& event : events) icalcomponent_add_component(calendar.get(), eventComponent(event, stamp));
    // The _r form returns memory that the caller owns, hence the free after the text has been
    // copied.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

std::optional<std::vector<Event>> eventsFromICalendarText(const std::string& text)
{
    Component calendar(icalparser_parse_string(text.c_str()), &icalcomponent_free);
    // Text that does not parse, or whose root is not a calendar, gives nullopt, which makes
    // saveEvent set the file aside. A calendar without events gives an empty list instead.
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) return std::nullopt;
    std::vector<Event> events;
    // libical keeps the position of this walk inside the calendar component. eventOf walks the
    // alarms of the event component, so it does not disturb the loop.
    for (icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
        events.push_back(eventOf(event));
    return events;
}

}  // namespace calendar
