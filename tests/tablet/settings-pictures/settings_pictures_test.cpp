/*
 * Draws the settings pages into pixel images without a screen and probes small rectangles for
 * white or yellow, so small changes in text rendering do not break the tests. The setup installs a
 * platform whose application object is a stage holding the settings scene, and draw() moves the
 * clock, updates the window and reads the pixels back. Navigation goes through the view
 * controller's shared instance, so a page stays open until something goes back from it. Rectangles
 * are given in points and doubled to pixels inside the helpers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "lmcode/source/button.h"
#include "lmcode/source/camera.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/thread_center.h"
#include "lmcode/source/window.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/pixel_image.h"
#include "services/app/link_shortener_settings.h"
#include "tablet/data/globals.h"
#include "tablet/settings/about_pages.h"
#include "tablet/settings/help_page.h"
#include "tablet/settings/settings_scene.h"
#include "tablet/settings/settings_view_controller.h"
#include "tests/lmcode/source/scene_fixture.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tablet/core/tablet_scene_fixture.h"
#include "tests/tablet/data/catalogue_fixture.h"

namespace {

using namespace OVL::Settings;

lumoraCodeViewController& retinaController() { return headlessGLController(2.0f); }

// The plain mean of the three channels, rounded down; alpha plays no part.
int brightness(const glview::Pixel& pixel) { return (pixel.r + pixel.g + pixel.b) / 3; }

// The brightest pixel of a rectangle given in points.
int brightest(const glview::PixelImage& image, int x0, int y0, int x1, int y1)
{
    // A rectangle from 10 to 400 points covers the pixels 20 to 799, the right and lower edges
    // being excluded. It has to lie within the picture, and an empty one gives 0.
    int found = 0;
    for (int y = 2 * y0; y < 2 * y1; ++y)
        for (int x = 2 * x0; x < 2 * x1; ++x) found = std::max(found, brightness(image.at(x, y)));
    return found;
}

// Whether a rectangle (points) holds the settings' yellow.
bool holdsYellow(const glview::PixelImage& image, int x0, int y0, int x1, int y1)
{
    for (int y = 2 * y0; y < 2 * y1; ++y)
        for (int x = 2 * x0; x < 2 * x1; ++x) {
            const glview::Pixel p = image.at(x, y);
            // The limit on blue rules out white and grey, and the band for green rules out both
            // red and a pure yellow with full green.
            if (p.r > 200 && p.g > 140 && p.g < 210 && p.b < 80) return true;
        }
    return false;
}

// The settings scene in a framework window over a GL view of 1024 × 768
// points at scale 2, on the stage colour of the application.
class SettingsPictures : public lmtest::SceneTest {
protected:
    void SetUp() override
    {
        retinaController();
        // The test changes a copy of the platform, and the saved one is put back at the end of
        // TearDown().
        previous_ = lm::getPlatform();
        lm::Platform platform = previous_;
        const char* source = std::getenv("OVL_SOURCE_DIR");
        platform.resourceDirectory = [dir = std::string(source ? source : ".") + "/resources"] { return dir; };
        window = std::make_unique<lm::Window>("tablet", 0, 0, 0, 1024.0f, 768.0f, 2.0f);
        platform.applicationWindow = [this] { return window.get(); };
        // The store is still null when this function is installed and is set on the last line of
        // SetUp(), so it has to be called after that. The stage stays with the fixture, and the
        // caller gets a plain pointer.
        platform.createApplicationObject = [this](std::uint32_t) {
            stage = std::make_unique<lm::Object>("stage");
            stage->addModifier(&camera);
            scene = stage->addChild(new Scene(*store));
            scene->transitionIn(2);
            return stage.get();
        };
        lm::setPlatform(platform);
        lmtest::SceneTest::SetUp();
        // The shortener is pointed at the local machine so that the share page does not turn to a
        // public service.
        ovl::OVLLinkShortenerSettings::shared().serviceURL = "http://127.0.0.1:9/shortener/v3/shorten";
        store = &catalogue.load();
    }
    void TearDown() override
    {
        // The worker threads stop first, so that none of their work runs while the stage and the
        // window are taken down.
        lm::ThreadCenter::stop();
        stage.reset();
        window.reset();
        lmtest::SceneTest::TearDown();
        lm::setPlatform(previous_);
    }
    glview::PixelImage draw(const std::string& name)
    {
        retinaController();
        // Three updates a second apart give page transitions time to finish before the picture is
        // taken.
        for (int i = 0; i < 3; ++i) {
            clock->advance(1.0);
            window->update();
        }
        window->draw();
        glview::PixelImage image = retinaController().getContext().readPixels();
        if (const char* folder = std::getenv("OVL_PICTURE_DIR")) {
            // Alpha is set to full in a copy for the written file, so the picture returned to the
            // test keeps the pixels as they were read.
            glview::PixelImage opaque = image;
            for (int y = 0; y < opaque.height(); ++y)
                for (int x = 0; x < opaque.width(); ++x) opaque.row(y)[x * 4 + 3] = 255;
            opaque.writePng(std::string(folder) + "/settings-" + name + ".png");
        }
        return image;
    }
    void open(int id)
    {
        ViewController::instance().showPage(id);
    }

    lm::Camera2D camera{OVL::darkGrey};
    std::unique_ptr<lm::Window> window;
    std::unique_ptr<lm::Object> stage;
    // A plain pointer to a child of the stage, not to be used once the stage has been reset.
    Scene* scene = nullptr;
    CatalogueFixture catalogue;
    OVL::Data::Store* store = nullptr;

private:
    lm::Platform previous_;
};

TEST_F(SettingsPictures, EveryPageDrawsItsTextsAndBackButtonAtTwiceThePoints)
{
    // The first drawing gets the scene going and its picture is not used; the menu is judged by
    // the second.
    draw("start");
    const glview::PixelImage menu = draw("menu");
    ASSERT_EQ(menu.width(), 2048);
    ASSERT_EQ(menu.height(), 1536);
    EXPECT_TRUE(holdsYellow(menu, 95, 66, 400, 140)) << "ABOUT in yellow at the menu's corner";
    EXPECT_LT(brightest(menu, 0, 700, 200, 768), 120) << "no back button on the menu";

    struct Shot {
        const char* name;
        // The pages to open one after another; the last one is the page that is drawn.
        std::vector<int> path;
    };
    const std::vector<Shot> shots{{"about", {kAboutPage}},
                                  {"about-app", {kAboutPage, kAboutAppPage}},
                                  {"about-channel", {kAboutPage, kAboutChannelPage}},
                                  {"about-lumora", {kAboutPage, kAboutLumoraPage}},
                                  {"app-settings", {kAppSettingsPage}},
                                  {"share", {kSharePage}},
                                  {"feedback", {kFeedbackPage}},
                                  {"channel-finder", {kChannelFinderPage}}};
    for (const Shot& shot : shots) {
        for (int id : shot.path) open(id);
        const glview::PixelImage image = draw(shot.name);
        // The settings' yellow averages at most (255 + 209 + 79) / 3 = 181, so a value above 200
        // cannot come from yellow text.
        EXPECT_GT(brightest(image, 10, 0, 400, 150), 200) << shot.name << ": a white heading or title";
        EXPECT_TRUE(holdsYellow(image, 20, 700, 200, 768)) << shot.name << ": the back label in yellow";
        // Going back once for each opened page returns to the menu; otherwise the next path would
        // be stacked on this one.
        for (std::size_t i = 0; i < shot.path.size(); ++i) ViewController::instance().back();
    }
}

TEST_F(SettingsPictures, TheHelpPageBrowsesItsPicturesOnceTheyArrive)
{
    draw("start");
    open(kHelpPage);
    const glview::PixelImage loading = draw("help-loading");
    EXPECT_GT(brightest(loading, 470, 380, 560, 410), 60) << "Loading in the middle";
    auto* help = static_cast<Help*>(ViewController::instance().page(kHelpPage));
    // The window is updated while waiting, so that the page can take in the pictures and create
    // its browser; a time-out fails the test before the browser's look is judged.
    ASSERT_TRUE(bounded::waitUntil([&] { return help->browser != nullptr; }, [&] { window->update(); }));
    const glview::PixelImage image = draw("help");
    EXPECT_TRUE(holdsYellow(image, 300, 90, 720, 150)) << "the first picture's heading";
    EXPECT_GT(brightest(image, 450, 655, 475, 680), 200) << "the first dot is white";
    // This rectangle overlaps the previous one between 472 and 475 points, so the white dot has to
    // end before 472.
    EXPECT_LT(brightest(image, 472, 655, 490, 680), 120) << "the second dot is grey";
}

}  // namespace
