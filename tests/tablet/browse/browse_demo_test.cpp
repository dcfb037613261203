#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <thread>

#include "lmcode/source/button.h"
#include "lmcode/source/camera.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/window.h"
#include "platform/foundation/clock.h"
#include "platform/glview/pixel_image.h"
#include "platform/ui/text_field.h"
#include "services/data/user_data_provider.h"
#include "tablet/browse/featured_item.h"
#include "tablet/browse/featured_playlist.h"
#include "tablet/browse/featured_scene.h"
#include "tablet/browse/find_a_show_menu.h"
#include "tablet/browse/find_a_show_scene.h"
#include "tablet/browse/search_field_controller.h"
#include "tablet/browse/search_view.h"
#include "tablet/browse/show_scroller.h"
#include "tablet/browse/show_scroller_item.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/image_names.h"
#include "tablet/data/store.h"
#include "tests/tablet/core/main_view_fixture.h"
#include "tests/tablet/data/temp_folder.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

const lm::Color kStage{0.0f, 0.0f, 0.0f, 1.0f};

std::string shippedDataFolder()
{
    const char* bin = std::getenv("OVL_BIN_DIR");
    return bin ? std::string(bin) + "/../tablet-resources/data" : std::string();
}

// The tablet's main view over the demo catalogue (the build's shipped data
// folder) with the browsing scenes, its pictures from the demo channel
// service on loopback, drawn through a framework window on the real clock
// (the main queue is not run once the catalogue is loaded).
// With OVL_PICTURE_DIR set, each scene looked at is written there as PNG.
class BrowseDemoTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        OVL::MainView::setGLController(&testGLController());
        std::filesystem::copy(shippedDataFolder(), documents.path() + "data", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(documents.path() + "images/ShowImages");
        std::filesystem::create_directories(documents.path() + "user");
        lm::setDocumentsDirectory(documents.path());
        OVL::Data::setCatalogueImageBase(service.baseURL() + "/site/image-bin/images/");
        store = std::make_unique<OVL::Data::Store>(documents.path());
        ovl::OVLUserDataProvider::Environment environment;
        environment.userDataDirectory = documents.path() + "user";
        store->setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(environment));
        ASSERT_TRUE(store->loadCatalogue());
        runMainQueue();
        // Pictures load on workers while tweens run: the frames follow the real clock.
        foundation::setSharedClock(nullptr);
        lm::getElapsedTime();

        OVL::MainView::registerSceneMaker(OVL::kFeaturedScene, [this] { return new OVL::Featured::Scene(*store); });
        OVL::MainView::registerSceneMaker(OVL::kFindAShowScene, [this] { return new OVL::FindAShow::Scene(*store); });
        OVL::MainView::registerPlayerMaker([this] { return player = new RecordingPlayerScene(OVL::kPlayerScene, &transitions); });
        OVL::MainView::registerShowPageMaker(
            [this] { return new RecordingShowPageScene(OVL::kShowPageScene, &transitions); });
        window = std::make_unique<lm::Window>("tablet", 0, 0, 0, 1024.0f, 768.0f, 1.0f);
        lm::Platform platform = lm::getPlatform();
        platform.applicationWindow = [this] { return window.get(); };
        platform.createApplicationObject = [this](std::uint32_t) {
            stage = std::make_unique<lm::Object>("stage");
            stage->addModifier(&camera);
            view = stage->addChild(new OVL::MainView(store.get()));
            view->setup();
            return stage.get();
        };
        lm::setPlatform(platform);
        frame();
        OVL::touchIsTap = true;
    }
    void TearDown() override
    {
        OVL::touchIsTap = false;
        stage.reset();
        window.reset();
        OVL::MainView::resetSceneMakers();
        OVL::MainView::setGLController(nullptr);
        OVL::Data::setCatalogueImageBase("");
        TabletSceneTest::TearDown();
        lm::setDocumentsDirectory("");
    }
    void frame()
    {
        testGLController();
        window->update();
        window->draw();
    }
    // Frames in real time until the condition holds (at most a minute), then half a second more.
    bool framesUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
        while (std::chrono::steady_clock::now() < settled) frame();
        return done();
    }
    void shot(const std::string& name)
    {
        frame();
        if (const char* folder = std::getenv("OVL_PICTURE_DIR")) {
            glview::PixelImage image = testGLController().getContext().readPixels();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) image.row(y)[x * 4 + 3] = 255;
            image.writePng(std::string(folder) + "/" + name + ".png");
        }
    }
    void send(const std::string& message, lm::Object* sender, const lm::Dictionary& dictionary = lm::Dictionary())
    {
        lm::MessageCenter::broadcastMessage(message, sender, dictionary);
    }
    static int picturesShown(const std::vector<OVL::ImageShape*>& shapes)
    {
        int count = 0;
        for (const OVL::ImageShape* shape : shapes) count += shape->hasImage() ? 1 : 0;
        return count;
    }

    TempFolder documents;
    channel_service::ChannelServiceProcess service;
    std::unique_ptr<OVL::Data::Store> store;
    std::vector<std::string> transitions;
    RecordingPlayerScene* player = nullptr;
    lm::Camera2D camera{kStage};
    std::unique_ptr<lm::Window> window;
    std::unique_ptr<lm::Object> stage;
    OVL::MainView* view = nullptr;
};

TEST_F(BrowseDemoTest, WatchOurVideosPlaysATileAndFindAShowSearches)
{
    // Home → WATCH OUR VIDEOS, as the home's button asks.
    send(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", OVL::kFeaturedScene));
    auto* watch = dynamic_cast<OVL::Featured::Scene*>(view->scenes[OVL::kFeaturedScene]);
    ASSERT_NE(watch, nullptr);
    ASSERT_GT(watch->rows.size(), 2u);
    OVL::Featured::Playlist* firstPlaylist = watch->rows[2];
    ASSERT_TRUE(framesUntil([&] {
        std::vector<OVL::ImageShape*> thumbnails;
        for (OVL::Featured::Item* item : firstPlaylist->items)
            if (item->visible && item->hasVideo()) thumbnails.push_back(item->thumbnail);
        return view->currentScene() == watch && watch->alpha >= 1.0f && !thumbnails.empty() &&
               picturesShown(thumbnails) == int(thumbnails.size());
    }));
    shot("watch-our-videos");

    // A tile of the first playlist plays its row from that tile.
    OVL::Featured::Item* second = firstPlaylist->items.at(1);
    ASSERT_TRUE(second->hasVideo());
    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, second->playArea);
    ASSERT_TRUE(framesUntil([&] { return player != nullptr && !player->playRequests.empty(); }));
    const PlayRequest& request = player->playRequests.front();
    EXPECT_EQ(request.startGroup, 1);
    EXPECT_EQ(request.playlistName, firstPlaylist->title->getText());
    ASSERT_GT(request.groups.size(), 1u);
    EXPECT_EQ(request.groups[1].videos.at(0), second->video);
    send(OVL::hideVideoMessage, nullptr);

    // FIND A SHOW: the featured picks, then a category, then a keyword.
    send(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", OVL::kFindAShowScene));
    auto* find = dynamic_cast<OVL::FindAShow::Scene*>(view->scenes[OVL::kFindAShowScene]);
    ASSERT_NE(find, nullptr);
    const auto scrollerSettled = [&] {
        std::vector<OVL::ImageShape*> pictures;
        for (OVL::ShowScroller::Item* item : find->scroller->items)
            if (item->visible) pictures.push_back(item->image);
        return view->currentScene() == find && find->alpha >= 1.0f && !pictures.empty() &&
               !find->scroller->positionTween.isRunning() && picturesShown(pictures) == int(pictures.size());
    };
    ASSERT_TRUE(framesUntil(scrollerSettled));
    EXPECT_EQ(find->currentEntryKey, "featured");
    shot("find-a-show-featured");

    ASSERT_GT(find->findMenu->entries.size(), 2u);
    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, find->findMenu->entries[1]);
    ASSERT_TRUE(framesUntil([&] { return find->currentEntryKey == find->entryKeys[1] && scrollerSettled(); }));
    shot("find-a-show-category");

    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, find->searchButton);
    ASSERT_TRUE(framesUntil([&] { return find->searchState == 1 && find->searchView->fieldController != nullptr; }));
    const std::string title = find->scroller->items.at(0)->show != nullptr ? find->scroller->items[0]->show->title
                                                                           : find->scroller->items[0]->series->title;
    // The longest word of the focused title.
    std::string keyword;
    std::istringstream words(title);
    for (std::string word; words >> word;)
        if (word.size() > keyword.size()) keyword = word;
    find->searchView->fieldController->tf->setText(keyword);
    find->searchView->fieldController->textFieldShouldReturn();
    const auto rowsShown = [&] {
        std::vector<OVL::ImageShape*> pictures;
        for (OVL::FindAShow::Search::Item* row : find->searchView->rows)
            if (row->visible) pictures.push_back(row->image);
        return !pictures.empty() && picturesShown(pictures) == int(pictures.size());
    };
    ASSERT_TRUE(framesUntil(rowsShown)) << keyword;
    EXPECT_TRUE(find->searchView->matchCountText->visible);
    shot("find-a-show-search");
}

}  // namespace
