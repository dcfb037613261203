/*
 * Checks how an airing becomes a calendar event, from the start time and run time to the stored
 * file. The first two tests call the pure conversions directly; the others go through
 * addToCalendarWithTitle and play the viewer by tapping buttons on alerts. In those the order
 * matters: analytics is recorded during the call itself, the access answer arrives later through
 * the main loop, and the event is stored after "Add" is tapped. The fixture supplies the shell
 * environment, a recorder for analytics calls and an event store to read back from.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/calendar/event_store.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/alert_view.h"
#include "services/app/add_to_calendar.h"
#include "tests/platform/calendar/calendar_reader.h"
#include "tests/services/app/shell_test_environment.h"

namespace ovl {
namespace {

using calendar::AuthorizationStatus;
using calendar::EventStore;
using foundation::Date;

constexpr double kStart = 1798833600;  // 2027-01-01 15:00 in New York
constexpr const char* kConfirm = "Add this show to your calendar?";
constexpr const char* kRefused =
    "Please change application permissions to allow this app to add events to your calendar.";

// Gives an empty text both for a missing key and for a value that is not a string, so a failed
// comparison prints a value and no null pointer is followed.
std::string textOf(const sdk::AnalyticsCall& call, const std::string& key)
{
    const auto found = call.data.find(key);
    const std::string* text = found == call.data.end() ? nullptr : found->second.getString();
    return text ? *text : "";
}

class AddToCalendarTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The list of visible alerts is static, so an alert left open by a failed assertion would
        // still be showing when the next test looks. TearDown runs before the fixture's members
        // are destroyed, while the environment still exists.
        for (const auto& alert : ui::AlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(-1, false);
    }

    // Runs the main loop until the alert with the message shows (the access
    // answer comes from a worker thread), bounded in real time.
    bool waitForAlert(const std::string& message)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            // Advancing by zero lets work that has been posted to the main loop run without asking
            // for any time to pass.
            environment.time.advance(0);
            for (const auto& alert : ui::AlertView::visibleAlertViews())
                if (alert->message() == message) return true;
            // Gives the worker thread room to answer instead of spinning on the main loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    std::vector<std::string> alertMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertView::visibleAlertViews()) messages.push_back(alert->message());
        return messages;
    }
public:
    // Public because the lambdas in the table of CancelRefusalAndAnUnreadableDateStoreNothing call
    // it through an AddToCalendarTest reference, which a test class derived from the fixture may
    // not do with a protected member. The run time is in milliseconds: 1800000 is half an hour.
    void addFromThePhone(std::optional<Date> start)
    {
        OVLAddToCalendar::addToCalendarWithTitle("Secrets of Saturn's Rings", start, 1800000,
                                                 std::string("https://www.orvandelyte.example/shows/saturn-h31"),
                                                 std::string("iPhone | Shows | Secrets of Saturn's Rings"),
                                                 std::string("Secrets of Saturn's Rings"), std::string("0"));
    }
protected:
    std::vector<sdk::AnalyticsCall> calendarActions() const
    {
        std::vector<sdk::AnalyticsCall> actions;
        for (const auto& call : recorder.calls("trackAction"))
            if (call.name == "Calendar") actions.push_back(call);
        return actions;
    }

    // Declared first, so it is built before the recorder and the store and destroyed after them.
    test::ShellTestEnvironment environment;
    sdk::AnalyticsRecorder recorder;
    EventStore store;
};

TEST_F(AddToCalendarTest, TheEventEndsAfterTheRunTimeInWholeSecondsWithOneAlarm)
{
    // Milliseconds are cut down to whole seconds, not rounded: 1999 gives 1 and 999 gives 0, so
    // that event ends at the moment it starts. The alarm offset of -900 seconds is 15 minutes
    // before the start, whatever the run time.
    const struct {
        std::int32_t millis;
        double seconds;
    } cases[] = {{1800000, 1800}, {999, 0}, {1999, 1}, {0, 0}, {3600000, 3600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millis);
        const auto event = OVLAddToCalendar::eventForAiring("Night Skies", Date(kStart), c.millis, std::nullopt);
        EXPECT_EQ(event.startDate, Date(kStart));
        EXPECT_EQ(event.endDate, Date(kStart + c.seconds));
        ASSERT_EQ(event.alarms.size(), 1u);
        EXPECT_EQ(event.alarms[0].relativeOffset, -900);
        EXPECT_EQ(event.location, "Orvandelyte Channel");
        EXPECT_EQ(event.notes, "Reminder selected from Orvandelyte Channel App");
        EXPECT_FALSE(event.url);
    }
}

TEST_F(AddToCalendarTest, ScheduleTextsWithAndWithoutZoneAreRead)
{
    // A zone in the text decides the moment, so 15:00 at -0500 and 20:00 at +0000 are both kStart.
    // Without one the text is read as Eastern time with the offset of that date: 15:30 on 1 July
    // is 19:30 UTC, four hours on instead of five. Month 13 is refused, not carried into the next
    // year.
    const struct {
        const char* text;
        std::optional<double> start;
    } cases[] = {
        {"20270101150000-0500", kStart},
        {"20270101200000+0000", kStart},
        {"202701011500", kStart},           // the tablet feed's form: Eastern time
        {"20270101150000", kStart},
        {"202707011530", 1814470200},       // Eastern daylight time
        {"tomorrow at eight", std::nullopt},
        {"", std::nullopt},
        {"20271301150000-0500", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = OVLAddToCalendar::startDateFromScheduleText(c.text);
        // Stops the test on a mismatch, so a date that is present below implies that c.start can
        // be dereferenced.
        ASSERT_EQ(date.has_value(), c.start.has_value());
        if (date) {
            EXPECT_EQ(date->timeIntervalSince1970(), *c.start);
        }
    }
}

TEST_F(AddToCalendarTest, AddingAfterTheAccessPromptWritesAnEventEveryCalendarReads)
{
    addFromThePhone(Date(kStart));
    // The action is already recorded while the access prompt is still waiting for an answer.
    ASSERT_EQ(calendarActions().size(), 1u);
    EXPECT_EQ(textOf(calendarActions()[0], "ov.pageName"), "iPhone | Shows | Secrets of Saturn's Rings");
    EXPECT_EQ(textOf(calendarActions()[0], "ov.show"), "Secrets of Saturn's Rings");
    EXPECT_EQ(textOf(calendarActions()[0], "ov.episode"), "0");
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{EventStore::accessPromptTitle()});
    ASSERT_TRUE(ui::tapAlertButton("OK"));
    ASSERT_TRUE(waitForAlert(kConfirm));
    // Permission alone stores nothing; the event must wait for the "Add" tap.
    EXPECT_TRUE(store.events().empty());
    ASSERT_TRUE(ui::tapAlertButton("Add"));
    EXPECT_TRUE(ui::visibleAlertTitles().empty());

    std::string output;
    // Reads the file itself rather than asking the store, so the check covers what was written.
    // The output is kept to explain a failed read.
    const auto read = calendar::test::readCalendarWithICalendar(EventStore::calendarFilePath(), &output);
    ASSERT_TRUE(read.isDictionary()) << output;
    const auto& event = read["events"][std::size_t{0}];
    EXPECT_EQ(read["events"].getArray()->size(), 1u);
    EXPECT_EQ(*event["summary"].getString(), "Secrets of Saturn's Rings");
    EXPECT_EQ(event["start"].getInteger(), kStart);
    EXPECT_EQ(event["end"].getInteger(), kStart + 1800);
    EXPECT_EQ(*event["url"].getString(), "https://www.orvandelyte.example/shows/saturn-h31");
    ASSERT_EQ(event["alarms"].getArray()->size(), 1u);
    EXPECT_EQ(event["alarms"][std::size_t{0}].getInteger(), -900);
}

TEST_F(AddToCalendarTest, CancelRefusalAndAnUnreadableDateStoreNothing)
{
    const struct {
        const char* name;
        AuthorizationStatus status;
        std::function<void(AddToCalendarTest&)> add;
        const char* message;  // what the viewer is told
        const char* button;
        // Counts the attempt, not the result: the phone's entry records one action even when
        // access is refused or the date is missing, the tablet's entry none.
        std::size_t actions;
    } cases[] = {
        {"cancelled", AuthorizationStatus::Authorized, [](AddToCalendarTest& t) { t.addFromThePhone(Date(kStart)); },
         kConfirm, "Cancel", 1},
        {"refused", AuthorizationStatus::Denied, [](AddToCalendarTest& t) { t.addFromThePhone(Date(kStart)); }, kRefused,
         "Dismiss", 1},
        {"unreadable date", AuthorizationStatus::Authorized,
         [](AddToCalendarTest& t) { t.addFromThePhone(std::nullopt); },
         "The time of this airing could not be read, so it cannot be added to your calendar.", "Dismiss", 1},
        {"unreadable tablet date", AuthorizationStatus::Authorized,
         [](AddToCalendarTest&) {
             OVLAddToCalendar::addToCalendarWithTitle("Night Skies", "next Tuesday", 1800000, "");
         },
         "The time of this airing could not be read, so it cannot be added to your calendar.", "Dismiss", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so without this the second case would count two actions
        // instead of one.
        recorder.clear();
        EventStore::setAuthorizationStatus(c.status);
        c.add(*this);
        EXPECT_EQ(calendarActions().size(), c.actions);
        ASSERT_TRUE(waitForAlert(c.message));
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
        ASSERT_TRUE(ui::tapAlertButton(c.button));
        // Lets the main loop run once more, so that a further alert or a late write following the
        // dismissal would be caught by the two checks below.
        environment.time.advance(1);
        EXPECT_TRUE(ui::visibleAlertTitles().empty());
        EXPECT_FALSE(std::filesystem::exists(EventStore::calendarFilePath()));
    }
}

TEST_F(AddToCalendarTest, TheTabletEntryReadsTheFeedsTextAndSendsNoAnalytics)
{
    EventStore::setAuthorizationStatus(AuthorizationStatus::Authorized);
    // This overload takes the start as text and has no page or show names to report. The empty
    // address must end up as no url on the event, not as an empty one.
    OVLAddToCalendar::addToCalendarWithTitle("Secrets of Saturn's Rings", "202701011500", 3600000, "");
    ASSERT_TRUE(waitForAlert(kConfirm));
    ASSERT_TRUE(ui::tapAlertButton("Add"));
    const auto events = store.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].startDate, Date(kStart));
    EXPECT_EQ(events[0].endDate, Date(kStart + 3600));
    EXPECT_FALSE(events[0].url);
    EXPECT_TRUE(calendarActions().empty());
}

}  // namespace
}  // namespace ovl
