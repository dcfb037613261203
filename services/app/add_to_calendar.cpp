/*
 * Turns one television airing into a calendar event by way of an access request, a confirmation
 * alert and a save. The overload taking text parses the start and calls the one taking a date,
 * which reports to analytics if a page name came along, stops with an alert if there is no start,
 * and otherwise asks the store for access. The answer goes through the main queue to confirm(),
 * and only its Add button leads to saveAiring(). Title, start, running time, URL and the shared
 * store travel through the lambdas as captures, so the class keeps nothing about a request.
 */
#include "services/app/add_to_calendar.h"

#include <memory>

#include "platform/calendar/event_store.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/alert_view.h"
#include "services/app/analytics_utility.h"
#include "services/data/schedule_date_formatters.h"

namespace ovl {

namespace {

// Serves both as the alerts' title and as the analytics action name, so a new wording on screen
// would also change what is reported.
constexpr const char* kAlertTitle = "Calendar";

void showDismissAlert(const std::string& message)
{
    auto alert = std::make_shared<ui::AlertView>(kAlertTitle, message);
    alert->setCancelButtonTitle("Dismiss");
    alert->show();
}

void saveAiring(calendar::EventStore& store, const std::string& title, foundation::Date startDate,
                std::int32_t runtimeMillis, const std::optional<std::string>& url)
{
    auto event = OVLAddToCalendar::eventForAiring(title, startDate, runtimeMillis, url);
    // eventForAiring() knows no store and leaves the calendar unset, so it is filled in here,
    // before the save.
    event.calendarIdentifier = store.defaultCalendarForNewEvents().identifier;
    foundation::Error error;
    if (store.saveEvent(event, calendar::Span::ThisEvent, true, &error)) return;
    foundation::logf("error saving calendar event\n%s", error.localizedDescription().c_str());
    showDismissAlert("This show could not be added to your calendar.");
}

void confirm(const std::shared_ptr<calendar::EventStore>& store, bool granted, const std::string& title,
             foundation::Date startDate, std::int32_t runtimeMillis, const std::optional<std::string>& url)
{
    if (!granted) {
        showDismissAlert("Please change application permissions to allow this app to add events to your calendar.");
        return;
    }
    auto alert = std::make_shared<ui::AlertView>(kAlertTitle, "Add this show to your calendar?");
    alert->setCancelButtonTitle("Cancel");
    // The action runs after confirm() has returned, so it captures by value; the shared pointer
    // keeps the store alive until the alert is answered.
    alert->addButtonWithTitle("Add", [store, title, startDate, runtimeMillis, url] {
        saveAiring(*store, title, startDate, runtimeMillis, url);
    });
    alert->show();
}

}  // namespace

calendar::Event OVLAddToCalendar::eventForAiring(const std::string& title, foundation::Date startDate,
                                                 std::int32_t runtimeMillis, const std::optional<std::string>& url)
{
    calendar::Event event;
    event.title = title;
    event.location = kLocation;
    event.notes = kNotes;
    event.url = url;
    event.startDate = startDate;
    // The division is done on integers before the cast, so 1799999 ms adds 1799 s, not 1799.999. A
    // running time under one second gives an event that ends when it starts.
    event.endDate = startDate.addingTimeInterval(static_cast<double>(runtimeMillis / 1000));
    event.alarms = {{kAlarmOffset}};
    return event;
}

std::optional<foundation::Date> OVLAddToCalendar::startDateFromScheduleText(const std::string& text)
{
    // The text with its own offset comes first, as it names an exact moment; the other two
    // patterns need a zone supplied.
    if (auto date = ovlAPIScheduleDateFormatter().dateFromString(text)) return date;
    static const auto eastern = foundation::TimeZone::named("America/New_York");
    // The lookup runs once and its result is kept, a failed one too. Without the zone no guess is
    // made: a text without an offset then counts as unreadable.
    if (!eastern) return std::nullopt;
    static const foundation::DateFormatter seconds("yyyyMMddHHmmss", *eastern);
    static const foundation::DateFormatter minutes("yyyyMMddHHmm", *eastern);
    if (auto date = seconds.dateFromString(text)) return date;
    return minutes.dateFromString(text);
}

void OVLAddToCalendar::addToCalendarWithTitle(const std::string& title, const std::optional<foundation::Date>& startDate,
                                              std::int32_t runtimeMillis, const std::optional<std::string>& url,
                                              const std::optional<std::string>& trackingPageName,
                                              const std::optional<std::string>& trackingShowName,
                                              const std::optional<std::string>& trackingEpisodeName)
{
    auto store = std::make_shared<calendar::EventStore>();
    // Sent before the start, the access and the viewer's answer are known, so the action counts
    // requests, not events saved.
    if (trackingPageName)
        OVLAnalyticsUtility::trackAction(kAlertTitle, OVLAnalyticsUtility::addToCalendarWithPageName(
                                                          trackingPageName, trackingShowName, trackingEpisodeName));
    if (!startDate) {
        showDismissAlert("The time of this airing could not be read, so it cannot be added to your calendar.");
        return;
    }
    const foundation::Date start = *startDate;
    // Only the granted flag decides what follows; the error is ignored. The step through the main
    // queue is needed because confirm() shows alerts.
    store->requestAccessToEvents([store, title, start, runtimeMillis, url](bool granted,
                                                                          const std::optional<foundation::Error>&) {
        foundation::MainQueue::async([store, granted, title, start, runtimeMillis, url] {
            confirm(store, granted, title, start, runtimeMillis, url);
        });
    });
}

void OVLAddToCalendar::addToCalendarWithTitle(const std::string& title, const std::string& startDateString,
                                              std::int32_t runtimeMillis, const std::string& urlString)
{
    // An unreadable text arrives as an empty start, so the other overload shows the alert for it.
    // An empty URL becomes none, which keeps an empty text out of the event.
    addToCalendarWithTitle(title, startDateFromScheduleText(startDateString), runtimeMillis,
                           urlString.empty() ? std::nullopt : std::optional<std::string>(urlString), std::nullopt,
                           std::nullopt, std::nullopt);
}

}  // namespace ovl
