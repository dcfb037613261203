// The lineup drawer over a loopback picture server: which thumbnails are
// fetched and when, late and failed pictures, and how taps, swipes and the
// open and close calls move it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/resource_directory.h"
#include "tablet/data/image_names.h"
#include "tablet/player/thumbnail_downloads.h"
#include "tablet/player/thumbs_controller.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/tablet/player/lineup_fixture.h"

namespace {

// Serves one picture for every still; a request waits until the test lets
// it through, so that the test sees how many run at once.
class PictureServer {
public:
    // The resource directory must be set before this runs, as the picture is read from it; the
    // fixture's constructor sees to that before a test body builds the server.
    PictureServer()
    {
        std::ifstream file(ui::resourceDirectory() / "images/1_Global/calendar.png", std::ios::binary);
        picture_.assign(std::istreambuf_iterator<char>(file), {});
        // httplib runs handlers on its own threads, so every counter below is touched under the
        // mutex.
        loopback_.server().Get(R"(/stills/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            requested_.push_back(request.path);
            ++running_;
            mostAtOnce_ = std::max(mostAtOnce_, running_);
            changed_.notify_all();
            // Waiting releases the mutex, which lets further requests enter and be counted while
            // this one is held. Without that, two could never be seen running together.
            changed_.wait(lock, [this] { return stopping_ || passes_ > 0; });
            // One pass frees one request, whether it ends in a picture or a 404. The check matters
            // at shutdown, when a request wakes without a pass and the count would otherwise go
            // below zero.
            if (passes_ > 0) --passes_;
            --running_;
            if (request.path.find("missing") != std::string::npos) {
                response.status = 404;
                return;
            }
            response.set_content(picture_, "image/png");
        });
        loopback_.start();
        OVL::Data::setCatalogueImageBase(loopback_.url("/stills/"));
    }
    ~PictureServer()
    {
        {
            std::lock_guard lock(mutex_);
            // Set and announced before the server is stopped, so that no handler stays blocked in
            // its wait while the server shuts down.
            stopping_ = true;
        }
        changed_.notify_all();
        loopback_.stop();
        OVL::Data::setCatalogueImageBase("");
    }
    void letThrough(int count)
    {
        std::lock_guard lock(mutex_);
        // Passes add up and may be given ahead of the requests; a test that does not care about
        // timing hands out a large number first.
        passes_ += count;
        changed_.notify_all();
    }
    int running()
    {
        std::lock_guard lock(mutex_);
        return running_;
    }
    int mostAtOnce()
    {
        std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }
    std::vector<std::string> requested()
    {
        std::lock_guard lock(mutex_);
        return requested_;
    }

private:
    // Declared first and so destroyed last, after the mutex and the condition its handler uses.
    // The destructor therefore stops the server explicitly.
    net::testing::LoopbackServer loopback_;
    std::string picture_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> requested_;
    int running_ = 0;
    int mostAtOnce_ = 0;
    int passes_ = 0;
    bool stopping_ = false;
};

class ThumbsControllerTest : public ::testing::Test {
protected:
    ThumbsControllerTest()
    {
        ui::setResourceDirectory(std::filesystem::path(std::getenv("OVL_SOURCE_DIR")) / "resources");
        drawer->delegate.thumbnailTapped = [this](int group, int video) { tapped.push_back({group, video}); };
        drawer->delegate.thumbnailsOpening = [this] { ++openings; };
        drawer->delegate.thumbnailsClosing = [this] { ++closings; };
    }
    // Runs before the members are destroyed, so downloads are cancelled while the drawer and the
    // clock still exist.
    ~ThumbsControllerTest() override { OVL::cancelImageDownloads(); }

    // A video whose still is "<name>_<id>_380x214.jpg" in the folder "<name>".
    Video* video(int id, const std::string& folder = "ovl_coast_walks")
    {
        Video* made = fixture.video(id, "Coastal Walk " + std::to_string(id));
        // For id 7 this gives "ovl_coast_walks_7_". stillPath must build the same name, because
        // the tests compare it with the paths the server saw.
        made->imagePrefix = folder + "_" + std::to_string(id) + "_";
        return made;
    }
    std::vector<OVL::Data::PlaylistGroup> oneGroupOf(int count, int firstId = 1)
    {
        std::vector<Video*> videos;
        for (int i = 0; i < count; ++i) videos.push_back(video(firstId + i));
        return {LineupFixture::group(videos)};
    }
    static std::string stillPath(int id) { return "/stills/ovl_coast_walks/ovl_coast_walks_" + std::to_string(id) + "_380x214.jpg"; }
    // The placeholder also counts as an image, so a picture has arrived only when the image is set
    // and is a different one.
    bool hasPicture(std::size_t index) const
    {
        const auto& thumbnail = drawer->thumbnails()[index];
        return thumbnail->image() && thumbnail->image() != placeholder;
    }
    void lineUpWith(std::vector<OVL::Data::PlaylistGroup> groups) { drawer->setPlaylist(std::move(groups)); }
    // The condition is never true, so the loop runs for the whole 0.05 s and handles what has been
    // posted to it. Tests use it before checking that something did not happen.
    void runMain() { foundation::RunLoop::main().runUntil([] { return false; }, 0.05); }

    foundation::ScopedVirtualTime clock;
    LineupFixture fixture;
    std::shared_ptr<OVL::OVLThumbsController> drawer = std::make_shared<OVL::OVLThumbsController>();
    // Taken from the drawer, so it has to be declared after it.
    ui::ImageRef placeholder = drawer->placeholder();
    std::vector<OVL::LineupIndex> tapped;
    int openings = 0;
    int closings = 0;
};

TEST_F(ThumbsControllerTest, OnlyTheVisibleThumbnailsAreFetchedAtMostTwoAtATime)
{
    PictureServer server;
    ASSERT_TRUE(placeholder);
    lineUpWith(oneGroupOf(20));
    ASSERT_EQ(drawer->thumbnails().size(), 20u);
    // The scroller shows 964 points: the thumbnails at x 0 to 930.
    const std::size_t visible = 11;
    for (std::size_t done = 0; done < visible; ++done) {
        // Two requests are expected while two or more stills remain, then one: with 11 visible,
        // the rounds with 0 to 9 done wait for two and the round with 10 done waits for one.
        const int expected = int(std::min<std::size_t>(2, visible - done));
        ASSERT_TRUE(bounded::runMainLoopUntil([&] { return server.running() >= expected; })) << "after " << done;
        server.letThrough(1);
    }
    ASSERT_TRUE(bounded::runMainLoopUntil([&] {
        for (std::size_t i = 0; i < visible; ++i)
            if (!hasPicture(i)) return false;
        return true;
    }));
    // Equality checks both sides: the limit is reached and is not exceeded.
    EXPECT_EQ(server.mostAtOnce(), OVL::kThumbnailDownloadsAtOnce);
    const auto requested = server.requested();
    std::set<std::string> expected;
    for (int id = 1; id <= int(visible); ++id) expected.insert(stillPath(id));
    // The set ignores the order of arrival and hides repeats, which is why the plain count is
    // compared as well.
    EXPECT_EQ(std::set<std::string>(requested.begin(), requested.end()), expected);
    EXPECT_EQ(requested.size(), visible) << "a still was fetched twice";
    for (std::size_t i = visible; i < 20; ++i) {
        // isLoaded tells that a still has been asked for, not that it has arrived, so it must be
        // false for thumbnails that were never in view.
        EXPECT_FALSE(drawer->thumbnails()[i]->isLoaded) << i;
        EXPECT_EQ(drawer->thumbnails()[i]->image(), placeholder) << i;
    }
}

// A still that arrives after its thumbnail scrolled away, or after the
// drawer has gone, is not put in; the thumbnail keeps its placeholder.
TEST_F(ThumbsControllerTest, PicturesArrivingTooLateAreDropped)
{
    PictureServer server;
    lineUpWith(oneGroupOf(30));
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return server.running() >= 2; }));
    // Thumbnails stand 93 points apart, so number 13 starts at 1209 and is now in view, while 0
    // and 1 lie far to the left. The flag of number 0 is cleared by the scroll itself, before the
    // main loop runs again.
    drawer->scroller()->setContentOffset({1200, 0});
    EXPECT_FALSE(drawer->thumbnails()[0]->isLoaded);
    // The two held requests occupy both download places; until they end, no still for the new
    // position can be requested.
    server.letThrough(2);
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return server.requested().size() >= 3; }))
        << "the thumbnails scrolled into view are not fetched";
    runMain();
    EXPECT_EQ(drawer->thumbnails()[0]->image(), placeholder);
    EXPECT_EQ(drawer->thumbnails()[1]->image(), placeholder);
    EXPECT_TRUE(drawer->thumbnails()[13]->isLoaded);

    // This reference keeps the thumbnail alive after the drawer is gone, so that its image can
    // still be checked.
    const auto thumbnail = drawer->thumbnails()[13];
    drawer->forceClose();
    drawer.reset();
    server.letThrough(100);
    runMain();
    EXPECT_EQ(thumbnail->image(), placeholder) << "a picture reached a drawer that is gone";
}

TEST_F(ThumbsControllerTest, AFailedStillKeepsThePlaceholderAndMemoryWarningsRefetchTheVisibleOnes)
{
    PictureServer server;
    server.letThrough(1000);
    // The folder name contains "missing", which makes the server answer 404 for the first still.
    lineUpWith({LineupFixture::group({video(1, "ovl_missing_stills"), video(2), video(3)})});
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return hasPicture(1) && hasPicture(2); }));
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return server.requested().size() == 3; }));
    runMain();
    EXPECT_EQ(drawer->thumbnails()[0]->image(), placeholder);
    EXPECT_TRUE(drawer->thumbnails()[0]->isLoaded) << "a failed still is asked for again at every scroll";

    drawer->didReceiveMemoryWarning();
    // Read before the main loop runs again: the new requests come from the loop, not from the
    // warning call. The total then reaches 6 because the failed still is tried again too.
    EXPECT_EQ(server.requested().size(), 3u);
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return server.requested().size() == 6; })) << "the visible stills are not fetched again";
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return hasPicture(1) && hasPicture(2); }));
}

TEST_F(ThumbsControllerTest, OpensAndClosesOnceWithItsAnimationsAndTellsItsDelegate)
{
    lineUpWith(oneGroupOf(3));
    const auto x = [&] { return drawer->view()->frame().minX(); };
    EXPECT_EQ(drawer->view()->frame(), ui::Rect::make(810, 599, 1024, 50));
    EXPECT_FALSE(drawer->tapGesture()->isEnabled());
    drawer->open();
    // The second call changes nothing, so the delegate hears of one opening.
    drawer->open();
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_TRUE(drawer->tapGesture()->isEnabled());
    EXPECT_FALSE(drawer->tapOpenGesture()->isEnabled());
    EXPECT_TRUE(drawer->scroller()->isUserInteractionEnabled());
    EXPECT_EQ(drawer->scroller()->contentOffset().x, 0) << "a short strip scrolled on opening";
    // Virtual time moves past the end of the opening animation, so the final position can be
    // compared exactly.
    clock.advance(0.6);
    EXPECT_EQ(x(), -6);
    EXPECT_EQ(drawer->label()->alpha(), 1);

    drawer->close();
    clock.advance(0.2);
    EXPECT_TRUE(drawer->isOpen()) << "open turns false only when the closing ends";
    drawer->close();
    EXPECT_EQ(closings, 2) << "a close during the closing runs again";
    clock.advance(0.6);
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(x(), 810);
    EXPECT_EQ(drawer->label()->alpha(), 0);
    EXPECT_TRUE(drawer->tapOpenGesture()->isEnabled());
    // Once the drawer is shut, a further close does nothing; during the closing it was reported a
    // second time.
    drawer->close();
    EXPECT_EQ(closings, 2);

    drawer->open();
    // Called in the middle of the opening. The drawer is at its closed place at once, without the
    // clock being advanced.
    drawer->forceClose();
    EXPECT_EQ(closings, 2) << "a forced close tells the delegate";
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(x(), 810);
}

TEST_F(ThumbsControllerTest, ATapOnAThumbnailReportsItAndATapBesideOneCloses)
{
    lineUpWith({LineupFixture::group({video(1), video(2), video(3)}), LineupFixture::group({video(4), video(5)})});
    drawer->open();
    clock.advance(0.6);
    // The second group starts at 294, which is 15 points beyond the regular step of 93 (3 × 93 =
    // 279), so x 300 hits its first video, reported as group 1, video 0.
    drawer->tapAt({300, 25});
    clock.advance(0.3);
    EXPECT_EQ(tapped, (std::vector<OVL::LineupIndex>{{1, 0}}));
    EXPECT_EQ(drawer->hiliteMarker()->frame(), ui::Rect::make(294, 0, 88, 50));
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_EQ(closings, 0);

    // The first frame ends at 88 and the next thumbnail starts at 93, so x 90 falls in the gap.
    drawer->tapAt({90, 25});
    clock.advance(0.6);
    EXPECT_EQ(tapped.size(), 1u);
    EXPECT_FALSE(drawer->isOpen()) << "a tap between two thumbnails keeps the drawer open";
}

TEST_F(ThumbsControllerTest, HighlightingFramesTheThumbnailAndScrollsItToTheLeftEdge)
{
    lineUpWith({LineupFixture::group({video(1), video(2), video(3)}), LineupFixture::group({video(4), video(5)})});
    drawer->highlightThumbForGroup(1, 1);
    EXPECT_FALSE(drawer->hiliteMarker()->isHidden());
    EXPECT_EQ(drawer->hiliteMarker()->frame(), ui::Rect::make(387, 0, 88, 50));
    // The five thumbnails are far narrower than the scroller, yet the offset goes the full way to
    // 387: it is not held back at the end of the content.
    EXPECT_EQ(drawer->scroller()->contentOffset().x, 387);
    drawer->skootchHighlight(-12);
    EXPECT_EQ(drawer->hiliteMarker()->frame().minX(), 375);

    // Beyond the 300 videos of the strip: nothing is framed.
    std::vector<Video*> many;
    for (int id = 1; id <= 300; ++id) many.push_back(fixture.video(id, "Coastal Walk"));
    lineUpWith({LineupFixture::group(many), LineupFixture::group({video(301)})});
    // The video asked for is the 301st, one more than the strip holds. The marker and the offset
    // return to zero instead of keeping the values of the earlier highlight.
    drawer->highlightThumbForGroup(1, 0);
    EXPECT_EQ(drawer->hilited(), nullptr);
    EXPECT_EQ(drawer->hiliteMarker()->frame(), ui::Rect::make(0, 0, 0, 0));
    EXPECT_EQ(drawer->scroller()->contentOffset().x, 0);
}

}  // namespace
