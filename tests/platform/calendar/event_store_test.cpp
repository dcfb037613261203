/*
 * Checks the event store by saving events to a real calendar file and reading them back, both
 * through the store itself and through an independent Python parser. The tests also cover saves
 * that must be refused, a calendar file that cannot be parsed, and the prompt that asks for
 * access. They run in a temporary home named by OVL_HOME, which is emptied around every test. The
 * authorization status is set through static functions, so each test puts it in the state it needs
 * before it saves or asks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/calendar/event_store.h"
#include "platform/calendar/icalendar_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/alert_view.h"
#include "tests/platform/calendar/calendar_reader.h"

namespace {

using calendar::AuthorizationStatus;
using calendar::EventStore;
using foundation::Date;

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs. Without the
        // variable the Python reader has no script to start and would answer a null value.
        if (!std::getenv("OVL_SOURCE_DIR")) GTEST_SKIP() << "OVL_SOURCE_DIR is not set (run through ctest)";
        // An earlier test of this process used the same path, so leftovers go first. OVL_HOME is
        // set before the defaults are reset, so whatever reads it from then on finds the temporary
        // home.
        std::filesystem::remove_all(home);
        ::setenv("OVL_HOME", home.c_str(), 1);
        foundation::UserDefaults::resetStandard();
    }
    void TearDown() override
    {
        // A test that stops halfway can leave the access prompt up, and the next test would then
        // count it among the visible alerts. The index -1 stands for no button.
        for (const auto& alert : ui::AlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(-1, false);
        ::unsetenv("OVL_HOME");
        foundation::UserDefaults::resetStandard();
        std::filesystem::remove_all(home);
    }

    // A complete event that passes every check of saveEvent once access is granted; tests change a
    // field or two of it. It lasts 1800 s, from 22:00 to 22:30 UTC.
    static calendar::Event airing()
    {
        calendar::Event event;
        event.title = "Secrets of Saturn's Rings";
        event.location = "Orvandelyte Channel";
        event.notes = "Reminder selected from Orvandelyte Channel App";
        event.url = "https://www.orvandelyte.example/shows/secrets-of-saturns-rings-h31";
        event.startDate = Date(1798840800);  // 2027-01-01 22:00 UTC
        event.endDate = Date(1798842600);
        // Seconds relative to the start: -900 puts the alarm 15 minutes ahead, at 21:45 UTC.
        event.alarms = {{-900}};
        return event;
    }

    // Waits (bounded) for an access answer given on another thread.
    static bool waitFor(const std::atomic<int>& answers, int count)
    {
        // The steady clock keeps the 30 s bound right if the system time is changed. Only a
        // failing test waits that long.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (answers.load() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return answers.load() >= count;
    }

    // The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("ovl-calendar-" + std::to_string(::getpid()));
    EventStore store;
};

// Both events go into one file, so the second save must keep the first. The second title holds a
// comma, which iCalendar text writes escaped and which must come back bare.
TEST_F(CalendarTest, SavedEventsAreReadByPythonsICalendarWithEveryField)
{
    EventStore::setAuthorizationStatus(AuthorizationStatus::Authorized);
    auto first = airing();
    foundation::Error error;
    ASSERT_TRUE(store.saveEvent(first, calendar::Span::ThisEvent, true, &error)) << error.localizedDescription();
    auto second = airing();
    second.title = "Night Skies: The Winter Hexagon, Part 2";
    second.url.reset();
    second.startDate = Date(1798844400);
    // An end equal to the start is accepted as an event of no length; an end one second earlier is
    // refused in RefusedSavesWriteNothing.
    second.endDate = second.startDate;
    ASSERT_TRUE(store.saveEvent(second, calendar::Span::ThisEvent, true, &error));
    // airing() sets no identifier, so a filled one shows that saveEvent wrote it into the event it
    // was given.
    EXPECT_FALSE(first.eventIdentifier.empty());
    EXPECT_NE(first.eventIdentifier, second.eventIdentifier);

    std::string output;
    const auto read = calendar::test::readCalendarWithICalendar(EventStore::calendarFilePath(), &output);
    ASSERT_TRUE(read.isDictionary()) << output;
    EXPECT_EQ(*read["version"].getString(), "2.0");
    const auto& events = read["events"];
    ASSERT_EQ(events.getArray()->size(), 2u) << output;
    EXPECT_EQ(*events[std::size_t{0}]["uid"].getString(), first.eventIdentifier);
    EXPECT_EQ(*events[std::size_t{0}]["summary"].getString(), "Secrets of Saturn's Rings");
    EXPECT_EQ(*events[std::size_t{0}]["location"].getString(), "Orvandelyte Channel");
    EXPECT_EQ(*events[std::size_t{0}]["description"].getString(), "Reminder selected from Orvandelyte Channel App");
    EXPECT_EQ(*events[std::size_t{0}]["url"].getString(),
              "https://www.orvandelyte.example/shows/secrets-of-saturns-rings-h31");
    EXPECT_EQ(events[std::size_t{0}]["start"].getInteger(), 1798840800);
    EXPECT_EQ(events[std::size_t{0}]["end"].getInteger(), 1798842600);
    ASSERT_EQ(events[std::size_t{0}]["alarms"].getArray()->size(), 1u);
    EXPECT_EQ(events[std::size_t{0}]["alarms"][std::size_t{0}].getInteger(), -900);
    EXPECT_EQ(*events[std::size_t{1}]["summary"].getString(), "Night Skies: The Winter Hexagon, Part 2");
    // The second event was saved without an address, which the reader reports as an empty string.
    EXPECT_EQ(*events[std::size_t{1}]["url"].getString(), "");
    EXPECT_EQ(events[std::size_t{1}]["end"].getInteger(), 1798844400);

    // The store's own reading must agree with Python's, including the order in which the events
    // were saved.
    const auto again = store.events();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].title, first.title);
    EXPECT_EQ(again[0].startDate, first.startDate);
    ASSERT_EQ(again[0].alarms.size(), 1u);
    EXPECT_EQ(again[0].alarms[0].relativeOffset, -900);
}

TEST_F(CalendarTest, RefusedSavesWriteNothing)
{
    // Each case spoils an otherwise valid event or status through a captureless lambda, which
    // converts to the plain function pointer, and names the error code expected.
    struct Case {
        const char* name;
        AuthorizationStatus status;
        void (*change)(calendar::Event&);
        int code;
    };
    const Case cases[] = {
        {"no access yet", AuthorizationStatus::NotDetermined, [](calendar::Event&) {}, calendar::kErrorNotAuthorized},
        {"access refused", AuthorizationStatus::Denied, [](calendar::Event&) {}, calendar::kErrorNotAuthorized},
        {"no start", AuthorizationStatus::Authorized, [](calendar::Event& e) { e.startDate.reset(); e.endDate.reset(); },
         calendar::kErrorNoStartDate},
        {"no end", AuthorizationStatus::Authorized, [](calendar::Event& e) { e.endDate.reset(); }, calendar::kErrorNoEndDate},
        {"end before start", AuthorizationStatus::Authorized,
         [](calendar::Event& e) { e.endDate = e.startDate->addingTimeInterval(-1); }, calendar::kErrorDatesInverted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventStore::setAuthorizationStatus(c.status);
        auto event = airing();
        c.change(event);
        foundation::Error error;
        EXPECT_FALSE(store.saveEvent(event, calendar::Span::ThisEvent, true, &error));
        EXPECT_EQ(error.domain(), EventStore::kErrorDomain);
        EXPECT_EQ(error.code(), c.code);
        // Checked after every case, since all of them share one home and a file written by one
        // would still be there for the next.
        EXPECT_FALSE(std::filesystem::exists(EventStore::calendarFilePath()));
    }
}

TEST_F(CalendarTest, AnUnreadableFileIsKeptAsideAndANewCalendarBegun)
{
    EventStore::setAuthorizationStatus(AuthorizationStatus::Authorized);
    const auto path = EventStore::calendarFilePath();
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the store looks at the file.
    std::ofstream(path) << "not a calendar at all";
    auto event = airing();
    ASSERT_TRUE(store.saveEvent(event, calendar::Span::ThisEvent, true, nullptr));
    // The old content is expected under the same name with ".unreadable" appended, while the
    // calendar path holds a new file with just the one event.
    std::ifstream kept(path.string() + ".unreadable");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not a calendar at all");
    ASSERT_EQ(store.events().size(), 1u);
}

TEST_F(CalendarTest, AccessIsAskedOnceAndRemembered)
{
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "OK" : "Don't Allow");
        EventStore::setAuthorizationStatus(AuthorizationStatus::NotDetermined);
        std::atomic<int> answers{0};
        std::atomic<int> granted{0};
        auto count = [&](bool yes, const std::optional<foundation::Error>&) {
            if (yes) ++granted;
            // Counted after granted, so that once waitFor has seen the expected number of answers,
            // the grants belonging to them are counted too.
            ++answers;
        };
        store.requestAccessToEvents(count);
        // A second request while the prompt is open adds no alert, and the single tap below
        // answers both, hence two answers.
        store.requestAccessToEvents(count);
        EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{EventStore::accessPromptTitle()});
        EXPECT_EQ(answers.load(), 0);
        ASSERT_TRUE(ui::tapAlertButton(allow ? "OK" : "Don't Allow"));
        ASSERT_TRUE(waitFor(answers, 2));
        EXPECT_EQ(granted.load(), allow ? 2 : 0);
        EXPECT_EQ(EventStore::authorizationStatus(), allow ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied);

        // With the status decided, a third request is answered without a prompt, whether the
        // decision was to allow or to refuse.
        store.requestAccessToEvents(count);
        EXPECT_TRUE(ui::visibleAlertTitles().empty());
        ASSERT_TRUE(waitFor(answers, 3));
        EXPECT_EQ(granted.load(), allow ? 3 : 0);
    }
}

}  // namespace
