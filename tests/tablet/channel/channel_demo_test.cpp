/*
 * Plays through Create Your Channel in the tablet's main view, from choosing topics to playing the
 * lineup and returning to the topics. The fixture copies the shipped catalogue into a temporary
 * folder, serves pictures from a local process and installs platform hooks that build the stage
 * for a framework window. The test then drives the scene with the messages its controls would send
 * and waits in real time for each state. Since bubbles are compared by pointer, it also checks
 * that the same items pass between the explore and lineup views.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "lmcode/source/camera.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/radio_button.h"
#include "lmcode/source/window.h"
#include "platform/foundation/clock.h"
#include "platform/glview/pixel_image.h"
#include "services/data/user_data_provider.h"
#include "tablet/channel/channel_scene.h"
#include "tablet/channel/free_arrange_view.h"
#include "tablet/channel/hud.h"
#include "tablet/channel/item.h"
#include "tablet/channel/lineup_row.h"
#include "tablet/channel/lineup_view.h"
#include "tablet/channel/tag.h"
#include "tablet/channel/tag_scroller.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/main_view.h"
#include "tests/tablet/channel/channel_fixture.h"
#include "tests/tablet/core/main_view_fixture.h"
#include "tests/tablet/data/temp_folder.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

const lm::Color kStage{0.0f, 0.0f, 0.0f, 1.0f};

// The suite needs OVL_BIN_DIR: the catalogue that SetUp copies is found relative to it.
std::string shippedDataFolder()
{
    const char* bin = std::getenv("OVL_BIN_DIR");
    return bin ? std::string(bin) + "/../tablet-resources/data" : std::string();
}

// The tablet's main view over the demo catalogue (the build's shipped data
// folder) with Create Your Channel as scene 0, its pictures from the demo
// channel service on loopback, drawn at 2048 × 1536 through a framework
// window on the real clock. With OVL_PICTURE_DIR set, each step is written
// there as PNG.
class ChannelDemoTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        // The main view takes the play requests here (and frees their lists).
        root->removeChild(probe, true);
        OVL::MainView::setGLController(&channelGLController());
        // The store works on a copy, so the shipped folder stays as built.
        std::filesystem::copy(shippedDataFolder(), documents.path() + "data", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(documents.path() + "images/ShowImages");
        std::filesystem::create_directories(documents.path() + "user");
        lm::setDocumentsDirectory(documents.path());
        OVL::Data::setCatalogueImageBase(service.baseURL() + "/site/image-bin/images/");
        store = std::make_unique<OVL::Data::Store>(documents.path());
        ovl::OVLUserDataProvider::Environment environment;
        environment.userDataDirectory = documents.path() + "user";
        store->setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(environment));
        // A failed assertion here ends SetUp; the test body is then skipped but TearDown still
        // runs, with stage and window null.
        ASSERT_TRUE(store->loadCatalogue());
        foundation::RunLoop::main().advance(0);
        // The base fixture runs on a virtual clock. Null goes back to the real one, which the
        // window and the picture service need.
        foundation::setSharedClock(nullptr);
        lm::getElapsedTime();
        // The scene keeps to this store, so the store has to outlive the stage; TearDown drops the
        // stage first.
        OVL::MainView::registerSceneMaker(OVL::kCreateYourChannelScene,
                                          [this] { return new OVL::LiveLayer::Scene(*store); });
        OVL::MainView::registerPlayerMaker(
            [this] { return player = new RecordingPlayerScene(OVL::kPlayerScene, &transitions); });
        // 1024 × 768 points at scale 2 give the 2048 × 1536 pixels of the pictures.
        window = std::make_unique<lm::Window>("tablet", 0, 0, 0, 1024.0f, 768.0f, 2.0f);
        lm::Platform platform = lm::getPlatform();
        platform.applicationWindow = [this] { return window.get(); };
        // The framework calls this when it wants the application's root object. The stage owns the
        // main view; view is a plain pointer that stays null until then, which is why SetUp runs a
        // frame before the test body uses it.
        platform.createApplicationObject = [this](std::uint32_t) {
            stage = std::make_unique<lm::Object>("stage");
            stage->addModifier(&camera);
            view = stage->addChild(new OVL::MainView(store.get()));
            view->setup();
            return stage.get();
        };
        // The hooks capture this fixture, so they must not outlive it; the base TearDown puts the
        // former platform back.
        lm::setPlatform(platform);
        frame();
        OVL::touchIsTap = true;
    }
    void TearDown() override
    {
        // The stage goes first, while the window, GL controller and store it draws with still
        // exist. The scene makers capture the fixture too and are reset before it is gone.
        stage.reset();
        window.reset();
        OVL::MainView::resetSceneMakers();
        OVL::MainView::setGLController(nullptr);
        ChannelTest::TearDown();
        lm::setDocumentsDirectory("");
    }
    void frame()
    {
        // Called for its side effect: it makes the GL context current before the window draws.
        channelGLController();
        window->update();
        window->draw();
    }
    // Frames in real time until the condition holds (at most a minute), then a little more.
    bool framesUntil(const std::function<bool()>& done, double settleSeconds = 0.7)
    {
        // The limit uses the steady clock, so a picture that never arrives fails the test instead
        // of hanging it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            frame();
            // The pause leaves the service process time to answer between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Frames go on after the condition holds so that fades and tweens can finish. The
        // condition is then asked again, so one that held for a moment and lapsed counts as a
        // failure.
        const auto settled = std::chrono::steady_clock::now() + std::chrono::duration<double>(settleSeconds);
        while (std::chrono::steady_clock::now() < settled) frame();
        return done();
    }
    glview::PixelImage shot(const std::string& name)
    {
        frame();
        glview::PixelImage image = channelGLController().getContext().readPixels();
        // Alpha is the fourth byte of each pixel. Setting it to 255 makes the saved picture opaque
        // whatever blending left in the frame buffer.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.row(y)[x * 4 + 3] = 255;
        if (const char* folder = std::getenv("OVL_PICTURE_DIR")) image.writePng(std::string(folder) + "/" + name + ".png");
        return image;
    }
    // Pulls the topic out of the list and lets it go over the middle of the screen, as a finger does.
    void choose(OVL::LiveLayer::Scene& scene, OVL::LiveLayer::Tag* tag)
    {
        const lm::Point start(900, 200, 0);
        // Each message gets a frame of its own, so the scene handles one finger position before
        // the next arrives.
        const auto say = [&](const std::string& message, const lm::Point& at) {
            lm::MessageCenter::broadcastMessage(message, tag, lm::Dictionary().set("touchPos", at));
            frame();
        };
        say(OVL::LiveLayer::tagPressedMessage, start);
        say(OVL::LiveLayer::tagDraggedMessage, start + lm::Point(-60, 0, 0));
        say(OVL::LiveLayer::tagDraggedMessage, start + lm::Point(-120, 0, 0));
        // Two steps of 60 points to the left have to pull the tag out of the list, making it a
        // child of the scene, before it can be dragged to the middle. A failed assertion leaves
        // this helper only, so the caller checks the outcome again.
        ASSERT_TRUE(framesUntil([&] { return tag->getParent() == &scene; }, 0.1));
        say(OVL::LiveLayer::tagDraggedMessage, lm::Point(500, 420, 0));
        say(OVL::LiveLayer::tagReleasedMessage, lm::Point(500, 420, 0));
        ASSERT_TRUE(framesUntil([&] { return tag->getParent() == scene.hud->tagsHolder(); }));
    }
    static int picturesShown(const std::vector<OVL::LiveLayer::Item*>& items)
    {
        int count = 0;
        for (const OVL::LiveLayer::Item* item : items) count += item->image->hasImage() ? 1 : 0;
        return count;
    }

    TempFolder documents;
    channel_service::ChannelServiceProcess service;
    std::unique_ptr<OVL::Data::Store> store;
    std::vector<std::string> transitions;
    RecordingPlayerScene* player = nullptr;
    // The stage holds a pointer to the camera as a modifier, so the camera is declared before it
    // and destroyed after it.
    lm::Camera2D camera{kStage};
    std::unique_ptr<lm::Window> window;
    std::unique_ptr<lm::Object> stage;
    OVL::MainView* view = nullptr;
};

// The topics shared by the most shows with clips, most first.
std::vector<std::string> sharedTopics(OVL::Data::Store& store)
{
    std::map<std::string, int> counts;
    for (Show* show : store.allShows()) {
        // A show without clips would add nothing to play, so its topics don't count.
        if (show->clips.empty()) continue;
        for (const std::string& tag : show->tags) ++counts[tag];
    }
    std::vector<std::pair<int, std::string>> ranked;
    // Counts are stored negated so that a plain ascending sort puts the largest first and orders
    // ties by name: counts of 3 and 5 become -5, -3.
    for (const auto& [name, count] : counts) ranked.push_back({-count, name});
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> names;
    for (const auto& [count, name] : ranked) {
        if (-count >= 2) names.push_back(name);
    }
    return names;
}

TEST_F(ChannelDemoTest, TwoTopicsMakeALineupThatPlaysAndComesBackWhole)
{
    const std::vector<std::string> topics = sharedTopics(*store);
    // Also guards the indexing of topics[0] to topics[2] below.
    ASSERT_GE(topics.size(), 6u) << "the demo catalogue has six topics shared by several shows";
    lm::MessageCenter::broadcastMessage(OVL::showSceneMessage, nullptr,
                                        lm::Dictionary().set("scene", OVL::kCreateYourChannelScene));
    auto* scene = dynamic_cast<OVL::LiveLayer::Scene*>(view->scenes[OVL::kCreateYourChannelScene]);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(framesUntil([&] { return view->currentScene() == scene && OVL::LiveLayer::tagListOpen; }, 1.0));
    shot("channel-start");

    // Looks a topic up in the list as it stands now, and gives null if the list doesn't hold it. A
    // chosen tag moves to the HUD, so each topic is looked up just before it is dragged.
    const auto tagNamed = [&](const std::string& name) -> OVL::LiveLayer::Tag* {
        for (OVL::LiveLayer::Tag* tag : scene->tagScroller->tags()) {
            if (tag->name() == name) return tag;
        }
        return nullptr;
    };
    // The explore view has settled once an item is selected, its picture has arrived and the view
    // has stopped sliding. The longer settling time lets the picture fade in before the shot.
    const auto settledWithPictures = [&] {
        return framesUntil(
            [&] {
                OVL::LiveLayer::Item* selected = scene->exploreView->selectedItem();
                return selected != nullptr && selected->image->hasImage() && !scene->exploreView->positionTween.isRunning();
            },
            1.5);
    };
    for (int i = 0; i < 2; ++i) {
        OVL::LiveLayer::Tag* tag = tagNamed(topics[i]);
        ASSERT_NE(tag, nullptr) << topics[i];
        choose(*scene, tag);
        ASSERT_TRUE(settledWithPictures());
        shot(i == 0 ? "channel-one-topic" : "channel-two-topics");
    }
    const std::vector<OVL::LiveLayer::Item*> matched = scene->exploreView->items();
    ASSERT_GE(matched.size(), 2u);
    // The lineup may order the shows differently, so membership is compared as a set.
    const std::set<OVL::LiveLayer::Item*> matchedSet(matched.begin(), matched.end());

    // VIEW YOUR LINEUP.
    lm::MessageCenter::broadcastMessage(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, scene->hud->lineupButton());
    ASSERT_TRUE(framesUntil([&] {
        const auto& rows = scene->lineupView->rows();
        return !rows.empty() && rows.front()->isPlaced() && rows.front()->bubble()->image->hasImage();
    }, 1.5));
    const std::vector<OVL::LiveLayer::Item*> lineup = scene->lineupView->items();
    EXPECT_EQ(std::set<OVL::LiveLayer::Item*>(lineup.begin(), lineup.end()), matchedSet);
    shot("channel-lineup");

    // A tap on the selected row's bubble plays the whole lineup from it.
    lm::MessageCenter::broadcastMessage(OVL::LiveLayer::itemReleasedMessage, scene->lineupView->rows().front()->bubble());
    ASSERT_TRUE(framesUntil([&] { return player != nullptr && !player->playRequests.empty(); }, 0.2));
    const auto& request = player->playRequests.front();
    ASSERT_EQ(request.groups.size(), lineup.size()) << "one group per row";
    // Groups must follow the rows in order, because startGroup is an index into them; the first
    // row was tapped, hence 0.
    for (std::size_t i = 0; i < lineup.size(); ++i) EXPECT_EQ(request.groups[i].show, lineup[i]->show());
    EXPECT_EQ(request.startGroup, 0);
    EXPECT_TRUE(scene->inLineupMode()) << "the lineup stays while its video plays";

    // The player closes; back on the scene, RETURN TO TOPICS and VIEW YOUR LINEUP again.
    lm::MessageCenter::broadcastMessage(OVL::hideVideoMessage, nullptr);
    // Being the current scene is not enough: the scene must also have faded in fully before its
    // buttons are used.
    ASSERT_TRUE(framesUntil([&] { return view->currentScene() == scene && scene->alpha >= 1.0f; }));
    lm::MessageCenter::broadcastMessage(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, scene->hud->exploreButton());
    ASSERT_TRUE(framesUntil([&] { return !scene->inLineupMode() && scene->exploreView->selectedItem() != nullptr; }));
    const std::vector<OVL::LiveLayer::Item*> back = scene->exploreView->items();
    EXPECT_EQ(std::set<OVL::LiveLayer::Item*>(back.begin(), back.end()), matchedSet);
    lm::MessageCenter::broadcastMessage(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, scene->hud->lineupButton());
    ASSERT_TRUE(framesUntil([&] { return scene->inLineupMode(); }));
    // The second visit must find the same item objects, so none was lost or made anew on the way
    // through the player and the explore view.
    const std::vector<OVL::LiveLayer::Item*> again = scene->lineupView->items();
    EXPECT_EQ(std::set<OVL::LiveLayer::Item*>(again.begin(), again.end()), matchedSet) << "every show still there";

    // A third topic, from Explore.
    lm::MessageCenter::broadcastMessage(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, scene->hud->exploreButton());
    // The third topic can be pulled out once the list is open again, so the wait covers both the
    // mode and the list.
    ASSERT_TRUE(framesUntil([&] { return !scene->inLineupMode() && OVL::LiveLayer::tagListOpen; }));
    OVL::LiveLayer::Tag* third = tagNamed(topics[2]);
    ASSERT_NE(third, nullptr);
    choose(*scene, third);
    ASSERT_TRUE(settledWithPictures());
    shot("channel-three-topics");
    EXPECT_EQ(scene->hud->numTags(), 3);
    EXPECT_FALSE(OVL::LiveLayer::tagListOpen) << "three topics close the list";
}

}  // namespace
