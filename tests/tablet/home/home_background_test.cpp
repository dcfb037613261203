/*
 * Checks the home screen's rotating background: which shows' pictures appear, when they zoom, hold
 * and fade, and when their textures are freed. A test fills the list of entries, starts the
 * downloads from the loopback server and then the rotation, and moves time on frame by frame.
 * Textures arrive from a background job and are kept by show id, so tests wait for them before
 * counting frames or memory. With its textures ready, the first picture appears 4 s after the
 * start and the next ones follow at intervals of 11.5 s: about 5.5 s on screen and 6 s of pause.
 */
#include <gtest/gtest.h>

#include "tests/tablet/data/fake_records.h"
#include "lmcode/source/button.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tests/tablet/core/picture_fixture.h"
#include "tablet/data/globals.h"
#include "tablet/home/home_background.h"
#include "tablet/core/touch_flags.h"
#include "tests/lmcode/source/scene_fixture.h"

namespace {

using OVL::HomeScreen::Background;

// A background over shows of a fake store, its pictures on the loopback
// server: show 1 red, show 3 blue, show 4 green; show 2 is not in the store.
class BackgroundTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        lm::getElapsedTime();
        records.addShow(1, "Reef Nights");
        records.addShow(3, "Comet Hunters");
        records.addShow(4, "Deep Time");
        servePicture("1.png", 64, 48, 255, 0, 0);
        servePicture("3.png", 64, 48, 0, 0, 255);
        servePicture("4.png", 64, 48, 0, 255, 0);
        background = add(new Background());
        background->backgroundsSource = [this] { return list; };
        background->showSource = [this](int id) { return records.showForId(id); };
        pages = add(new lmtest::Probe("pages"));
        // The probe stands in for the show pages and notes the show a request carries. The pointer
        // comes out of the dictionary untyped, so the cast relies on the sender having put a Show
        // there.
        pages->onMessage = [this](const std::string&, const lm::Dictionary& dictionary, lm::Object*) {
            openedShows.push_back(static_cast<Show*>(dictionary.getPtr("show")));
        };
        lm::MessageCenter::addSubscriber(OVL::viewShowPageMessage, pages);
    }
    void entries(const std::vector<int>& ids)
    {
        list.clear();
        for (int id : ids) list.push_back({id, url(std::to_string(id) + ".png")});
    }
    // Starts the visit's downloads and waits until `count` textures arrived
    // and the job had time to report the rest.
    void download(std::size_t count)
    {
        background->startDownloads();
        ASSERT_TRUE(settle([&] { return background->textures.size() >= count; }));
        // The condition is never true, so this runs for the full 0.2 s and its result is ignored.
        settle([] { return false; }, 0.2);
    }
    void advance(double seconds)
    {
        // One pass is one frame of 1/60 s. The small tolerance keeps rounding in the running sum
        // from adding a frame: advance(0.1) stops after six passes even if the sum falls just
        // short of 0.1.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) frame();
    }
    int shownId() { return background->pictureOnScreen ? background->showId : 0; }
    // The show on screen at each new picture over the time.
    std::vector<int> rotation(double seconds)
    {
        std::vector<int> shown;
        bool was = false;
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            frame();
            // Counts the change from no picture to a picture, so a show that stays up for many
            // frames is noted once, and one that returns after a pause is noted again.
            if (background->pictureOnScreen && !was) shown.push_back(background->showId);
            was = background->pictureOnScreen;
        }
        return shown;
    }
    void releaseTitle(bool tap = true)
    {
        // The tap flag is shared state and must be set before the message is sent; the frame
        // afterwards lets the release take effect.
        OVL::touchIsTap = tap;
        lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, background->titleButton);
        frame();
    }

    FakeRecords records;
    std::vector<OVL::Data::HomeBackground> list;
    Background* background = nullptr;
    lmtest::Probe* pages = nullptr;
    std::vector<Show*> openedShows;
};

TEST_F(BackgroundTest, ThePictureZoomsHoldsAndFadesWithItsTitleOnTime)
{
    entries({1, 3});
    download(2);
    background->startRotation();
    advance(3.95);
    EXPECT_FALSE(background->pictureOnScreen);
    advance(0.1);  // 4 s after the rotation started
    ASSERT_EQ(shownId(), 1);
    lm::RectShape* picture = background->picture;
    lm::UI::Button* title = background->titleButton;
    EXPECT_EQ(picture->texture, background->textures.at(1));
    // Just after the picture appears the scale is still near 1.075; the zoom takes it to 1.15.
    EXPECT_NEAR(picture->scale.x, 1.075f, 0.01f);
    EXPECT_NEAR(picture->position.x, 512.0f, 1e-3f);
    EXPECT_NEAR(picture->position.y, 384.0f, 1e-3f);
    EXPECT_EQ(background->titleText->getText(), "REEF NIGHTS");
    EXPECT_TRUE(title->visible);
    EXPECT_FLOAT_EQ(title->position.x, -title->getWidth());
    EXPECT_FLOAT_EQ(title->position.y, 24.0f);

    advance(1.25);  // zoom and fade in done; the title is in
    EXPECT_FLOAT_EQ(picture->scale.x, 1.15f);
    EXPECT_NEAR(picture->alpha, 1.0f, 1e-3f);
    EXPECT_NEAR(title->position.x, 21.0f, 0.5f);
    advance(2.45);  // 3.75 s: still held, the title about to leave
    EXPECT_NEAR(picture->alpha, 1.0f, 1e-3f);
    EXPECT_NEAR(title->position.x, 21.0f, 0.5f);
    advance(0.8);  // 4.55 s: the title is out, the picture fading
    EXPECT_FLOAT_EQ(title->position.x, -title->getWidth());
    EXPECT_LT(picture->alpha, 1.0f);
    EXPECT_GT(picture->alpha, 0.0f);
    EXPECT_TRUE(background->pictureOnScreen);
    advance(1.0);  // 5.55 s: gone
    EXPECT_FALSE(background->pictureOnScreen);
    EXPECT_FALSE(title->visible);
    advance(5.9);  // the next one 6 s after the fade ended
    EXPECT_FALSE(background->pictureOnScreen);
    advance(0.2);
    EXPECT_EQ(shownId(), 3);
}

TEST_F(BackgroundTest, EntriesWithoutAShowAreSkipped)
{
    entries({1, 2, 3});
    download(2);
    background->startRotation();
    // Pictures start at 4, 15.5 and 27 s, so 27.1 s hold three of them. Show 2 costs no turn: show
    // 3 follows show 1 at the usual interval.
    EXPECT_EQ(rotation(4.1 + 11.5 * 2), (std::vector<int>{1, 3, 1}));
}

TEST_F(BackgroundTest, APictureThatCannotBeHadNoLongerBlocksTheRotation)
{
    entries({1, 3});
    list[0].imageURL = url("missing.png");
    // One texture is expected; the extra wait inside download gives the failed one time to be
    // reported, without which the rotation would still be waiting for it.
    download(1);
    background->startRotation();
    EXPECT_EQ(rotation(4.1 + 11.5), (std::vector<int>{3, 3}));
}

TEST_F(BackgroundTest, AListWithNothingToShowWaits)
{
    for (const std::vector<int>& ids : {std::vector<int>{}, std::vector<int>{2, 5}}) {
        entries(ids);
        background->startDownloads();
        settle([] { return false; }, 0.2);
        background->startRotation();
        // Six seconds go well past the 4 s start, when a picture would be due.
        EXPECT_TRUE(rotation(6).empty());
        background->clear();
    }
}

TEST_F(BackgroundTest, APictureNotYetDownloadedIsShownAsSoonAsItArrives)
{
    entries({1, 3});
    hold("1.png");
    background->startDownloads();
    background->startRotation();
    advance(5);
    EXPECT_FALSE(background->pictureOnScreen);
    EXPECT_EQ(background->index, -1);  // the same entry is tried again every frame
    release("1.png");
    ASSERT_TRUE(settle([&] { return background->pictureOnScreen; }));
    EXPECT_EQ(background->showId, 1);
}

TEST_F(BackgroundTest, ClearFreesEveryTextureAndLaterArrivalsAreDeleted)
{
    entries({1, 3, 4});
    hold("4.png");
    download(2);
    background->startRotation();
    advance(4.1);
    ASSERT_TRUE(background->pictureOnScreen);
    // Clearing happens with show 1 on screen, so the picture must let go of its texture as the
    // textures are freed. The memory count shows that they were deleted and not just dropped from
    // the map.
    background->clear();
    EXPECT_FALSE(background->pictureOnScreen);
    EXPECT_TRUE(background->textures.empty());
    EXPECT_EQ(background->picture->texture, nullptr);
    EXPECT_FLOAT_EQ(background->picture->alpha, 0.0f);
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
    // The picture held back during the visit arrives after it and is deleted.
    release("4.png");
    settle([] { return false; }, 0.3);
    EXPECT_TRUE(background->textures.empty());
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
}

TEST_F(BackgroundTest, ARepeatedShowReplacesItsEarlierTexture)
{
    entries({1, 3, 1});
    download(2);
    settle([] { return false; }, 0.3);
    EXPECT_EQ(background->textures.size(), 2u);
    const std::uint64_t twoPictures = 2ull * 64 * 48 * 3;
    // A picture takes 64 * 48 * 3 = 9216 bytes, so two take 18432. Had the first texture of show 1
    // been kept as well, the difference would be 27648.
    EXPECT_EQ(lm::Texture::totalMemory.load() - textureMemoryBefore, twoPictures);
    background->clear();
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
}

TEST_F(BackgroundTest, ANewVisitKeepsOnlyItsOwnDownloads)
{
    entries({1, 3});
    hold("1.png");
    background->startDownloads();
    // The first visit's request must have reached the server before clear(); otherwise its job
    // could stop without asking, and the count of two requests would not hold.
    ASSERT_TRUE(waitForRequests("1.png", 1));
    background->clear();
    background->startDownloads();
    release("1.png");
    ASSERT_TRUE(settle([&] { return background->textures.size() == 2; }));
    settle([] { return false; }, 0.3);
    // The first visit's job stopped after its entry; the second brought both.
    EXPECT_EQ(requestsFor("1.png"), 2);
    EXPECT_EQ(requestsFor("3.png"), 1);
    EXPECT_EQ(lm::Texture::totalMemory.load() - textureMemoryBefore, 2ull * 64 * 48 * 3);
}

TEST_F(BackgroundTest, TheTitleOpensTheShowOnlyOnceTheZoomHasFinished)
{
    entries({3});
    download(1);
    background->startRotation();
    advance(4.1);
    ASSERT_TRUE(background->pictureOnScreen);
    advance(0.9);  // 1 s into the picture: the zoom still runs
    releaseTitle();
    frame();
    EXPECT_TRUE(openedShows.empty());
    advance(0.5);
    releaseTitle(false);  // the end of a drag
    frame();
    EXPECT_TRUE(openedShows.empty());
    releaseTitle();
    frame();
    ASSERT_EQ(openedShows.size(), 1u);
    EXPECT_EQ(openedShows[0], records.showForId(3));
}

TEST_F(BackgroundTest, TheTitleStaysStillWhileTheBackgroundMoves)
{
    background->position = lm::Point(30, -20, 0);
    frame();
    // The holder takes the opposite of the background's offset, so 30 - 30 and -20 + 20 leave the
    // title where it was on the screen.
    EXPECT_FLOAT_EQ(background->titleHolder->position.x, -30.0f);
    EXPECT_FLOAT_EQ(background->titleHolder->position.y, 20.0f);
}

}  // namespace
