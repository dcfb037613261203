/*
 * Follows the home screen's schedule strip, which alternates between a scrolling line of tonight's
 * programmes (mode 1) and a still line for what is on now (mode 0). Airings are written as JSON to
 * a temporary file and loaded into a schedule; the strip shows them, with the channel number, once
 * refresh() is called. From there frames drive the scroll and the timer, and a touch that begins
 * on the strip switches the lines early. The clock is fixed at one evening, so the choice of
 * airings does not depend on the day of the run.
 */
#include <gtest/gtest.h>

#include "tests/tablet/data/fake_records.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/text_box.h"
#include "platform/foundation/calendar.h"
#include "tablet/home/home_schedule_scroller.h"
#include "tests/tablet/data/temp_folder.h"
#include "tests/tablet/core/tablet_scene_fixture.h"

namespace {

using OVL::HomeScreen::ScheduleScroller;

// Builds one airing of the schedule's JSON. The start is year, month, day, hour and minute run
// together, and an id of 0 stands for none: the 8 pm airing has show 0 and series 2 and is named
// by its series.
std::string airing(const std::string& start, int showId, int seriesId, int minutes)
{
    return R"({"dateTime":{"date":")" + start + R"("},"minutes":)" + std::to_string(minutes) +
           R"(,"show":{"id":)" + std::to_string(showId) + R"(,"series":{"id":)" + std::to_string(seriesId) + "}}}";
}

// The texts of a line's text boxes, depth first.
std::vector<std::string> textsOf(const lm::Object* object)
{
    std::vector<std::string> texts;
    for (int i = 0; i < object->getNumChildren(); ++i) {
        const lm::Object* child = object->getChild(i);
        // A box's own text goes in before those of its children, and the text of the object passed
        // in is left out.
        if (const auto* box = dynamic_cast<const lm::TextBox*>(child)) texts.push_back(box->getText());
        for (const std::string& text : textsOf(child)) texts.push_back(text);
    }
    return texts;
}

// A strip on a schedule of one July day, at 6 pm US Eastern time.
class ScheduleScrollerTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        records.addShow(1, "Reef Nights");
        records.addSeries(2, "Harbour Lights");
        records.addShow(3, "Comet Hunters");
        records.addShow(4, "Deep Time");
        records.addShow(5, "Tidewater");
        records.addShow(6, "Q");
        strip = root->addChild(new ScheduleScroller());
        // The touch tests rely on this place: (30, 108) lies 20 points in and 8 down from the
        // strip's corner, while (600, 600) is off it.
        strip->position = lm::Point(10, 100, 0);
        strip->scheduleSource = [this] { return &schedule; };
        strip->channelSource = [this] { return channel; };
        strip->now = [] {
            return *foundation::dateFromComponents(2026, 7, 15, 22, 0, 0, foundation::TimeZone::utc());
        };
    }
    void load(const std::vector<std::string>& airings)
    {
        std::string list;
        // The comma goes before an entry and not after it, since a trailing one would make the
        // JSON invalid.
        for (const std::string& a : airings) list += (list.empty() ? "" : ",") + a;
        schedule.loadFile(folder.write("schedule.json", R"({"airingList":{"airing":[)" + list + "]}}"));
    }
    void loadEvening()
    {
        // The 5:30 airing runs 30 minutes, up to the very moment of the fixed clock, and is still
        // expected as on now. The 8:15 one has the one-letter title.
        load({airing("202607151730", 1, 0, 30), airing("202607152000", 0, 2, 30), airing("202607152015", 6, 0, 15),
              airing("202607152030", 3, 0, 30), airing("202607152100", 4, 0, 30), airing("202607152130", 5, 0, 30)});
    }
    void advance(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) frame();
    }
    void touch(int type, float x, float y)
    {
        queueInput(type, x, y);
        frame();
    }

    TempFolder folder;
    FakeRecords records;
    OVL::Data::Schedule schedule{"http://127.0.0.1:9/airings", records};
    std::string channel;
    ScheduleScroller* strip = nullptr;
};

TEST_F(ScheduleScrollerTest, TonightScrollsThenAiringNowStaysThenTonightAgain)
{
    loadEvening();
    strip->refresh();
    EXPECT_EQ(strip->mode, 1);
    EXPECT_TRUE(strip->tonightLine->visible);
    EXPECT_FALSE(strip->airingNowLine->visible);
    // The scroll ends 50 points beyond the strip's own width, so the last text has moved fully
    // past the starting edge.
    const float end = -50.0f - strip->tonightStrip->getWidth();
    EXPECT_FLOAT_EQ(strip->tonightStrip->positionTween.endValue.x, end);

    advance(0.45);
    EXPECT_FLOAT_EQ(strip->tonightStrip->position.x, 0.0f);  // the scroll waits half a second
    advance(5.05);
    EXPECT_NEAR(strip->tonightStrip->position.x, end / 2, 2.0f);  // linear: half way at 5.5 s
    advance(4.9);
    EXPECT_EQ(strip->mode, 1);
    advance(0.2);
    EXPECT_EQ(strip->mode, 0);
    EXPECT_TRUE(strip->airingNowLine->visible);
    EXPECT_FALSE(strip->tonightLine->visible);
    advance(4.8);
    EXPECT_EQ(strip->mode, 0);
    advance(1.0);
    EXPECT_EQ(strip->mode, 1);
    EXPECT_TRUE(strip->tonightLine->visible);
    // Back near 0 and not at the end value, so the scroll starts over from the beginning.
    EXPECT_LT(strip->tonightStrip->position.x, 1.0f);
    EXPECT_GT(strip->tonightStrip->position.x, -1.0f);
}

TEST_F(ScheduleScrollerTest, LinesNameTheAiringNowAndUpToThreeOfTonightWithTheChannel)
{
    loadEvening();
    channel = "12";
    strip->refresh();
    EXPECT_EQ(textsOf(strip->airingNowLine), (std::vector<std::string>{"AIRING NOW", "Reef Nights on channel 12"}));
    // The one-letter title leaves no entry; the fourth evening airing is past the three.
    EXPECT_EQ(textsOf(strip->tonightStrip),
              (std::vector<std::string>{"8:00pm", "Harbour Lights", "8:30pm", "Comet Hunters"}));
    EXPECT_EQ(strip->tonightStrip->getNumChildren(), 2);
    const lm::Object* second = strip->tonightStrip->getChild(1);
    const lm::Object* first = strip->tonightStrip->getChild(0);
    EXPECT_FLOAT_EQ(second->position.x, first->getWidth() + 4.0f);
    EXPECT_EQ(textsOf(strip->tonightLine).front(), "TONIGHT");

    channel.clear();
    // The new channel value shows after a refresh, and the exact comparison also proves that the
    // old line was replaced and not added to.
    strip->refresh();
    EXPECT_EQ(textsOf(strip->airingNowLine), (std::vector<std::string>{"AIRING NOW", "Reef Nights"}));
}

TEST_F(ScheduleScrollerTest, NothingOnNowAndNothingTonightLeaveEmptyLines)
{
    load({airing("202607151900", 1, 0, 30), airing("202607151930", 3, 0, 30)});
    // At 7 and 7:30 pm both airings are too late for now and too early for tonight.
    strip->refresh();
    EXPECT_EQ(strip->airingNowLine->getNumChildren(), 0);
    EXPECT_EQ(strip->tonightStrip->getNumChildren(), 0);
    // The empty window still scrolls for 10.5 s before the airing-now picture shows.
    advance(10.4);
    EXPECT_EQ(strip->mode, 1);
    advance(0.2);
    EXPECT_EQ(strip->mode, 0);
}

TEST_F(ScheduleScrollerTest, ATapSwitchesAtOnceAndTheScrollEndBringsTonightBack)
{
    loadEvening();
    strip->refresh();
    advance(2.0);
    // A touch that begins on the strip and ends off it still switches.
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 30, 108);
    frame();
    frame();
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 600, 600);
    frame();
    EXPECT_EQ(strip->mode, 0);
    EXPECT_TRUE(strip->airingNowLine->visible);
    // The tap hides the scrolling line but leaves its tween running, with about 8 s still to go.
    EXPECT_TRUE(strip->tonightStrip->positionTween.isRunning());
    // The 5 s timer is first: tonight starts again from the window's edge.
    advance(6.1);
    EXPECT_EQ(strip->mode, 1);
    // Another tap switches back to airing now.
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 30, 108);
    frame();
    frame();
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 30, 108);
    frame();
    EXPECT_EQ(strip->mode, 0);
}

TEST_F(ScheduleScrollerTest, ATouchThatBeganElsewhereDoesNotSwitch)
{
    loadEvening();
    strip->refresh();
    frame();
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 600, 600);
    frame();
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 30, 108);
    frame();
    // Ending on the strip is not enough, and the few frames run here are far short of the 10.5 s
    // after which the mode would change by itself.
    EXPECT_EQ(strip->mode, 1);
}

}  // namespace
