#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/calendar/calendar_event.h"
#include "platform/foundation/error.h"

namespace calendar {

enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
enum class Span { ThisEvent = 0, FutureEvents = 1 };

// The platform's calendar error codes (domain kErrorDomain) that the store gives.
enum ErrorCode {
    kErrorNoStartDate = 2,
    kErrorNoEndDate = 3,
    kErrorDatesInverted = 4,
    kErrorNotAuthorized = 29,
    kErrorCalendarFileUnwritable = 100,
};

struct Calendar {
    std::string identifier;
    std::string title;
};

// The device calendar of this installation: one iCalendar file in the data
// folder (calendarFilePath()), which any calendar program reads. Access is
// asked once with the platform's prompt and remembered in the user
// defaults; the viewer may refuse it. Used on the main thread.
class EventStore {
public:
    static constexpr const char* kErrorDomain = "EKErrorDomain";
    static constexpr const char* kAuthorizationStatusKey = "CalendarAuthorizationStatus";

    static AuthorizationStatus authorizationStatus();
    // The remembered answer (tests set it; NotDetermined asks again).
    static void setAuthorizationStatus(AuthorizationStatus status);
    static std::filesystem::path calendarFilePath();
    // "“NAME” Would Like to Access Your Calendar", NAME the package's display name.
    static std::string accessPromptTitle();

    using AccessCompletion = std::function<void(bool granted, const std::optional<foundation::Error>& error)>;
    // Answers on a worker thread: at once when the viewer has answered
    // before, else once the viewer has answered the prompt ("Don't Allow" /
    // "OK"); requests made while the prompt shows share its answer.
    void requestAccessToEvents(AccessCompletion completion);

    Calendar defaultCalendarForNewEvents() const;

    // Adds the event (giving it an identifier and the default calendar) and
    // rewrites the file atomically. False with *error filled, and nothing
    // written, without access, without a start or end date, or with the end
    // before the start. A file that is not a calendar is kept aside as
    // "<file>.unreadable" and a new one begun.
    bool saveEvent(Event& event, Span span, bool commit, foundation::Error* error);

    // The events in the file (none when there is no readable file).
    std::vector<Event> events() const;
};

}  // namespace calendar
