/*
 * Runs the schedule scene on a small JSON feed and a fixed clock, and checks which day and airing
 * come into focus, what a tile shows and whether a tap opens a page. makeScene() writes the feed
 * to a temporary file, loads it into `schedule` and builds the scene on it; transitionIn() then
 * fills the scroller. The scene is given a bare pointer to the schedule, so a test that builds
 * several scenes must remove the old one before resetSchedule() replaces the object under it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/text_box.h"
#include "platform/foundation/calendar.h"
#include "tablet/browse/airing_calendar.h"
#include "tablet/browse/schedule_item.h"
#include "tablet/browse/schedule_scene.h"
#include "tablet/browse/show_scroller.h"
#include "tablet/browse/show_scroller_menu.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tests/tablet/browse/browse_scene_fixture.h"
#include "tests/tablet/data/fake_records.h"
#include "tests/tablet/data/temp_folder.h"

namespace {

using OVL::ScheduleView::Item;
using OVL::ScheduleView::Scene;

// Builds one half-hour airing as JSON, with the series nested in the show. An id of 0 means there
// is no such record: airing(start, 0, 2) names series 2 alone. `start` is pasted in unescaped, so
// it must be plain digits.
std::string airing(const std::string& start, int showId, int seriesId)
{
    return R"({"dateTime":{"date":")" + start + R"("},"minutes":30,"show":{"id":)" + std::to_string(showId) +
           R"(,"series":{"id":)" + std::to_string(seriesId) + "}}}";
}

// "2026071520" + "15" for day 15 at 20:15, US Eastern time.
std::string at(int day, int hour, int minute)
{
    char text[32];
    // Zero padding keeps each field two digits wide: at(15, 6, 0) gives "202607150600".
    std::snprintf(text, sizeof text, "202607%02d%02d%02d", day, hour, minute);
    return text;
}

class ScheduleSceneTest : public BrowseSceneTest {
protected:
    void SetUp() override
    {
        BrowseSceneTest::SetUp();
        OVL::touchIsTap = true;
        // Show 1 and series 2 are the records that the airings in these feeds refer to.
        records.addShow(1, "Reef Nights")->description = "Divers follow the night shift of a coral reef.";
        records.addSeries(2, "Harbour Lights")->description = "Lighthouse keepers of the northern coast.";
    }
    void TearDown() override
    {
        OVL::touchIsTap = false;
        BrowseSceneTest::TearDown();
    }
    // Two July days; "now" is day 15 at the given US Eastern time.
    Scene* makeScene(const std::vector<std::string>& day15, const std::vector<std::string>& day16, int nowHour = 5,
                     int nowMinute = 0)
    {
        // The airings go into one flat list, since the feed has no days of its own; the schedule
        // sorts them into days by their dates. Each one names show 1 and no series.
        std::vector<std::string> all;
        for (const std::string& start : day15) all.push_back(airing(start, 1, 0));
        for (const std::string& start : day16) all.push_back(airing(start, 1, 0));
        std::string list;
        // The comma goes in front of every airing but the first, so two empty days still give a
        // valid empty array.
        for (const std::string& a : all) list += (list.empty() ? "" : ",") + a;
        schedule->loadFile(folder.write("schedule.json", R"({"airingList":{"airing":[)" + list + "]}}"));
        scene = root->addChild(new Scene(schedule.get()));
        // The clock must be replaced before transitionIn(), which picks the focus by it. The hour
        // and minute are captured by value because the lambda outlives this call. The default of
        // 5:00 is earlier than any airing the tests put on day 15, so the list then stays at its
        // start.
        scene->now = [nowHour, nowMinute] {
            return *foundation::dateFromComponents(2026, 7, 15, nowHour, nowMinute, 0,
                                                   *foundation::TimeZone::named("America/New_York"));
        };
        return scene;
    }
    std::string focusedTime() const
    {
        // An empty scroller has no focused item; the cast passes the null on and the result is
        // "none".
        const auto* item = dynamic_cast<const Item*>(scene->scroller->focusedItem());
        if (item == nullptr) return "none";
        // The numbers are not padded, so eight in the evening reads "20:0" in the expectations.
        return std::to_string(item->airingRecord.hour) + ":" + std::to_string(item->airingRecord.minute);
    }
    void focusOn(int hour, int minute)
    {
        for (std::size_t i = 0; i < scene->scroller->items.size(); ++i) {
            const auto* item = static_cast<const Item*>(scene->scroller->items[i]);
            if (item->airingRecord.hour == hour && item->airingRecord.minute == minute) {
                // Scrolls without animation, so the tile is in focus as soon as the call returns.
                // When two tiles have the same time, the first is taken.
                scene->scroller->scrollToIndex(int(i), false);
                return;
            }
        }
        // FAIL() leaves only this helper: the failure is recorded and the calling test goes on.
        FAIL() << "no tile at " << hour << ":" << minute;
    }

    TempFolder folder;
    // Must stay above `schedule`, which is constructed with it: members are initialised in the
    // order of declaration and destroyed in reverse.
    FakeRecords records;
    // Show page requests that a tap on the (focused) tile sends.
    int pageRequestsAfterTap(Item* item)
    {
        int pageRequests = 0;
        auto* probe = root->addChild(new lmtest::Probe("pages"));
        // The callback counts into a local variable, so the probe has to be taken off the root
        // before this function returns.
        probe->onMessage = [&](const std::string&, const lm::Dictionary&, lm::Object*) { ++pageRequests; };
        lm::MessageCenter::addSubscriber(OVL::viewShowPageMessage, probe);
        lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, item);
        for (int i = 0; i < 3; ++i) runUpdate();
        root->removeChild(probe, true);
        return pageRequests;
    }
    // Destroys the previous schedule, so any scene built on it must be gone by now.
    void resetSchedule() { schedule = std::make_unique<OVL::Data::Schedule>("http://127.0.0.1:9/airings", records); }

    std::unique_ptr<OVL::Data::Schedule> schedule = std::make_unique<OVL::Data::Schedule>("http://127.0.0.1:9/airings", records);
    Scene* scene = nullptr;
};

TEST_F(ScheduleSceneTest, MenuHasOneEntryPerDayAndTheNoteStandsOnTheRightMargin)
{
    makeScene({at(15, 19, 0)}, {at(16, 19, 0)});
    ASSERT_EQ(scene->menu->entries.size(), 2u);
    EXPECT_EQ(scene->menu->entries[0]->label->getText(), "WED. JUL 15");
    EXPECT_EQ(scene->menu->entries[1]->dictionary.getInt("value"), 1);
    EXPECT_EQ(scene->sceneTitle(), "SCHEDULE");
    EXPECT_EQ(scene->timeNoteText->getText(), "All times are ET/PT");
    // The right edge of the note is at 1024 - 28 = 996, whatever the width of its text.
    EXPECT_FLOAT_EQ(scene->timeNoteText->position.x + scene->timeNoteText->getWidth(), 1024.0f - 28.0f);
    EXPECT_FLOAT_EQ(scene->timeNoteText->position.y + scene->timeNoteText->getHeight(),
                    scene->titleText->position.y + scene->titleText->getHeight() - 10.0f);
}

// The time of day in focus carries over to the next day shown: the first
// tile of a later hour is the reference, one back, and one more when that
// tile's minute is later than the focus's.
TEST_F(ScheduleSceneTest, SwitchingDaysKeepsAboutTheTimeOfDayInFocus)
{
    // With the focus at 20:15, the first later hour is 21:00; one back is 20:30, whose minute is
    // past 15, so one more back gives 20:00. At 20:45 the 20:30 tile stays. Without a later hour
    // the last tile is taken. For 20:10 the reference is 21:30 and one back is 19:00. For 6:00 the
    // reference is already the first tile, so there is nothing to step back to.
    struct Case {
        int hour, minute;
        std::vector<int> nextDay;  // hhmm
        std::string expected;
    } cases[] = {
        {20, 15, {1900, 2000, 2030, 2100}, "20:0"},
        {20, 45, {1900, 2000, 2030, 2100}, "20:30"},
        {20, 45, {1900, 2000, 2030}, "20:30"},
        {20, 10, {1800, 1900, 2130}, "19:0"},
        {6, 0, {1800, 1900}, "18:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        std::vector<std::string> next;
        for (int hhmm : c.nextDay) next.push_back(at(16, hhmm / 100, hhmm % 100));
        // Airings at 6:00 and 23:00 surround the one in focus, so the evening cases start from a
        // tile in the middle of the list.
        makeScene({at(15, 6, 0), at(15, c.hour, c.minute), at(15, 23, 0)}, next);
        scene->transitionIn(0);
        focusOn(c.hour, c.minute);
        // Called directly instead of through a tap, so the new day can be checked without running
        // updates.
        scene->showMenuEntry(1);
        EXPECT_EQ(focusedTime(), c.expected);
        EXPECT_EQ(scene->currentEntryKey, "1");
        root->removeChild(scene, true);
        resetSchedule();
    }
}

TEST_F(ScheduleSceneTest, ADayWithoutAiringsScrollsNothing)
{
    makeScene({at(15, 20, 0), at(15, 21, 0)}, {});
    scene->transitionIn(0);
    // The feed has a single day, so entry 5 does not exist; the scroller must end up empty with
    // nothing in focus.
    scene->showMenuEntry(5);
    EXPECT_TRUE(scene->scroller->items.empty());
    EXPECT_EQ(focusedTime(), "none");
}

TEST_F(ScheduleSceneTest, EntryShowsTheFirstDayAndFocusesTheAiringOnTheAir)
{
    // The expected tile is the last one that has started: at 20:40 that is 20:30, and an airing
    // that starts in the current minute counts as started.
    struct Case {
        int nowHour, nowMinute;
        std::string expected;
    } cases[] = {
        {20, 40, "20:30"},  // on the air since 20:30
        {21, 0, "21:0"},
        {5, 0, "19:0"},     // before the day's first airing: the list stays at its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        makeScene({at(15, 19, 0), at(15, 20, 0), at(15, 20, 30), at(15, 21, 0)}, {at(16, 20, 30)}, c.nowHour,
                  c.nowMinute);
        scene->transitionIn(0);
        EXPECT_EQ(scene->currentEntryKey, "0");
        // Four tiles are the first day alone; the airing of the second day must not be mixed in.
        EXPECT_EQ(scene->scroller->items.size(), 4u);
        EXPECT_EQ(focusedTime(), c.expected);
        root->removeChild(scene, true);
        resetSchedule();
    }
}

TEST_F(ScheduleSceneTest, ReentryKeepsTheChosenDayAndFocusesItsAiringAtTheCurrentTime)
{
    // The clock stands on day 15 while day 16 is the day chosen, so only the time of day can
    // decide: at 20:45 the airing of 20:30 is on.
    makeScene({at(15, 19, 0), at(15, 20, 30)}, {at(16, 18, 0), at(16, 20, 30), at(16, 22, 0)}, 20, 45);
    scene->transitionIn(0);
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, scene->menu->entries[1]);
    for (int i = 0; i < 3; ++i) runUpdate();
    ASSERT_EQ(scene->currentEntryKey, "1");
    // Moves the focus to 22:00, so the check at the end passes only if the second entry sets it
    // anew.
    scene->scroller->scrollToIndex(2, false);
    scene->transitionIn(1);
    EXPECT_EQ(scene->currentEntryKey, "1");
    EXPECT_EQ(focusedTime(), "20:30");
}

TEST_F(ScheduleSceneTest, TileTextsCalendarTargetAndTapsFollowWhatTheAiringNames)
{
    struct Case {
        int showId, seriesId;
        std::string title, address;
        bool opensPage;
    } cases[] = {
        {1, 0, "Reef Nights", "show", true},
        {0, 2, "Harbour Lights", "series", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::string list = airing(at(15, 20, 0), c.showId, c.seriesId);
        // The feed is written here because makeScene() makes airings of show 1 only. The scene
        // keeps its own clock, which does not matter with a single tile.
        schedule->loadFile(folder.write("schedule.json", R"({"airingList":{"airing":[)" + list + "]}}"));
        scene = root->addChild(new Scene(schedule.get()));
        scene->transitionIn(0);
        auto* item = static_cast<Item*>(scene->scroller->items.at(0));
        EXPECT_EQ(item->timeText->getText(), "8:00PM");
        EXPECT_EQ(item->titleText->getText(), c.title);
        // The calendar entry takes its title and share address from the show when there is one,
        // otherwise from the series.
        const auto [title, address] = OVL::Browse::calendarTitleAndAddress(item->airingRecord);
        EXPECT_EQ(title, c.title);
        const std::string expected = c.address == "show"     ? records.shows[1]->shareURL()
                                     : c.address == "series" ? records.series[2]->shareURL()
                                                             : "";
        EXPECT_EQ(address, expected);

        EXPECT_EQ(pageRequestsAfterTap(item), c.opensPage ? 1 : 0);
        root->removeChild(scene, true);
        resetSchedule();
    }
}

// The feed's loader drops an airing whose records are unknown; a tile made
// for one all the same shows empty texts, books an empty calendar entry and
// opens no page.
TEST_F(ScheduleSceneTest, AnAiringWithoutShowOrSeriesIsNotTappable)
{
    // The feed is empty, so the tile added by hand below is the only one in the scroller.
    makeScene({}, {});
    OVL::Data::Airing bare;
    bare.hour = 20;
    bare.timeText = "8:00pm";
    auto* item = new Item(OVL::Data::ScheduleDay(), bare);
    scene->scroller->addItem(item);
    // Brings the tile into focus, so the missing page request comes from the missing records and
    // not from a tap on a tile at the side.
    scene->scroller->scrollToIndex(0, false);
    runUpdate();
    EXPECT_EQ(item->titleText->getText(), "");
    EXPECT_EQ(item->bodyText->getText(), "");
    EXPECT_EQ(OVL::Browse::calendarTitleAndAddress(item->airingRecord), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(pageRequestsAfterTap(item), 0);
}

TEST_F(ScheduleSceneTest, CalendarButtonFadesWithTheTileAndDescriptionIsCutAtAWord)
{
    std::string longText;
    while (longText.size() < 240) longText += "Keepers trim the lamps at dusk. ";
    // The text must be replaced before the scene is entered, as the tiles are filled from it then.
    // Eight repeats of 32 characters make 256, well over the limit.
    records.shows[1]->description = longText;
    makeScene({at(15, 20, 0)}, {});
    scene->transitionIn(0);
    auto* item = static_cast<Item*>(scene->scroller->items.at(0));
    const std::string body = item->bodyText->getText();
    // Here the limit of 100 includes the three dots.
    EXPECT_LE(body.size(), 100u);
    EXPECT_EQ(body.substr(body.size() - 3), "...");
    item->setScale(1.0f);
    EXPECT_TRUE(item->calendarButton->visible);
    EXPECT_FLOAT_EQ(item->calendarButton->alpha, 1.0f);
    // Halfway through the fade: the button is opaque at scale 1, half transparent here and hidden
    // at 0.8, so it shows only on tiles near full size.
    item->setScale(0.925f);
    EXPECT_NEAR(item->calendarButton->alpha, 0.5f, 1e-4);
    item->setScale(0.8f);
    EXPECT_FALSE(item->calendarButton->visible);
    EXPECT_FLOAT_EQ(item->calendarButton->position.x, -10.0f);
}

}  // namespace
