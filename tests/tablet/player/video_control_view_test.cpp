/*
 * Drives the player's control bar through its buttons, knob drags and taps, and compares its
 * layout, its labels and what it reports. The fixture builds one bar per test with a recording
 * delegate: named events go to one list and seek fractions to another. Expected sizes come from
 * the widths and heights of the bar's own images, so they follow the artwork. Time is virtual, so
 * fades end when a test advances the clock. The system volume is shared by the whole process and
 * is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/system_volume.h"
#include "platform/ui/image.h"
#include "platform/ui/resource_directory.h"
#include "tablet/player/video_control_view.h"

namespace {

using ui::GestureState;

// A control bar as the player makes it, at the bottom of the 1024-point
// screen, with a delegate that records what it is told.
class VideoControlViewTest : public ::testing::Test {
protected:
    VideoControlViewTest()
    {
        ui::setResourceDirectory(std::filesystem::path(std::getenv("OVL_SOURCE_DIR")) / "resources");
        // Done before the bar is made, so that each bar starts from the same system level.
        media::SystemVolume::shared().reset();
        bar = OVL::OVLVideoControlView::make(ui::Rect::make(0, 524, 1024, 70));
        delegate = std::make_shared<OVL::OVLVideoControlViewDelegate>();
        delegate->playPauseAction = [this] { calls.push_back("play/pause"); };
        delegate->volumeBegan = [this] { calls.push_back("volume began"); };
        delegate->volumeEnded = [this] { calls.push_back("volume ended"); };
        delegate->seekingBegan = [this] { calls.push_back("seeking began"); };
        delegate->seekingEnded = [this] { calls.push_back("seeking ended"); };
        // Seeks are kept apart from the other calls, so tests can check the fractions and the
        // order of events separately.
        delegate->seekTo = [this](double fraction) { seeks.push_back(fraction); };
        delegate->toggleFullScreen = [this] { calls.push_back("full screen"); };
        // The button passed along is ignored; the tests check just that the call came.
        delegate->toggleClosedCaption = [this](ui::Button&) { calls.push_back("captions"); };
        bar->delegate = delegate;
    }
    // The last volume test leaves the level at 0.3, which would otherwise carry over into whatever
    // runs next in this process.
    ~VideoControlViewTest() override { media::SystemVolume::shared().reset(); }

    static double imageWidth(const std::string& name) { return ui::Image::named("8_VideoPlayer/" + name)->size().width; }

    foundation::ScopedVirtualTime clock;
    std::shared_ptr<OVL::OVLVideoControlView> bar;
    std::shared_ptr<OVL::OVLVideoControlViewDelegate> delegate;
    std::vector<std::string> calls;
    std::vector<double> seeks;
};

// The more optional buttons show, the shorter the track; the shown buttons
// follow it in order, each one plate wide, and the row ends at the screen's edge.
TEST_F(VideoControlViewTest, TheTrackShortensWithTheOptionalButtonsAndTheButtonsFollowIt)
{
    struct Case {
        bool airplay, captions, skipBack, pip;
        const char* length;
    };
    // Each row shows one more optional button than the row before. The same bar goes through all
    // of them, so every row after the first also checks the change from an earlier layout.
    for (const Case& c : std::vector<Case>{{false, false, false, false, "long"},
                                           {false, true, false, false, "med"},
                                           {false, true, true, false, "short"},
                                           {true, true, true, false, "extra_short"},
                                           {true, true, true, true, "tiny"}}) {
        SCOPED_TRACE(c.length);
        bar->setWithAirPlay(c.airplay);
        bar->setWithPictureInPicture(c.pip);
        bar->setWithSkipBack(c.skipBack);
        bar->updateView(c.captions);
        const double track = imageWidth(std::string("videobar-") + c.length);
        EXPECT_EQ(bar->progressBar()->frame(), ui::Rect::make(44, 0, track, 45));
        EXPECT_EQ(bar->progressBarTint()->image()->size().width, imageWidth(std::string("videobarblue-") + c.length));
        EXPECT_EQ(bar->progressRange().location, 2);
        // The knob's range is not the whole fill image: it starts 2 points in and is 5 points
        // shorter. Knob and fill positions are therefore worked out from different lengths.
        EXPECT_EQ(bar->progressRange().length, imageWidth(std::string("videobarblue-") + c.length) - 5);
        EXPECT_EQ(bar->airplayBack()->isHidden(), !c.airplay);
        EXPECT_EQ(bar->closedCaptionButton()->isHidden(), !c.captions);
        EXPECT_EQ(bar->skipBackButton()->isHidden(), !c.skipBack);
        EXPECT_EQ(bar->pictureInPictureButton()->isHidden(), !c.pip);

        const double plate = bar->airplayBack()->frame().width();
        // Walks along the row: a shown button must start at x and moves x on by one plate, and a
        // hidden one takes no room. With captions alone, the captions button is at 44 + track,
        // volume one plate further and full screen two plates further.
        double x = 44 + track;
        for (const auto& [shown, view] : std::vector<std::pair<bool, ui::ViewRef>>{
                 {c.skipBack, bar->skipBackButton()},
                 {c.pip, bar->pictureInPictureButton()},
                 {c.captions, bar->closedCaptionButton()},
                 {true, bar->volumeButton()},
                 {c.airplay, bar->airplayBack()}}) {
            if (!shown) continue;
            EXPECT_EQ(view->frame().minX(), x);
            x += plate;
        }
        EXPECT_EQ(bar->fullScreenButton()->frame().minX(), x);
        EXPECT_EQ(bar->fullScreenButton()->frame().maxX(), 1024) << "the row does not end at the screen's edge";
        EXPECT_EQ(bar->volumePopup()->frame().minX(), bar->volumeButton()->frame().minX());
        // The pop-up stands directly on top of the volume button, and so outside the bar's own
        // bounds. The touch test further down depends on this.
        EXPECT_EQ(bar->volumePopup()->frame().maxY(), bar->volumeButton()->frame().minY());
    }
}

TEST_F(VideoControlViewTest, ShowsTheTimesTheFillAndTheKnobOrDashesWithoutADuration)
{
    bar->updateView(false);
    // 30 of 120 s is a quarter, with 90 s left, shown as 01:30.
    bar->time(30, 120);
    EXPECT_EQ(bar->timeElapsedLabel()->text(), "00:30");
    EXPECT_EQ(bar->timeRemainingLabel()->text(), "01:30");
    EXPECT_FALSE(bar->scrubber()->isHidden());
    EXPECT_FALSE(bar->progressBarTint()->isHidden());
    // The fill is rounded up to whole points, so this equality also needs a quarter of the image's
    // width to be a whole number.
    EXPECT_DOUBLE_EQ(bar->progressBarTint()->frame().width(), 0.25 * imageWidth("videobarblue-long"));
    const auto& range = bar->progressRange();
    EXPECT_DOUBLE_EQ(bar->scrubber()->center().x, range.location + 0.25 * range.length);
    EXPECT_DOUBLE_EQ(bar->scrubber()->center().y, 19.5);

    // Minutes are not turned into hours: 3725 s is 62 minutes and 5 seconds.
    bar->time(3725, 3725);
    EXPECT_EQ(bar->timeElapsedLabel()->text(), "62:05");
    EXPECT_EQ(bar->timeRemainingLabel()->text(), "00:00");

    // Without a duration there is no fraction to show, so the knob and the fill are hidden along
    // with the times.
    bar->time(12, 0);
    EXPECT_EQ(bar->timeElapsedLabel()->text(), "--:--");
    EXPECT_EQ(bar->timeRemainingLabel()->text(), "--:--");
    EXPECT_TRUE(bar->scrubber()->isHidden());
    EXPECT_TRUE(bar->progressBarTint()->isHidden());
}

// The fill's width is set to whole points, rounded up, for the playback
// time and for the place where the last knob drag began.
TEST_F(VideoControlViewTest, TheFillTakesWholePointsForTheTimeAndForTheDragStart)
{
    bar->updateView(false);
    const double fillWidth = imageWidth("videobarblue-long");
    const auto& range = bar->progressRange();
    struct Case {
        double time, duration;
    };
    for (const Case& c : std::vector<Case>{{1, 3}, {2, 3}, {10, 70}, {0.001, 100}}) {
        bar->time(c.time, c.duration);
        const double width = bar->progressBarTint()->frame().width();
        // The fraction must be narrowed to float before rounding up, or the result can be a point
        // off. With a width of 300, a third as a float lies slightly above 1/3 and gives 101,
        // while a double gives 100.
        EXPECT_EQ(width, std::ceil(float(c.time / c.duration) * fillWidth)) << c.time << " of " << c.duration;
        EXPECT_EQ(bar->progressBarTint()->frame().minX(), 0);
    }

    bar->time(1, 3);
    const double knobX = bar->scrubber()->center().x;
    // The knob stands at a third when the drag begins. The time then drops to 0.1 of 3 s, but
    // sendScrubValue must still set the fill to a third, taken from where the drag began and not
    // from the new time.
    bar->scrubPanned(GestureState::Began, 0);
    bar->time(0.1, 3);
    bar->sendScrubValue();
    EXPECT_EQ(bar->progressBarTint()->frame().width(), std::ceil((knobX - range.location) / range.length * fillWidth));
    // Ends the drag, so the bar is not left scrubbing when the test finishes.
    bar->scrubPanned(GestureState::Ended, 0);
}

// A knob drag seeks only for moves of more than 15 points from the last
// seek, inside the range; a tap on the track seeks and ends the scrub
// without beginning one.
TEST_F(VideoControlViewTest, DragsAndTapsSeekOnlyForMovesOfMoreThan15PointsInsideTheRange)
{
    bar->updateView(false);
    // Time 0 puts the knob at the start of the range, so each drag distance below is also the
    // distance into the range.
    bar->time(0, 100);
    const auto range = bar->progressRange();
    const double start = bar->scrubber()->center().x;
    ASSERT_DOUBLE_EQ(start, range.location);

    bar->scrubPanned(GestureState::Began, 0);
    EXPECT_TRUE(bar->isScrubbing());
    bar->scrubPanned(GestureState::Changed, 15);
    EXPECT_TRUE(seeks.empty()) << "a move of 15 points seeks";
    bar->scrubPanned(GestureState::Changed, 16);
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(seeks[0], 16 / range.length);
    // Measured from the last seek at 16, not from the start of the drag; from the start, 30 would
    // be enough to seek.
    bar->scrubPanned(GestureState::Changed, 30);
    EXPECT_EQ(seeks.size(), 1u) << "14 points from the last seek";
    // Far enough from the last seek, but outside the range: the move is dropped, not cut back to
    // the end.
    bar->scrubPanned(GestureState::Changed, range.length + 40);
    EXPECT_EQ(seeks.size(), 1u) << "a move past the range seeks";
    // A cancelled drag ends the scrub and tells the delegate, as a finished one would.
    bar->scrubPanned(GestureState::Cancelled, 0);
    EXPECT_FALSE(bar->isScrubbing());
    EXPECT_EQ(calls, (std::vector<std::string>{"seeking began", "seeking ended"}));

    calls.clear();
    seeks.clear();
    // A tap gives a position on the track, not a distance, so the start of the range is added:
    // half the length beyond it is the fraction 0.5.
    bar->trackTapped(GestureState::Ended, range.location + range.length / 2);
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(seeks[0], 0.5);
    // Taps obey the same 15-point rule, so this one does not seek, yet the end is still reported.
    // That is why the list holds two ends and no beginning.
    bar->trackTapped(GestureState::Ended, range.location + range.length / 2 + 10);
    EXPECT_EQ(seeks.size(), 1u);
    EXPECT_EQ(calls, (std::vector<std::string>{"seeking ended", "seeking ended"}));
}

TEST_F(VideoControlViewTest, ButtonsGoToTheDelegateAndTheVolumeButtonOpensAndClosesThePopup)
{
    bar->playPauseButton()->sendActions(ui::ControlEventTouchUpInside);
    bar->fullScreenButton()->sendActions(ui::ControlEventTouchUpInside);
    bar->closedCaptionButton()->sendActions(ui::ControlEventTouchUpInside);
    // This delegate lacks the optional skip-back and picture-in-picture operations.
    bar->skipBackButton()->sendActions(ui::ControlEventTouchUpInside);
    bar->pictureInPictureButton()->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_EQ(calls, (std::vector<std::string>{"play/pause", "full screen", "captions"}));

    calls.clear();
    const ui::Point abovePopup{bar->volumePopup()->frame().midX(), bar->volumePopup()->frame().midY()};
    // The point is the middle of the pop-up, above the bar. It counts as inside the bar while the
    // pop-up is open and not before.
    EXPECT_FALSE(bar->pointInside(abovePopup, nullptr));
    bar->volumeButton()->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(bar->isVolumeOpen());
    EXPECT_FALSE(bar->volumePopup()->isHidden());
    EXPECT_TRUE(bar->volumeButton()->isSelected());
    EXPECT_TRUE(bar->pointInside(abovePopup, nullptr)) << "the open pop-up above the bar takes no touches";
    bar->volumeButton()->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(bar->volumeButton()->isSelected());
    // The button loses its selected state at once, but the pop-up is hidden when its fade ends, so
    // the clock has to move first.
    foundation::RunLoop::main().advance(0.6);
    EXPECT_TRUE(bar->volumePopup()->isHidden()) << "the pop-up is not hidden once faded out";
    EXPECT_EQ(calls, (std::vector<std::string>{"volume began", "volume ended"}));
    calls.clear();

    // Opened again while it fades out, it stays when that fade ends.
    bar->volumeButton()->sendActions(ui::ControlEventTouchUpInside);
    bar->volumeButton()->sendActions(ui::ControlEventTouchUpInside);
    // Open, close and open again without any time passing, so the fade of the closing is still
    // pending when the clock advances.
    bar->volumeButton()->sendActions(ui::ControlEventTouchUpInside);
    foundation::RunLoop::main().advance(0.6);
    EXPECT_FALSE(bar->volumePopup()->isHidden()) << "the fade-out of the closing hid the open pop-up";

    // The same skip-back value lays nothing out again: the open pop-up stays open.
    bar->setWithSkipBack(false);
    EXPECT_TRUE(bar->isVolumeOpen());
    // A changed value does lay the bar out again, and that closes the pop-up.
    bar->setWithSkipBack(true);
    EXPECT_FALSE(bar->isVolumeOpen()) << "a new layout leaves the pop-up open";

    bar->setControlsEnabled(false);
    ASSERT_EQ(bar->controlArray().size(), 7u);
    for (const auto& control : bar->controlArray()) EXPECT_FALSE(control->isEnabled());
}

TEST_F(VideoControlViewTest, TheVolumeSnapsAtItsEndsAndADragSetsTheSystemVolume)
{
    const auto& range = bar->volumeRange();
    const double full = bar->volumeTint()->image()->size().height;
    struct Case {
        float given, shown;
    };
    // Values near an end snap to it, 0.03 to 0 and 0.97 to 1; values outside 0 to 1 are limited to
    // the nearest end.
    for (const Case& c : std::vector<Case>{{0.03f, 0}, {0.97f, 1}, {0.5f, 0.5f}, {-2, 0}, {7, 1}}) {
        bar->setVolume(c.given);
        EXPECT_FLOAT_EQ(bar->volume(), c.shown) << c.given;
        EXPECT_DOUBLE_EQ(bar->volumeTint()->frame().height(), c.shown * full) << c.given;
        EXPECT_DOUBLE_EQ(bar->volumeTint()->frame().maxY(), range.location + full) << "the fill grows from the bottom";
        // The vertical axis points down, so the knob's place is counted from the top: full volume
        // puts it at the start of the range and silence at its end.
        EXPECT_DOUBLE_EQ(bar->volumeThumb()->center().y, (1 - c.shown) * range.length + range.location) << c.given;
    }

    // Starts with the knob at the top, so a drag down by a quarter of the range leaves 0.75.
    bar->setVolume(1);
    bar->volumePanned(GestureState::Began, 0);
    bar->volumePanned(GestureState::Changed, range.length / 4);
    EXPECT_FLOAT_EQ(bar->volume(), 0.75f);
    EXPECT_DOUBLE_EQ(media::SystemVolume::shared().level(), 0.75);
    // Twice the range lies below the knob's track. The volume stays where it was and does not drop
    // to 0.
    bar->volumePanned(GestureState::Changed, range.length * 2);
    EXPECT_FLOAT_EQ(bar->volume(), 0.75f) << "a drag outside the knob's track is not ignored";
    // A drag the system cancels gives the bar back to the system volume.
    bar->volumePanned(GestureState::Cancelled, range.length * 2);
    EXPECT_FALSE(bar->isScrubbing());
    // Changed from outside the bar: once the drag is over, the bar must take on the new level by
    // itself.
    media::SystemVolume::shared().setLevel(0.3);
    EXPECT_FLOAT_EQ(bar->volume(), 0.3f) << "the bar stopped following the system volume";
}

}  // namespace
