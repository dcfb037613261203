/*
 * Checks the loading scene, which starts as a splash picture, fades into a themed screen and then
 * follows messages. Mode messages choose what is shown: 0 to 2 are steps with circles and a text,
 * 4 is the picture for a missing network and 5 the update notice. Percentage messages drive a
 * progress bar that eases towards its target frame by frame. The fixture records alerts and opened
 * addresses instead of passing them on, and seeds the random generator before building the scene
 * because the theme is drawn from it.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/message_center.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/rect_shape.h"
#include "platform/ui/application.h"
#include "tablet/data/globals.h"
#include "tablet/core/intro_scene.h"
#include "tests/tablet/core/tablet_scene_fixture.h"

namespace {

// The loading scene under the test root, its pictures read relative to the
// package's resources as on a device; the platform's alerts and URL openings
// are recorded.
class IntroSceneTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        workInPackageResources();
        // Works on a copy of the current platform, so every function except the alert stays as it
        // was.
        lm::Platform platform = lm::getPlatform();
        platform.showAlert = [this](const lm::AlertRequest& request) { alerts.push_back(request); };
        lm::setPlatform(platform);
        // The first function claims that any address can be opened, and the second records it and
        // reports success.
        ui::Application::shared().setURLOpener({[](const std::string&) { return true; },
                                                [this](const std::string& url) {
                                                    opened.push_back(url);
                                                    return true;
                                                }});
        // The seed must be set before the scene is constructed, since the theme is picked during
        // construction.
        std::srand(7);
        intro = root->addChild(new OVL::Intro::Scene());
    }
    void TearDown() override
    {
        // The opener captures this fixture, so it is removed before the fixture goes away.
        ui::Application::shared().setURLOpener({});
        TabletSceneTest::TearDown();
    }
    // The frame after the broadcast lets the scene act on the mode before the test looks at it.
    // The progress helper leaves the frame out, because its test counts the frames itself.
    void mode(int m)
    {
        lm::MessageCenter::broadcastMessage(OVL::introModeChangeMessage, nullptr, lm::Dictionary().set("mode", m));
        frame();
    }
    void progress(float pct)
    {
        lm::MessageCenter::broadcastMessage(OVL::introPctChangeMessage, nullptr, lm::Dictionary().set("pct", pct));
    }
    // Takes the parents into account: an object that is visible itself but sits in a hidden or
    // detached holder does not count as shown.
    bool shown(const lm::Object* object) const { return object != nullptr && object->isVisibleInHierarchy(); }
    int litCircles() const
    {
        int lit = 0;
        for (const auto* circle : intro->circles) lit += circle->fill->alpha == 1.0f ? 1 : 0;
        return lit;
    }

    OVL::Intro::Scene* intro = nullptr;
    std::vector<lm::AlertRequest> alerts;
    std::vector<std::string> opened;
};

TEST_F(IntroSceneTest, StartsAsTheSplashAndCrossFadesIntoTheThemedScreen)
{
    EXPECT_EQ(intro->getMode(), -1);
    // A placeholder texture would mean that the picture was not found, so this also checks that
    // the resources are read from the right folder.
    EXPECT_FALSE(intro->splash->texture == nullptr || intro->splash->texture->isPlaceholder());
    EXPECT_FALSE(intro->themeBackground->texture->isPlaceholder()) << intro->theme().name;
    after(0.25);
    // After a quarter of a second only the splash is seen; the cross-fade has ended by 2.25
    // seconds.
    EXPECT_FLOAT_EQ(intro->holder->alpha, 0.0f);
    after(2.0);
    EXPECT_FLOAT_EQ(intro->holder->alpha, 1.0f);
    EXPECT_FLOAT_EQ(intro->splash->alpha, 0.0f);
    EXPECT_EQ(intro->sun->position.x, 616.0f);
    EXPECT_EQ(intro->circleHolder->position.x, 526.0f);
}

TEST_F(IntroSceneTest, StepsLightTheirCirclesAndShowOneTextAtATime)
{
    mode(0);
    // Repeating a step must change nothing: there is still one lit circle and one text, not two.
    mode(0);
    EXPECT_EQ(litCircles(), 1);
    ASSERT_EQ(intro->stepTextHolder->getNumChildren(), 1);
    EXPECT_EQ(intro->stepTextHolder->getChild(0), intro->stepTexts[0]);
    mode(1);
    mode(2);
    // Circles add up from step to step, while the text is replaced, so after step 2 there are
    // three lit circles but a single child in the text holder.
    EXPECT_EQ(litCircles(), 3);
    ASSERT_EQ(intro->stepTextHolder->getNumChildren(), 1);
    EXPECT_EQ(intro->stepTextHolder->getChild(0), intro->stepTexts[2]);
    // Mode 3 is ignored and leaves the scene at step 2.
    mode(3);
    EXPECT_EQ(intro->getMode(), 2) << "no fourth step";
}

TEST_F(IntroSceneTest, TheNoInternetPictureGivesWayToTheFirstStep)
{
    mode(4);
    EXPECT_TRUE(shown(intro->noInternetSplash));
    EXPECT_FALSE(shown(intro->holder));
    mode(0);
    EXPECT_FALSE(shown(intro->noInternetSplash));
    EXPECT_TRUE(shown(intro->holder));
    EXPECT_EQ(litCircles(), 1);
}

TEST_F(IntroSceneTest, TheProgressBarEasesASeventhOfTheWayEachFrame)
{
    progress(1.0f);
    frame();
    EXPECT_NEAR(intro->progressBar->scale.x, 1.0f / 7, 1e-6);
    frame();
    // Each frame covers a seventh of what is left: after 1/7 there is 6/7 to go, so the bar gains
    // 6/49 and stands at 7/49 + 6/49 = 13/49.
    EXPECT_NEAR(intro->progressBar->scale.x, 13.0f / 49, 1e-6);

    // A new fraction resets the bar at once; the update of the same frame eases it again.
    intro->messageHandler(OVL::introPctChangeMessage, lm::Dictionary().set("pct", 0.5f), nullptr);
    EXPECT_FLOAT_EQ(intro->progressBar->scale.x, 0.0f);
    const float before = intro->shownProgress;
    intro->update();
    // The bar goes on from the remembered progress, not from the 0 it was just reset to: from
    // 13/49, about 0.265, towards 0.5 it reaches about 0.299.
    EXPECT_NEAR(intro->progressBar->scale.x, before + (0.5f - before) / 7, 1e-6);
}

TEST_F(IntroSceneTest, AForcedUpdateShowsTheNoticeAndItsAlertOpensTheStorePage)
{
    mode(1);
    mode(5);
    EXPECT_TRUE(shown(intro->updateSplash));
    EXPECT_FALSE(shown(intro->holder));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Update");
    EXPECT_EQ(alerts[0].message,
              "Orvandelyte Channel has a new app! Please download the update to access our latest content");
    // The alert answers with the index of the button: 0 closes it without opening anything, 1
    // opens the store page.
    alerts[0].clicked(0);
    EXPECT_TRUE(opened.empty());
    alerts[0].clicked(1);
    EXPECT_EQ(opened, std::vector<std::string>{OVL::storePageURL});
}

TEST_F(IntroSceneTest, TheThemeDependsOnlyOnTheGeneratorsState)
{
    // The same seed as in SetUp, set again just before the second scene is built, must lead to the
    // same theme.
    std::srand(7);
    OVL::Intro::Scene again;
    EXPECT_EQ(again.theme().name, intro->theme().name);
    EXPECT_EQ(intro->logo->fillColor, intro->theme().logoColor);
    EXPECT_EQ(intro->sun->fillColor, intro->theme().sunColor);
}

TEST_F(IntroSceneTest, AModeMessageWithoutAModeIsIgnored)
{
    lm::MessageCenter::broadcastMessage(OVL::introModeChangeMessage);
    frame();
    // The scene stays in its starting mode, so a message without a number is not taken for step 0.
    EXPECT_EQ(intro->getMode(), -1);
}

}  // namespace
