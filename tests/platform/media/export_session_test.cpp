/*
 * Exports real movies through ExportSession and checks what lands on disk. Each test lays the
 * blank clip into a composition, may add a tree of layers, sets up a session and waits on the main
 * run loop until its completion callback has run. The results are then read back in two ways:
 * ffprobe for the container and stream facts, ClipFrameReader for the colours of single pixels.
 * The asset must be loaded before its duration is used, and the session's properties are set
 * before the export starts. Movies go to a folder named after the process, which is removed after
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/foundation/json.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/clip_frame_reader.h"
#include "platform/media/export_session.h"
#include "platform/ui/animation.h"
#include "tools/demo-videos/demo_clips.h"

namespace media {
#include "tests/platform/media/ffprobe_json.h"

namespace {

namespace fs = std::filesystem;

std::string blankClip()
{
    // Needs OVL_BIN_DIR in the environment; the clip is looked up in a folder beside that
    // directory.
    return (fs::path(std::getenv("OVL_BIN_DIR")) / ".." / "demo-videos" / "package" / demo_videos::kBlankClipFile).string();
}

// The final true makes ffprobe decode and count the frames, which is what fills nb_read_frames.
std::string probe(const std::string& file)
{
    return media_test::ffprobeJson(
        file, "format=format_name,duration:stream=codec_name,width,height,r_frame_rate,pix_fmt,nb_read_frames", true);
}

class MovieExport : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder_); }
    void TearDown() override
    {
        fs::remove_all(folder_);
        // The main run loop is shared by the whole process, so it is reset before another test
        // waits on it.
        foundation::RunLoop::main().reset();
    }

    // The blank clip laid end to end up to `seconds`, the last piece cut short.
    std::shared_ptr<MutableComposition> blankComposition(double seconds)
    {
        auto asset = Asset::withURL(blankClip());
        std::atomic<bool> loaded{false};
        // The duration is the step of the loop below, so the tracks and duration have to arrive
        // before it is read.
        asset->loadValuesAsynchronously({kAssetKeyTracks, kAssetKeyDuration}, [&] { loaded = true; });
        foundation::RunLoop::main().runUntil([&] { return loaded.load(); }, 10);
        auto composition = std::make_shared<MutableComposition>();
        composition->naturalSize = {1920, 1080};
        const double clip = asset->duration().seconds();
        // For 7 s of a 2 s clip the pieces start at 0, 2, 4 and 6 and the last is cut to 1 s. The
        // 1e-9 keeps a rounding error in the summed start from adding a sliver of a piece. The
        // check inside is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        for (double at = 0; at < seconds - 1e-9; at += clip)
            EXPECT_TRUE(composition->insertTimeRange({0, std::min(clip, seconds - at)}, asset, at));
        return composition;
    }

    // A red 200-point square sliding across the middle from x 200 to 1720
    // over `seconds`, over the clip's picture or over nothing.
    static VideoComposition slidingSquare(double seconds, bool overTheClip)
    {
        VideoComposition video;
        video.parentLayer = ui::Layer::make();
        video.parentLayer->setFrame({{0, 0}, {1920, 1080}});
        // The video layer goes in before the square so that the square is drawn above the clip.
        // Without it the composition has no layer for the clip's picture.
        if (overTheClip) {
            video.videoLayer = ui::Layer::make();
            video.videoLayer->setFrame({{0, 0}, {1920, 1080}});
            video.parentLayer->addSublayer(video.videoLayer);
        }
        auto square = ui::Layer::make();
        square->setFrame({{0, 0}, {200, 200}});
        square->setBackgroundColor(ui::Color{1, 0, 0, 1});
        video.parentLayer->addSublayer(square);
        auto slide = ui::BasicAnimation::make("position");
        // The position at time t is 200 + 1520 * t / seconds, which gives the pixels the tests
        // look at: 960 at 3.5 s of 7, and 1340 at 1.5 s of 2.
        slide->fromValue = ui::Point{200, 540};
        slide->toValue = ui::Point{1720, 540};
        slide->beginTime = ui::Animation::kBeginTimeAtZero;
        slide->duration = seconds;
        // Filling both ways and staying after completion hold the square at its end points for a
        // frame that falls on or outside the animation's edges.
        slide->fillMode = ui::FillMode::Both;
        slide->removedOnCompletion = false;
        square->addAnimation(*slide, "slide");
        return video;
    }

    // Returns whether the completion callback ran in time, not whether the export succeeded: a
    // failed export completes too, so callers check the status as well.
    bool runExport(const std::shared_ptr<ExportSession>& session)
    {
        std::atomic<bool> done{false};
        session->exportAsynchronously([&] { done = true; });
        // Generous: under the thread sanitizer a 1080p frame takes a good part of a second.
        return foundation::RunLoop::main().runUntil([&] { return done.load(); }, 400);
    }

    const fs::path folder_ = fs::temp_directory_path() / ("media-export-" + std::to_string(::getpid()));
};

TEST_F(MovieExport, ASevenSecondLayerAnimationOverTheBlankClipGivesA1080pH264Movie)
{
    auto composition = blankComposition(7.0);
    // Three whole pieces of 2 s and a last one of 1 s.
    ASSERT_EQ(composition->segments().size(), 4u);
    EXPECT_NEAR(composition->segments().back().source.duration, 1.0, 1e-3);

    const VideoComposition video = slidingSquare(7, true);

    auto session = std::make_shared<ExportSession>(composition, kExportPreset1920x1080);
    const fs::path target = folder_ / "interstitial.mp4";
    session->outputURL = target.string();
    session->timeRange = TimeRange{0, 7.0};
    session->videoComposition = video;
    ASSERT_TRUE(runExport(session));
    ASSERT_EQ(session->status(), ExportStatus::Completed) << (session->error() ? session->error()->description() : "");
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "no temporary file is left";

    const auto parsed = foundation::parseJson(probe(target.string()));
    ASSERT_TRUE(parsed);
    const auto& stream = (*parsed.value)["streams"][0];
    EXPECT_EQ(stream["codec_name"].asString(), "h264");
    EXPECT_EQ(stream["pix_fmt"].asString(), "yuv420p");
    EXPECT_EQ(stream["width"].asInteger(), 1920);
    EXPECT_EQ(stream["height"].asInteger(), 1080);
    EXPECT_EQ(stream["r_frame_rate"].asString(), "30/1");
    // 7 s at 30 frames a second.
    EXPECT_EQ(stream["nb_read_frames"].asString(), "210");
    // ffprobe gives a list of names for this container family, so the test searches it for mp4.
    EXPECT_NE((*parsed.value)["format"]["format_name"].asString().find("mp4"), std::string::npos);
    EXPECT_NEAR(std::stod((*parsed.value)["format"]["duration"].asString()), 7.0, 0.001);

    // Half way through, the square has slid to the middle over the black picture.
    ClipFrameReader reader;
    ASSERT_FALSE(reader.open(target.string()));
    const auto frame = reader.frameAt(3.5);
    ASSERT_TRUE(frame);
    const auto centre = frame->pixel(960, 540);
    // High red with low green tells the square from white; the corner is far from its path and
    // must be nearly black, with a little room for encoding.
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 60);
    const auto corner = frame->pixel(100, 100);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 40);
}

// With no picture under it, what a layer drew in an earlier frame is gone in
// the later ones (the frames are drawn into again once encoded).
TEST_F(MovieExport, ALayerMovingOverNothingLeavesNoTrail)
{
    const VideoComposition video = slidingSquare(2, false);
    auto session = std::make_shared<ExportSession>(blankComposition(2.0), kExportPreset1920x1080);
    const fs::path target = folder_ / "trail.mp4";
    session->outputURL = target.string();
    session->timeRange = TimeRange{0, 2.0};
    session->videoComposition = video;
    ASSERT_TRUE(runExport(session));
    ASSERT_EQ(session->status(), ExportStatus::Completed) << (session->error() ? session->error()->description() : "");

    ClipFrameReader reader;
    ASSERT_FALSE(reader.open(target.string()));
    const auto frame = reader.frameAt(1.5);
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->pixel(1340, 540)[0], 200) << "the square is where it slid to";
    // The square passed these places at about 0, 0.53 and 1.05 s, and by 1.5 s it has moved clear
    // of all three.
    for (const int x : {200, 600, 1000}) {
        const auto passed = frame->pixel(x, 540);
        EXPECT_LT(passed[0] + passed[1] + passed[2], 40) << "where the square was at x " << x;
    }
}

// The blank clip's black picture covers whatever lies under the video layer:
// a background of the parent's or a layer drawn before it.
TEST_F(MovieExport, TheBlackClipHidesWhatLiesUnderTheVideoLayer)
{
    const auto white = ui::Color{1, 1, 1, 1};
    // Both cases put white beneath the video layer, once as the parent's own background and once
    // as a sibling added earlier.
    const struct {
        const char* name;
        bool parentBackground;
    } cases[] = {{"under a white parent", true}, {"over a white layer", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoComposition video;
        video.parentLayer = ui::Layer::make();
        video.parentLayer->setFrame({{0, 0}, {1920, 1080}});
        if (c.parentBackground) {
            video.parentLayer->setBackgroundColor(white);
        } else {
            auto under = ui::Layer::make();
            under->setFrame({{0, 0}, {1920, 1080}});
            under->setBackgroundColor(white);
            video.parentLayer->addSublayer(under);
        }
        video.videoLayer = ui::Layer::make();
        video.videoLayer->setFrame({{0, 0}, {1920, 1080}});
        video.parentLayer->addSublayer(video.videoLayer);
        auto session = std::make_shared<ExportSession>(blankComposition(0.5), kExportPreset1920x1080);
        // Each case writes its own file, so the second cannot pass by reading the first one's
        // movie.
        const fs::path target = folder_ / (std::string(c.parentBackground ? "parent" : "layer") + ".mp4");
        session->outputURL = target.string();
        session->timeRange = TimeRange{0, 0.5};
        session->videoComposition = video;
        ASSERT_TRUE(runExport(session));
        ASSERT_EQ(session->status(), ExportStatus::Completed) << (session->error() ? session->error()->description() : "");

        ClipFrameReader reader;
        ASSERT_FALSE(reader.open(target.string()));
        const auto frame = reader.frameAt(0.25);
        ASSERT_TRUE(frame);
        // White showing through would sum to about 765 over the three channels, far above the
        // limit.
        const auto middle = frame->pixel(960, 540);
        EXPECT_LT(middle[0] + middle[1] + middle[2], 40);
    }
}

TEST_F(MovieExport, AFailedExportLeavesTheEarlierMovieInPlace)
{
    // The stream lives in its own block so that it is closed, and the text written out, before the
    // export begins.
    const fs::path target = folder_ / "kept.mp4";
    { std::ofstream(target) << "earlier movie"; }
    auto session = std::make_shared<ExportSession>(blankComposition(2.0), kExportPreset1920x1080);
    session->outputURL = target.string();
    // This file type makes the export fail, which must be reported through the status and error
    // while the file at the target keeps its text.
    session->outputFileType = "com.apple.quicktime-movie";
    ASSERT_TRUE(runExport(session));
    EXPECT_EQ(session->status(), ExportStatus::Failed);
    ASSERT_TRUE(session->error());
    std::ifstream in(target);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier movie");

    // Here the target's folder does not exist. The callback must still come, with the failure in
    // the status, rather than leaving the wait to run out.
    auto unwritable = std::make_shared<ExportSession>(blankComposition(1.0), kExportPreset1920x1080);
    unwritable->outputURL = (folder_ / "missing-folder" / "movie.mp4").string();
    ASSERT_TRUE(runExport(unwritable));
    EXPECT_EQ(unwritable->status(), ExportStatus::Failed);
}

}  // namespace
}  // namespace media
