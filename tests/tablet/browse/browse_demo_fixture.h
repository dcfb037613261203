#pragma once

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
#include "tools/channel-service/tablet_feeds.h"
#include "tablet/data/globals.h"

inline const lm::Color kStage{0.0f, 0.0f, 0.0f, 1.0f};

inline std::string shippedDataFolder()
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
        // The service's airings and galleries, as its feed dictionary names them.
        auto feedMap = std::make_unique<lm::Dictionary>();
        feedMap->set(OVL::nextAiringsFeed, service.baseURL() + channel_service::kTabletAiringsPath);
        feedMap->set(OVL::assetListFeed, service.baseURL() + channel_service::kTabletAssetListPath);
        store->setFeedMap(std::move(feedMap));
        ASSERT_TRUE(store->loadCatalogue());
        runMainQueue();
        // Pictures load on workers while tweens run: the frames follow the real clock.
        foundation::setSharedClock(nullptr);
        lm::getElapsedTime();

        registerScenes();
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
    // The scenes the main view makes: the browsing scenes over the store, a
    // recording player and show page.
    virtual void registerScenes()
    {
        OVL::MainView::registerSceneMaker(OVL::kFeaturedScene, [this] { return new OVL::Featured::Scene(*store); });
        OVL::MainView::registerSceneMaker(OVL::kFindAShowScene, [this] { return new OVL::FindAShow::Scene(*store); });
        OVL::MainView::registerPlayerMaker([this] { return player = new RecordingPlayerScene(OVL::kPlayerScene, &transitions); });
        OVL::MainView::registerShowPageMaker(
            [this] { return new RecordingShowPageScene(OVL::kShowPageScene, &transitions); });
    }
    void frame()
    {
        testGLController();
        window->update();
        window->draw();
    }
    // Draws frames until `done` holds and still holds after 0.7 s more of
    // frames, within the limit: an answer that comes late (a page's airings
    // and gallery add their tabs and lay the page out again) may undo it for a
    // moment on a slow machine.
    bool framesUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < limit) {
            while (!done() && std::chrono::steady_clock::now() < limit) {
                frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
            while (std::chrono::steady_clock::now() < settled) frame();
            if (done()) return true;
        }
        return false;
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

