/*
 * Keeps calendar events in one iCalendar file and guards saving with a remembered permission. An
 * access request is answered from the stored status, or queued until the prompt is answered; the
 * answer is stored first and then passed to the waiting completions on a worker thread. A save
 * checks the permission and dates, takes a file lock, reads all stored events, appends the new one
 * and rewrites the whole file. Reading the events back asks for no permission.
 */
#include "platform/calendar/event_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>

#include "platform/calendar/icalendar_file.h"
#include "platform/foundation/atomic_write.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/log.h"
#include "platform/foundation/standard_directories.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_view.h"

namespace calendar {

namespace {

constexpr const char* kDefaultCalendarIdentifier = "ovl-default-calendar";

foundation::Error storeError(int code, const std::string& description)
{
    return foundation::Error::withDescription(EventStore::kErrorDomain, code, description);
}

// Completions waiting for the prompt that shows (main thread only).
std::vector<EventStore::AccessCompletion>& waitingForPrompt()
{
    static std::vector<EventStore::AccessCompletion> waiting;
    return waiting;
}

// Goes through the global queue even when the answer is already known, so a completion does not
// run inside requestAccessToEvents. The completion is moved into the task, which keeps it alive
// until it runs.
void answer(EventStore::AccessCompletion completion, bool granted)
{
    foundation::DispatchQueue::global().async([completion = std::move(completion), granted] {
        completion(granted, std::nullopt);
    });
}

void promptAnswered(bool granted)
{
    // The status is stored before any completion is queued, so a completion that saves an event at
    // once finds the new permission.
    EventStore::setAuthorizationStatus(granted ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied);
    auto waiting = std::move(waitingForPrompt());
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. A leftover entry
    // would make the next request believe that a prompt is already showing.
    waitingForPrompt().clear();
    for (auto& completion : waiting) answer(std::move(completion), granted);
}

std::string newEventIdentifier()
{
    // The generator is shared and not thread-safe by itself, hence the lock around both draws. Two
    // 64-bit numbers in hex form the part before the @.
    static std::mutex lock;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard guard(lock);
    std::ostringstream text;
    text << std::hex << random() << random() << "@orvandelyte";
    return text.str();
}

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// An advisory lock on "<file>.lock" held while the file is read and rewritten.
class CalendarFileLock {
public:
    // The lock sits on a file of its own because the calendar file can be renamed during a save,
    // and a lock on it would move away with it. LOCK_EX blocks until another holder lets go.
    explicit CalendarFileLock(const std::filesystem::path& file)
        : descriptor_(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (descriptor_ >= 0) ::flock(descriptor_, LOCK_EX);
    }
    ~CalendarFileLock()
    {
        // Closing the descriptor releases the lock; a negative one means that the file was not
        // opened.
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    // A copy would close the same descriptor twice, so copying is ruled out.
    CalendarFileLock(const CalendarFileLock&) = delete;
    CalendarFileLock& operator=(const CalendarFileLock&) = delete;

private:
    int descriptor_;
};

}  // namespace

AuthorizationStatus EventStore::authorizationStatus()
{
    const auto stored = foundation::UserDefaults::standard().integerForKey(kAuthorizationStatusKey);
    // A stored number outside 0 to 3, for example 7, counts as not yet asked and is not cast to a
    // status that does not exist.
    if (stored < 0 || stored > static_cast<std::int64_t>(AuthorizationStatus::Authorized))
        return AuthorizationStatus::NotDetermined;
    return static_cast<AuthorizationStatus>(stored);
}

void EventStore::setAuthorizationStatus(AuthorizationStatus status)
{
    auto& defaults = foundation::UserDefaults::standard();
    if (status == AuthorizationStatus::NotDetermined)
        defaults.removeObjectForKey(kAuthorizationStatusKey);
    else
        defaults.setInteger(kAuthorizationStatusKey, static_cast<std::int64_t>(status));
}

std::filesystem::path EventStore::calendarFilePath()
{
    return std::filesystem::path(foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationData)) /
           "Calendar" / "Calendar.ics";
}

std::string EventStore::accessPromptTitle()
{
    std::string name = foundation::mainBundleInfo().displayName();
    if (name.empty()) name = "This application";
    return "\u201c" + name + "\u201d Would Like to Access Your Calendar";
}

void EventStore::requestAccessToEvents(AccessCompletion completion)
{
    switch (authorizationStatus()) {
    case AuthorizationStatus::Authorized: answer(std::move(completion), true); return;
    case AuthorizationStatus::Denied:
    case AuthorizationStatus::Restricted: answer(std::move(completion), false); return;
    case AuthorizationStatus::NotDetermined: break;
    }
    waitingForPrompt().push_back(std::move(completion));
    // The request is queued before this test, so the first one sees a size of 1 and shows the
    // prompt, while a second sees 2 and just waits.
    if (waitingForPrompt().size() > 1) return;
    auto prompt = std::make_shared<ui::AlertView>(accessPromptTitle(), "");
    prompt->setCancelButtonTitle("Don't Allow", [] { promptAnswered(false); });
    prompt->addButtonWithTitle("OK", [] { promptAnswered(true); });
    prompt->show();
}

Calendar EventStore::defaultCalendarForNewEvents() const { return {kDefaultCalendarIdentifier, "Calendar"}; }

bool EventStore::saveEvent(Event& event, Span, bool, foundation::Error* error)
{
    auto fail = [error](int code, const std::string& description) {
        if (error) *error = storeError(code, description);
        return false;
    };
    if (authorizationStatus() != AuthorizationStatus::Authorized)
        return fail(kErrorNotAuthorized, "This application is not allowed to use the calendar.");
    if (!event.startDate) return fail(kErrorNoStartDate, "No start date has been set.");
    if (!event.endDate) return fail(kErrorNoEndDate, "No end date has been set.");
    // Equal dates pass, so an event of zero length can be saved.
    if (*event.endDate < *event.startDate) return fail(kErrorDatesInverted, "The start date must be before the end date.");

    const auto path = calendarFilePath();
    std::error_code made;
    // The folder has to exist before the lock, whose file lies in it. The error code form does not
    // throw; a folder that could not be made shows up later as a failed write.
    std::filesystem::create_directories(path.parent_path(), made);
    // Held until the function returns, so reading, appending and writing form one step for other
    // savers that use this lock.
    CalendarFileLock lock(path);
    std::vector<Event> stored;
    if (auto text = readFile(path)) {
        if (auto events = eventsFromICalendarText(*text)) {
            stored = std::move(*events);
        } else {
            std::error_code moved;
            // The list stays empty on this path, so the new file begins with the event being
            // saved.
            std::filesystem::rename(path, path.string() + ".unreadable", moved);
            foundation::logf("[EventStore saveEvent] kept an unreadable calendar file aside as %s.unreadable",
                            path.string().c_str());
        }
    }
    // Works on a copy, so the caller's event gets its identifiers only after the write has
    // succeeded.
    Event saved = event;
    if (saved.eventIdentifier.empty()) saved.eventIdentifier = newEventIdentifier();
    if (saved.calendarIdentifier.empty()) saved.calendarIdentifier = defaultCalendarForNewEvents().identifier;
    stored.push_back(saved);
    foundation::Error writeError;
    if (!foundation::writeFileAtomically(path.string(), icalendarText(stored, foundation::Date::now()), &writeError))
        return fail(kErrorCalendarFileUnwritable, "The calendar could not be written: " + writeError.localizedDescription());
    event = std::move(saved);
    return true;
}

std::vector<Event> EventStore::events() const
{
    // Takes no lock and, unlike saveEvent, leaves a file it cannot parse where it is.
    auto text = readFile(calendarFilePath());
    if (!text) return {};
    return eventsFromICalendarText(*text).value_or(std::vector<Event>{});
}

}  // namespace calendar
