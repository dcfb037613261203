/*
 * Tests the home scene as a whole: its menu choices, its layout and tilt, and the visits that
 * start and stop its background pictures and its schedule strip. Button releases are broadcast as
 * messages or made from queued touches, and the scene answers a menu choice with a request for
 * another scene, which a probe collects, and with an analytics call. Messages and positions take
 * effect in later frames, so the helpers run frames before a result is read. The scene's data
 * sources are replaced before its first frame, which keeps real show and schedule data out.
 */
#include <gtest/gtest.h>

#include "tests/tablet/data/fake_records.h"
#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tests/tablet/core/picture_fixture.h"
#include "tests/lmcode/source/held_workers.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/screen.h"
#include "tablet/core/analytics.h"
#include "tablet/data/globals.h"
#include "tablet/home/home_background.h"
#include "tablet/home/home_scene.h"
#include "tablet/home/home_schedule_scroller.h"
#include "tablet/core/touch_flags.h"

namespace {

using lmtest::pixelNear;
using OVL::HomeScreen::Scene;

// A home scene over a fake store with the pictures of shows 1 and 3, and a
// listener of the scene-change requests it sends.
class HomeSceneTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        // The device idiom is process-wide, so TearDown puts it back to Phone for the tests that
        // follow.
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Pad);
        records.addShow(1, "Reef Nights");
        records.addShow(3, "Comet Hunters");
        servePicture("1.png", 64, 48, 255, 0, 0);
        servePicture("3.png", 64, 48, 0, 0, 255);
        list = {{1, url("1.png")}, {3, url("3.png")}};
        home = add(new Scene());
        home->background->backgroundsSource = [this] { return list; };
        home->background->showSource = [this](int id) { return records.showForId(id); };
        home->scheduleScroller->scheduleSource = [] { return nullptr; };
        home->scheduleScroller->channelSource = [] { return std::string(); };
        requests = add(new lmtest::Probe("requests"));
        requests->onMessage = [this](const std::string&, const lm::Dictionary& dictionary, lm::Object* sender) {
            EXPECT_EQ(sender, home);
            scenes.push_back(dictionary.getInt("scene"));
        };
        lm::MessageCenter::addSubscriber(OVL::showSceneMessage, requests);
        OVL::touchIsTap = true;
        // Measured again now that the scene exists, so what its own pictures take up is not
        // mistaken for background textures in the later comparisons.
        textureMemoryBefore = lm::Texture::totalMemory.load();
    }
    void TearDown() override
    {
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone);
        PictureTest::TearDown();
    }
    // Two frames follow the message: the scene hears of the release in one, and its own request
    // may need the next to reach the probe. Inside this class the name hides the release by file
    // name that the background tests use.
    void release(lm::Object* button)
    {
        lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, button);
        frame();
        frame();
    }
    void touch(int type, float x, float y)
    {
        queueInput(type, x, y);
        frame();
    }
    // The analytics calls of a direct menu selection, to compare with.
    std::vector<sdk::AnalyticsCall> menuSelection(const std::string& button)
    {
        // The recorder lives for this call alone. The test asks for these calls before it makes
        // its own recorder, so the two do not overlap.
        sdk::AnalyticsRecorder direct;
        trackMenuSelection("Home", button);
        return direct.calls();
    }

    // Makes the package's resources those of a folder of its own in which the
    // home's pictures are copies (the rest links to the package), so that the
    // resource store reads them afresh.
    void useFreshHomePictures()
    {
        namespace fs = std::filesystem;
        const fs::path package = packageResources();
        const fs::path fresh = freshResources.path();
        // The images folder is left out because linking it whole would make the home's pictures
        // the package's own files again; it is rebuilt as a real folder of links with one copied
        // subfolder.
        for (const auto& entry : fs::directory_iterator(package)) {
            if (entry.path().filename() != "images") fs::create_symlink(entry.path(), fresh / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(package / "images")) {
            const fs::path target = fresh / "images" / entry.path().filename();
            fs::create_directories(target.parent_path());
            if (entry.path().filename() == "3_Homepage") {
                fs::copy(entry.path(), target, fs::copy_options::recursive);
            } else {
                fs::create_symlink(entry.path(), target);
            }
        }
        // The platform is read, changed in one function and put back, so its other functions stay
        // as they were. The lambda holds its own copy of the path.
        lm::Platform platform = lm::getPlatform();
        platform.resourceDirectory = [folder = freshResources.path()] { return folder; };
        lm::setPlatform(platform);
    }

    FakeRecords records;
    TempFolder freshResources;
    std::vector<OVL::Data::HomeBackground> list;
    Scene* home = nullptr;
    lmtest::Probe* requests = nullptr;
    std::vector<int> scenes;
};

TEST_F(HomeSceneTest, EachChoiceAsksForItsSceneAndTracksTheSelection)
{
    struct Choice {
        lm::Object* button;
        int scene;
        const char* name;
    } choices[] = {
        {home->watchButton, 1, "Watch our videos"},  {home->findButton, 3, "Find a show"},
        {home->createButton, 0, "Create your channel"}, {home->channelLink, 5, "Find the channel"},
        {home->scheduleLink, 6, "Schedule"},          {home->settingsButton, 7, "Settings"},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        scenes.clear();
        const std::vector<sdk::AnalyticsCall> expected = menuSelection(choice.name);
        // Guards the comparison: without it, two empty lists would agree in size and the first
        // elements read below would not exist.
        ASSERT_FALSE(expected.empty());
        sdk::AnalyticsRecorder recorder;
        release(choice.button);
        EXPECT_EQ(scenes, std::vector<int>{choice.scene});
        const std::vector<sdk::AnalyticsCall> calls = recorder.calls();
        ASSERT_EQ(calls.size(), expected.size());
        EXPECT_EQ(calls[0].name, expected[0].name);
        EXPECT_EQ(calls[0].data, expected[0].data);
    }
}

TEST_F(HomeSceneTest, OtherButtonsAndTheEndOfADragAskForNothing)
{
    sdk::AnalyticsRecorder recorder;
    release(home->background->titleButton);
    // A button outside the scene. It lives on the stack, which is enough because release() runs
    // its frames before returning.
    lm::UI::Button stray;
    release(&stray);
    OVL::touchIsTap = false;
    release(home->watchButton);
    release(home->settingsButton);
    EXPECT_TRUE(scenes.empty());
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(HomeSceneTest, ATapOnAButtonReachesTheMainView)
{
    // A frame first, so that the button bar is in place at (79, 288) and a touch 40 points in from
    // it, at (119, 328), falls on the watch button.
    frame();
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 79 + 40, 288 + 40);
    EXPECT_TRUE(home->watchButton->isPressed());
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 79 + 40, 288 + 40);
    frame();
    EXPECT_EQ(scenes, std::vector<int>{1});
}

// The home's own pictures are small: read at once, its buttons and on-air
// mark show in its first frame even while long jobs (the tablet's loader at
// start-up) hold every thread of the job queue.
TEST_F(HomeSceneTest, ItsButtonsAndOnAirMarkShowInItsFirstFrameWhileLongJobsRun)
{
    // The workers are taken before the new scene exists, so a picture the scene left to the job
    // queue could not arrive in time to be drawn.
    const lmtest::HeldWorkers longJobs(lmtest::HeldWorkers::Queue::jobs);
    ASSERT_TRUE(longJobs.allRunning());
    useFreshHomePictures();
    // The fixture's scene would otherwise be drawn too and could supply the pixels looked for.
    home->visible = false;
    auto* fresh = add(new Scene());
    fresh->scheduleScroller->scheduleSource = [] { return nullptr; };
    fresh->scheduleScroller->channelSource = [] { return std::string(); };
    runUpdate();
    const glview::PixelImage shot = pixels();
    // The yellow rule at the foot of "Watch our videos" and the red mark.
    EXPECT_TRUE(pixelNear(shot.at(79 + 5 + 60, 288 + 5 + 127), glview::Pixel{253, 183, 21, 255}, 20));
    EXPECT_TRUE(pixelNear(shot.at(27 + 6, 768 - 28 - 10), glview::Pixel{209, 52, 43, 255}, 20));
}

TEST_F(HomeSceneTest, TheTiltMovesTheButtonsAndTwiceAsFarTheBackground)
{
    frame();
    EXPECT_FLOAT_EQ(home->buttonBar->position.x, 79.0f);
    EXPECT_FLOAT_EQ(home->buttonBar->position.y, 288.0f);
    EXPECT_FLOAT_EQ(home->background->position.x, 0.0f);
    EXPECT_FLOAT_EQ(home->background->position.y, 0.0f);
    lm::MessageCenter::broadcastMessage(OVL::accelerometerUpdateMessage, nullptr,
                                        lm::Dictionary().set("offset", lm::Point(1, -1, 0)));
    frame();
    frame();
    // An offset of (1, -1) moves the buttons by 15 and -10 from their rest at (79, 288), and the
    // background by 30 and -20 from the origin.
    EXPECT_FLOAT_EQ(home->buttonBar->position.x, 94.0f);
    EXPECT_FLOAT_EQ(home->buttonBar->position.y, 278.0f);
    EXPECT_FLOAT_EQ(home->background->position.x, 30.0f);
    EXPECT_FLOAT_EQ(home->background->position.y, -20.0f);
}

TEST_F(HomeSceneTest, TheLayoutKeepsItsCornersAndGaps)
{
    EXPECT_FALSE(home->titleText->visible);
    EXPECT_FALSE(home->topGradient->visible);
    EXPECT_EQ(home->titleText->getText(), "HOME");
    EXPECT_FLOAT_EQ(home->findButton->position.x, 260.0f);
    EXPECT_FLOAT_EQ(home->createButton->position.x, 533.0f);
    // 23 points between the two link texts, each link padded by 10.
    EXPECT_FLOAT_EQ(home->scheduleLink->position.x, -10.0f);
    // The two paddings of 10 lie inside the links, so 3 points between the links make 10 + 3 + 10
    // = 23 between the texts.
    EXPECT_FLOAT_EQ(home->channelLink->position.x - (home->scheduleLink->position.x + home->scheduleLink->getWidth()),
                    3.0f);
    EXPECT_GT(home->scheduleLink->getWidth(), 100.0f);
    EXPECT_FLOAT_EQ(home->scheduleScroller->position.y, home->scheduleLink->getHeight() + 7.0f);
    EXPECT_FLOAT_EQ(home->scheduleBar->position.x, 27.0f);
    EXPECT_FLOAT_EQ(home->scheduleBar->position.y + home->scheduleBar->getHeight(), 768.0f - 28.0f);
    EXPECT_FLOAT_EQ(home->settingsButton->position.x + home->settingsButton->getWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(home->settingsButton->position.y, 0.0f);
    EXPECT_FLOAT_EQ(home->settingsButton->getWidth(), 26.0f + 2 * 28.0f);
}

TEST_F(HomeSceneTest, AVisitRotatesAfterItsTransitionAndLeavesNoTextureBehind)
{
    home->transitionIn(1);
    ASSERT_TRUE(settle([&] { return home->background->textures.size() == 2; }));
    settle([] { return false; }, 0.2);
    advance(0.45);
    EXPECT_FALSE(home->background->rotating);
    advance(0.1);  // the transition in has finished: the rotation runs
    EXPECT_TRUE(home->background->rotating);
    // Mode 1 is the strip's scrolling line of tonight's programmes, so it too is running by now.
    EXPECT_EQ(home->scheduleScroller->mode, 1);
    advance(3.9);
    EXPECT_FALSE(home->background->pictureOnScreen);
    advance(0.1);  // 4 s after the rotation started
    EXPECT_TRUE(home->background->pictureOnScreen);

    home->transitionOut(0);
    // The textures are gone as soon as the call returns, before the 0.6 s after which the scene is
    // expected to be hidden.
    EXPECT_TRUE(home->background->textures.empty());
    EXPECT_FALSE(home->background->rotating);
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
    advance(0.6);
    EXPECT_FALSE(home->visible);

    // A second visit brings the pictures again with a downloader of its own.
    home->transitionIn(1);
    ASSERT_TRUE(settle([&] { return home->background->textures.size() == 2; }));
    settle([] { return false; }, 0.2);
    // The first visit freed its textures, so both pictures are asked for again and the server's
    // counts go from 1 to 2.
    EXPECT_EQ(requestsFor("1.png"), 2);
    EXPECT_EQ(requestsFor("3.png"), 2);
    EXPECT_EQ(lm::Texture::totalMemory.load() - textureMemoryBefore, 2ull * 64 * 48 * 3);
    home->transitionOut(0);
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
}

TEST_F(HomeSceneTest, AFingerOnTheScreenHoldsTheNextPictureBack)
{
    home->transitionIn(1);
    ASSERT_TRUE(settle([&] { return home->background->textures.size() == 2; }));
    advance(0.6);
    // The touch lasts 10 s, well past the usual 4 s start. After it ends the wait begins afresh:
    // 3.9 s show nothing and 4.1 s show a picture.
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 600, 150);
    advance(10);
    EXPECT_FALSE(home->background->pictureOnScreen);
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 600, 150);
    advance(3.9);
    EXPECT_FALSE(home->background->pictureOnScreen);
    advance(0.2);
    EXPECT_TRUE(home->background->pictureOnScreen);
    home->transitionOut(2);
}

}  // namespace
