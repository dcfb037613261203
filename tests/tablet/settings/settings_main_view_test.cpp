/*
 * Runs the settings scene inside the real main view and checks what changing scenes does to its
 * pages. A scene is asked for by broadcasting a message with its id, and time is then moved on
 * until the change is over. The settings view controller is a single shared object that keeps the
 * pages between visits. Leaving must therefore detach them from the scene, and coming back must
 * start from the menu alone.
 */
#include <gtest/gtest.h>

#include "tablet/core/main_view.h"
#include "tablet/data/globals.h"
#include "tests/tablet/settings/settings_fixture.h"

namespace {

using namespace OVL::Settings;

// The main view with the settings scene registered for scene 7, over the
// test's catalogue; the other scenes are the named empty ones.
class SettingsInMainViewTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        ovl::OVLLinkShortenerSettings::shared().serviceURL = "http://127.0.0.1:9/shortener/v3/shorten";
        store = &catalogue.load();
        OVL::MainView::setGLController(&testGLController());
        // Registered before the view is made and set up, since its scenes are looked up right
        // after SetUp.
        OVL::MainView::registerSceneMaker(OVL::kSettingsScene, [this] { return new Scene(*store); });
        view = root->addChild(new OVL::MainView());
        view->setup();
        runUpdate();
    }
    void TearDown() override
    {
        // The view goes first, while the makers and the GL controller it was set up with are still
        // in place. The maker holds this fixture, so it has to be reset as well.
        root->removeChild(view, true);
        OVL::MainView::resetSceneMakers();
        OVL::MainView::setGLController(nullptr);
        TabletSceneTest::TearDown();
    }
    void askForScene(int id)
    {
        lm::Dictionary request;
        request.set("scene", id);
        lm::MessageCenter::broadcastMessage(OVL::showSceneMessage, nullptr, request);
        // Gives the change of scene 1.5 seconds in three steps.
        for (int i = 0; i < 3; ++i) after(0.5);
    }
    ViewController& controller() { return ViewController::instance(); }

    CatalogueFixture catalogue;
    OVL::Data::Store* store = nullptr;
    OVL::MainView* view = nullptr;
};

TEST_F(SettingsInMainViewTest, HomeToSettingsShowsTheMenuAndLeavingDetachesEveryPage)
{
    ASSERT_NE(dynamic_cast<Scene*>(view->scenes[OVL::kSettingsScene]), nullptr);
    askForScene(OVL::kSettingsScene);
    ASSERT_EQ(controller().stack().size(), 1u);
    EXPECT_TRUE(controller().page(kMainPage)->visible);
    EXPECT_EQ(controller().page(kMainPage)->getParent(), view->scenes[OVL::kSettingsScene]);
    // Makes the stack three pages deep, so leaving has more than the visible page to detach.
    controller().showPage(kAboutPage);
    controller().showPage(kAboutChannelPage);
    askForScene(OVL::kHomeScene);
    // The pages outlive the visit: the controller still returns them, only without a parent.
    for (int id = 0; id < kPageCount; ++id) EXPECT_EQ(controller().page(id)->getParent(), nullptr) << "page " << id;
    askForScene(OVL::kSettingsScene);
    EXPECT_EQ(controller().stack().size(), 1u) << "a new visit starts at the menu";
    EXPECT_TRUE(controller().page(kMainPage)->visible);
    EXPECT_FALSE(controller().page(kAboutChannelPage)->visible);
}

}  // namespace
