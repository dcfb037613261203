// The detail strip and its info popup: what the popup says about a video,
// the calendar entry of its next airing, the popup's layout as the airings
// arrive, and how the info button, the calendar row and a tap outside open
// and close it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"
#include "tablet/player/detail_view_controller.h"
#include "tests/tablet/data/fake_names.h"

namespace {

// A series with one episode, a standalone show and videos of each kind.
class Catalogue {
public:
    // The series has a title and a presentation title that differ, "Tidewater" and "The Tidewater
    // Kitchen", so a test can tell which of the two a text was built from.
    Catalogue()
        : series(row(7, "Tidewater", "The Tidewater Kitchen",
                     "Chef Mara Quill cooks her way along the estuary, one harbour town at a time."),
                 names),
          episode(row(70, "Oysters and Rye", "Oysters and Rye",
                      "Mara shucks oysters with a Dunmore fisherman and bakes rye in a borrowed oven."),
                  &series, names),
          standalone(row(80, "Lanterns over the Bay", "Lanterns over the Bay",
                         "A winter night of lantern boats, filmed from the old sea wall."),
                     nullptr, names)
    {
        // The videos' rows name no owner, so the links are made here. bareVideo is left without
        // any, as the case with neither show nor series.
        episodeVideo.show = &episode;
        episodeVideo.series = &series;
        standaloneVideo.show = &standalone;
        seriesVideo.series = &series;
    }
    // No season or episode number is set, and the popup then reads "Season 1, Episode 1" for the
    // episode, because the displayed numbers are one higher than the stored ones.
    static lm::Dictionary row(int id, const std::string& title, const std::string& presentation,
                              const std::string& description)
    {
        lm::Dictionary made;
        made.set("id", id).set("title", title).set("presentationTitle", presentation).set("description", description);
        return made;
    }
    static lm::Dictionary videoRow(int id, const std::string& title, const std::string& description)
    {
        lm::Dictionary made;
        made.set("id", id).set("title", title).set("description", description);
        return made;
    }
    static OVL::Data::Airing airing(const std::string& day, const std::string& time, const std::string& start)
    {
        OVL::Data::Airing made;
        made.dayLabel = day;
        made.timeText = time;
        made.dateText = start;
        // Half an hour in milliseconds, the same figure the expected reminders carry.
        made.runtimeMillis = 1800000;
        return made;
    }

    // The order of these members matters: names is passed to the series and both shows, and the
    // episode takes the address of the series, so each must be built before what uses it.
    FakeNames names;
    Series series;
    Show episode;
    Show standalone;
    Video episodeVideo{videoRow(701, "Oysters and Rye, Part One", "The shucking lesson on the pier at dawn.")};
    Video standaloneVideo{videoRow(801, "Lanterns over the Bay", "The boats set out from the north quay.")};
    Video seriesVideo{videoRow(702, "Meet the Tidewater Crew", "The kitchen team introduce the season.")};
    Video bareVideo{videoRow(901, "Station Ident: Autumn", "The channel's autumn ident in full.")};
};

struct TextsCase {
    const char* name;
    // A pointer to member, because the parameters are made when the tests are registered, before
    // any Catalogue exists. Each test applies it to a catalogue of its own.
    Video Catalogue::*video;
    OVL::InfoPopupTexts texts;
};

class InfoPopupTextsTest : public ::testing::TestWithParam<TextsCase> {};

TEST_P(InfoPopupTextsTest, DescribeTheShowOrSeries)
{
    Catalogue catalogue;
    EXPECT_EQ(OVL::infoPopupTexts(catalogue.*GetParam().video), GetParam().texts);
}

// The description comes from the show if there is one, then from the series, and from the video
// itself when it has neither. The season line appears just for the episode that belongs to a
// series. The case names end up in the test names, so they must be unique and keep to letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Videos, InfoPopupTextsTest,
    ::testing::Values(
        TextsCase{"EpisodeOfASeries", &Catalogue::episodeVideo,
                  {"The Tidewater Kitchen: Oysters and Rye", "Season 1, Episode 1",
                   "Mara shucks oysters with a Dunmore fisherman and bakes rye in a borrowed oven."}},
        TextsCase{"StandaloneShow", &Catalogue::standaloneVideo,
                  {"Lanterns over the Bay", std::nullopt, "A winter night of lantern boats, filmed from the old sea wall."}},
        TextsCase{"SeriesOnly", &Catalogue::seriesVideo,
                  {"The Tidewater Kitchen", std::nullopt,
                   "Chef Mara Quill cooks her way along the estuary, one harbour town at a time."}},
        TextsCase{"NeitherShowNorSeries", &Catalogue::bareVideo,
                  {"Station Ident: Autumn", std::nullopt, "The channel's autumn ident in full."}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InfoPopupReminder, TakesTheShowsFullTitleOrTheSeriesOwnTitleAndTheFirstAiring)
{
    Catalogue catalogue;
    const std::vector<OVL::Data::Airing> airings{Catalogue::airing("Wed. Mar 25", "8:30pm", "202603252030"),
                                                 Catalogue::airing("Thu. Mar 26", "9:00pm", "202603262100")};
    EXPECT_EQ(OVL::airingText(airings), "Wed. Mar 25, 8:30pm");
    // For an episode the title joins both presentation titles, as in the popup, and the link is
    // the episode's own, not the series'. The second airing, on Thursday, plays no part.
    EXPECT_EQ(OVL::airingReminder(catalogue.episodeVideo, airings),
              (OVL::AiringReminder{"The Tidewater Kitchen: Oysters and Rye", "202603252030", 1800000,
                                   catalogue.episode.shareURL()}));
    // With no show the reminder takes the series' plain title, "Tidewater", although the popup
    // heads the same video "The Tidewater Kitchen".
    EXPECT_EQ(OVL::airingReminder(catalogue.seriesVideo, airings),
              (OVL::AiringReminder{"Tidewater", "202603252030", 1800000, catalogue.series.shareURL()}));
    // There is no reminder without an airing, nor for a video that has neither show nor series,
    // even when airings are given.
    EXPECT_FALSE(OVL::airingReminder(catalogue.episodeVideo, {}));
    EXPECT_FALSE(OVL::airingReminder(catalogue.bareVideo, airings));
    EXPECT_FALSE(OVL::airingText({}));

    // The largest 32-bit int: adding one for display must happen in a wider type, or the sum would
    // overflow instead of giving 2147483648. The episode number 4 becomes 5 in the same way.
    catalogue.episode.seasonNum = 2147483647;
    catalogue.episode.episodeNum = 4;
    EXPECT_EQ(OVL::infoPopupTexts(catalogue.episodeVideo).seasonEpisode, "Season 2147483648, Episode 5");
}

// The strip and its popup in a container over a 1024 x 768 window, with
// the schedule's answers and the calendar's requests in the test's hands.
class DetailStripTest : public ::testing::Test {
protected:
    // Resources, idiom and screen size are set before any view is made, so the controller is built
    // under the tablet settings.
    DetailStripTest()
    {
        ui::setResourceDirectory(std::filesystem::path(std::getenv("OVL_SOURCE_DIR")) / "resources");
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Pad);
        ui::Screen::main().setBounds(ui::Rect::make(0, 0, 1024, 768));
        window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 1024, 768));
        window->makeKeyAndVisible();
        container = ui::View::make<ui::View>(ui::Rect::make(0, 0, 1024, 768));
        window->addSubview(container);
        // Neither callback does any work of its own. Questions to the schedule pile up in asked
        // and answers at matching positions, so a test can reply late, out of order or not at all,
        // and reminders land in booked.
        details = std::make_shared<OVL::OVLDetailViewController>(
            [this](const Video& video, std::function<void(std::vector<OVL::Data::Airing>)> answer) {
                asked.push_back(&video);
                answers.push_back(std::move(answer));
            },
            [this](const OVL::AiringReminder& reminder) { booked.push_back(reminder); });
        details->view()->setFrame(ui::Rect::make(35, 583, 700, 150));
        container->addSubview(details->view());
        // The popup is a sibling of the strip, not its child, so its frame is in container
        // coordinates and the strip's origin (35, 583) has to be added when its place is worked
        // out.
        container->addSubview(details->fromInfo());
        auto& center = foundation::NotificationCenter::defaultCenter();
        // Listening with the controller as sender keeps notices from any other object out of the
        // list, and one shared list records the order of opening and closing.
        observers.push_back(center.addObserver(OVL::kInfoPopupOpenedNotice, details.get(),
                                               [this](const foundation::Notification&) { notices.push_back("opened"); }));
        observers.push_back(center.addObserver(OVL::kInfoPopupClosedNotice, details.get(),
                                               [this](const foundation::Notification&) { notices.push_back("closed"); }));
    }
    // The tokens go first, so the callbacks that write to notices are released before the views.
    // The idiom and screen bounds are shared by the whole process and are put back to the phone's
    // for the tests that follow.
    ~DetailStripTest() override
    {
        observers.clear();
        window.reset();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone);
        ui::Screen::main().setBounds(ui::Screen::defaultBounds(ui::UserInterfaceIdiom::Phone));
    }
    // Needs at least one question asked. The callback stays in the list, so the same question can
    // be answered again.
    void answerLast(std::vector<OVL::Data::Airing> airings) { answers.back()(std::move(airings)); }
    const OVL::EmbeddedInfoView& popup() const { return *details->fromInfo(); }
    // The point is in window coordinates, so a view's own rectangle has to be converted before it
    // is tapped.
    void tap(ui::Point where) { ui::TouchScript().tap(0, where).play(*window, 0.5); }

    // Declared first so that virtual time is in force before the views are made and until they are
    // gone.
    foundation::ScopedVirtualTime clock;
    // Outlives the controller, which is declared later and is handed pointers to these videos.
    Catalogue catalogue;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> container;
    std::shared_ptr<OVL::OVLDetailViewController> details;
    std::vector<const Video*> asked;
    std::vector<std::function<void(std::vector<OVL::Data::Airing>)>> answers;
    std::vector<OVL::AiringReminder> booked;
    std::vector<std::string> notices;
    std::vector<foundation::NotificationToken> observers;
};

TEST_F(DetailStripTest, ThePopupGrowsByTheAiringOnlyForTheVideoStillShown)
{
    details->setVideo(&catalogue.episodeVideo);
    EXPECT_EQ(details->title()->text(), "Oysters and Rye, Part One");
    EXPECT_EQ(details->title()->frame().width(), 648);
    EXPECT_EQ(details->infoBtn()->frame().origin, (ui::Point{650, 1}));
    EXPECT_EQ(popup().seasonEpisode()->text(), "Season 1, Episode 1");
    EXPECT_FALSE(popup().seasonEpisode()->isHidden());
    EXPECT_TRUE(popup().calView()->isHidden());
    // With no airing the popup ends 70 points below the info text.
    EXPECT_EQ(popup().frame().height(), popup().info()->frame().maxY() + 70);
    ASSERT_EQ(asked, std::vector<const Video*>{&catalogue.episodeVideo});

    // The answer reveals the calendar row 25 points under the info text, and the 70 points are now
    // measured from the bottom of that row, so the popup grows.
    answerLast({Catalogue::airing("Wed. Mar 25", "8:30pm", "202603252030")});
    EXPECT_FALSE(popup().calView()->isHidden());
    EXPECT_EQ(popup().calDate()->text(), "Wed. Mar 25, 8:30pm");
    EXPECT_EQ(popup().calView()->frame().minY(), popup().info()->frame().maxY() + 25);
    EXPECT_EQ(popup().frame().height(), popup().calView()->frame().maxY() + 70);

    details->setVideo(&catalogue.standaloneVideo);
    EXPECT_TRUE(popup().seasonEpisode()->isHidden());
    EXPECT_TRUE(popup().calView()->isHidden());
    // A late answer to the first question, about the episode, arrives while the standalone show is
    // on display. It must be dropped, or the popup would offer the wrong airing.
    answers.front()({Catalogue::airing("Fri. Mar 27", "7:00pm", "202603271900")});
    EXPECT_TRUE(popup().calView()->isHidden()) << "the airing of the video before was shown";
    answerLast({});
    EXPECT_TRUE(popup().calView()->isHidden());

    details->setVideo(&catalogue.bareVideo);
    EXPECT_EQ(popup().title()->text(), "Station Ident: Autumn");
    EXPECT_EQ(asked.size(), 2u) << "a video without show and series asked the schedule";
    // Null empties the strip, but the popup keeps the texts of the last video.
    details->setVideo(nullptr);
    EXPECT_EQ(details->title()->text(), "");
    EXPECT_EQ(details->description()->text(), "");
    EXPECT_EQ(popup().title()->text(), "Station Ident: Autumn");
}

TEST_F(DetailStripTest, TheInfoButtonOpensThePopupOnlyOverAFullyShownStrip)
{
    details->setVideo(&catalogue.episodeVideo);
    answerLast({Catalogue::airing("Wed. Mar 25", "8:30pm", "202603252030")});
    // The opening notice is posted at once, before the fade-in has run.
    details->infoBtnPress();
    EXPECT_EQ(notices, std::vector<std::string>{"opened"});
    EXPECT_FALSE(popup().isHidden());
    const ui::Rect button = details->infoBtn()->frame();
    // With the button at (650, 1) the popup's left edge is 35 + 650 - 47 = 638. Its bottom edge is
    // 583 + 1 + 23 = 607 whatever its height, so a taller popup grows upwards.
    EXPECT_EQ(popup().frame().origin,
              (ui::Point{35 + button.minX() - 47, 583 + button.minY() - (popup().frame().height() - 23)}));
    clock.advance(0.4);
    EXPECT_EQ(popup().alpha(), 1);

    // The second press starts the fade-out. The closing notice and the hiding wait for its end,
    // which the 0.4 s step passes.
    details->infoBtnPress();
    EXPECT_EQ(notices.size(), 1u) << "closed before the fade ended";
    clock.advance(0.4);
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_TRUE(popup().isHidden());

    details->view()->setAlpha(0);
    // After 0.2 s of a 0.5 s fade the strip is partly visible, and the press must be ignored: no
    // popup and no third notice.
    ui::ViewAnimation::animate(0.5, [this] { details->view()->setAlpha(1); });
    clock.advance(0.2);
    details->infoBtnPress();
    EXPECT_TRUE(popup().isHidden()) << "the popup opened over a strip still fading in";
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(DetailStripTest, ATapOnTheCalendarRowBooksTheAiringAndATapElsewhereCloses)
{
    details->setVideo(&catalogue.episodeVideo);
    answerLast({Catalogue::airing("Wed. Mar 25", "8:30pm", "202603252030")});
    details->infoBtnPress();
    clock.advance(0.4);
    const ui::Rect row = popup().calView()->convertRectTo(popup().calView()->bounds(), window.get());
    tap({row.midX(), row.midY()});
    // The tap does not book from the answer already shown. It asks the schedule a second time, and
    // the reminder is made when that answer comes.
    ASSERT_EQ(answers.size(), 2u) << "the calendar row did not ask the schedule again";
    EXPECT_FALSE(popup().isHidden()) << "a tap on the calendar row closed the popup";
    answerLast({Catalogue::airing("Wed. Mar 25", "8:30pm", "202603252030")});
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked.front().title, "The Tidewater Kitchen: Oysters and Rye");
    EXPECT_EQ(booked.front().startDateText, "202603252030");

    tap({800, 200});
    clock.advance(0.4);
    EXPECT_TRUE(popup().isHidden()) << "a tap outside the popup leaves it open";
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "closed"}));
    // The same tap again must find nothing listening, otherwise a second closing notice would
    // follow.
    tap({800, 200});
    EXPECT_EQ(notices.size(), 2u) << "the closing tap stayed on the container";
}

}  // namespace
