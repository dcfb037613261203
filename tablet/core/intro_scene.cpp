/*
 * Builds the loading screen in the constructor and afterwards changes it on messages. Mode
 * messages go to setMode, which shows or hides the holder and the two full-screen pictures or
 * swaps the step text; progress messages store a target that update approaches call by call.
 * Shapes drawn from textures that the scene or a circle owns must be deleted before those
 * textures, so both destructors remove the children themselves.
 */
#include "tablet/core/intro_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/texture.h"
#include "platform/ui/application.h"
#include "tablet/data/globals.h"
#include "tablet/core/start_tween.h"

namespace OVL {
namespace Intro {

namespace {

const std::string kPictures = "images/2_Loading/";

}  // namespace

Scene::Circle::Circle(int step)
    : ringTexture_(std::make_unique<lm::Texture>(kPictures + "circle_empty.png", 0)),
      fillTexture_(std::make_unique<lm::Texture>(kPictures + "circle_" + std::to_string(step) + ".png", 0))
{
    ring = addChild(new lm::RectShape(ringTexture_.get(), lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT));
    fill = addChild(new lm::RectShape(fillTexture_.get(), lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT));
    fill->alpha = 0;
}

Scene::Circle::~Circle()
{
    // The shapes go before their textures.
    removeAllChildren(true);
}

// The shape gets a bare pointer, so the texture is kept in ownTextures_ until the scene goes.
// Growing the vector moves the unique_ptrs, not the textures, so earlier shapes keep valid
// pointers.
lm::RectShape* Scene::ownPicture(const std::string& path)
{
    ownTextures_.push_back(std::make_unique<lm::Texture>(kPictures + path, 0));
    return new lm::RectShape(ownTextures_.back().get(), lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT);
}

Scene::Scene() : lm::Object("Intro")
{
    themes = {{"blue", OVL::white, OVL::yellow},
              {"red", OVL::white, OVL::white},
              {"yellow", lm::Color::black, OVL::white},
              {"green", lm::Color::white, OVL::yellow},
              {"plum", lm::Color::white, OVL::yellow}};
    std::rand();
    // Maps the random number to an index from 0 to 4 by dividing by 2^31: 1073741824 gives 0.5 * 5
    // = 2.5, cut to 2, the yellow theme. min holds the index at 4 should the C library return
    // larger numbers.
    themeIndex_ = std::min(4, int(double(std::rand()) / 2147483648.0 * 5));
    const Theme& look = themes[themeIndex_];

    // Stays out of the tree until it is filled, and is added after splash so that it fades in over
    // it.
    holder = new lm::Object("holder");
    splash = addChild(new lm::RectShape(kPictures + "splashscreen.png", 0, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT));

    themeBackground = holder->addChild(new lm::RectShape(kPictures + "OVL_background_" + look.name + ".jpg", 0,
                                                         lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT));
    logo = holder->addChild(ownPicture("logo_main.png"));
    logo->position = lm::Point(float(margin + columnWidth), 290, 0);
    logo->fillColor = look.logoColor;
    logoTag = holder->addChild(ownPicture("logo_tag.png"));
    logoTag->position = lm::Point(float(margin + 8 * columnWidth - 2), 290, 0);
    sun = holder->addChild(ownPicture("sun_1.png"));
    sun->setAlignment(lm::LM_ALIGN_CENTER_CENTER);
    sun->fillColor = look.sunColor;
    // The sun is aligned by its centre so that it turns about its middle; adding half its height
    // puts its top edge at about 292.
    sun->position = lm::Point(float(margin + 7 * columnWidth + 7), std::floor(292 + sun->getHeight() / 2), 0);
    credit = holder->addChild(
        new lm::RectShape(kPictures + "lumora-credit.png", 0, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT));
    credit->position = lm::Point(float(screenWidth - margin) - credit->getWidth(),
                                 float(screenHeight - margin) - credit->getHeight(), 0);
    progressBar = holder->addChild(new lm::RectShape(float(screenWidth), float(progressBarHeight), 0));
    progressBar->fillColor = OVL::lightGrey;
    progressBar->position = lm::Point(0, float(screenHeight - progressBarHeight), 0);
    // The bar is as wide as the screen and scaled by the progress: 0 hides it, 0.5 fills half.
    progressBar->scale = lm::Point(0, 1, 1);

    stepTextHolder = holder->addChild(new lm::Object("stepTextHolder"));
    for (int i = 0; i < 3; ++i) {
        // Owned by ownedStepTexts_ rather than the tree, since setMode detaches and reattaches the
        // texts; stepTexts holds plain pointers to the same shapes.
        ownedStepTexts_.push_back(std::unique_ptr<lm::RectShape>(ownPicture("text_" + std::to_string(i + 1) + ".png")));
        stepTexts.push_back(ownedStepTexts_.back().get());
    }

    circleHolder = new lm::Object("circleHolder");
    circleHolder->position = lm::Point(float(margin + 6 * columnWidth), float(circlesY), 0);
    for (int i = 0; i < 3; ++i) {
        Circle* circle = circleHolder->addChild(new Circle(i + 1));
        // Each circle starts a ring width and a gap after the one before: rings 60 wide stand at x
        // 0, 80 and 160.
        circle->position = lm::Point(float(i) * (circle->ring->getWidth() + float(circleGap)), 0, 0);
        circles.push_back(circle);
    }
    holder->addChild(circleHolder);
    addChild(holder);

    holder->alpha = 0;
    startTween(holder->alphaTween, 0.0f, 1.0f, 2.0f, 0.25f);
    startTween(splash->alphaTween, splash->alpha, 0.0f, 2.0f, 0.25f);

    lm::MessageCenter::addSubscriber(introModeChangeMessage, this);
    lm::MessageCenter::addSubscriber(introPctChangeMessage, this);
}

Scene::~Scene()
{
    // The step texts are the scene's own, shown or not: the one shown is
    // detached so that its holder does not delete it too. The other shapes go
    // before the textures they draw.
    for (lm::RectShape* text : stepTexts) {
        if (text->getParent()) text->getParent()->removeChild(text, false);
    }
    removeAllChildren(true);
}

void Scene::update()
{
    if (shownProgress != targetProgress) {
        // Covers a seventh of the remaining distance per call, fast at first and then slowing:
        // from 0 towards 0.7 it reaches 0.1, then about 0.186.
        shownProgress += (targetProgress - shownProgress) / 7.0f;
        progressBar->scale = lm::Point(shownProgress, 1, 1);
    }
    sun->rotation += 0.15f;
}

void Scene::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object*)
{
    if (message == introModeChangeMessage) {
        if (dictionary.has("mode")) setMode(dictionary.getInt("mode"));
    } else if (message == introPctChangeMessage) {
        if (!dictionary.has("pct")) return;
        targetProgress = dictionary.getFloat("pct");
        progressBar->scale = lm::Point(0, 1, 1);
    } else if (message == forceUpdateAlertMessage) {
        if (dictionary.has("index") && dictionary.getInt("index") == 1) ui::Application::shared().openURL(storePageURL);
    }
}

void Scene::setMode(int m)
{
    // Repeating a mode does nothing, so a second 5 in a row neither adds another picture nor opens
    // another alert.
    if (m == mode) return;
    if (m == 5) {
        if (noInternetSplash) noInternetSplash->visible = false;
        holder->visible = false;
        updateSplash = addChild(new lm::RectShape(kPictures + "splashscreen_update.jpg", 0, lm::LM_TEX_FIT_NONE,
                                                  lm::LM_ALIGN_TOP_LEFT));
        alertWindow = std::make_unique<lmUIAlertWindow>();
        alertWindow->show("Update", "Orvandelyte Channel has a new app! Please download the update to access our latest content",
                          this, forceUpdateAlertMessage);
    } else if (m == 4) {
        if (updateSplash) updateSplash->visible = false;
        holder->visible = false;
        if (!noInternetSplash) {
            noInternetSplash = addChild(new lm::RectShape(kPictures + "splashscreen_nointernet.jpg", 0,
                                                          lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT));
        }
        noInternetSplash->visible = true;
    } else if (m >= 0 && m < int(stepTexts.size())) {
        if (noInternetSplash) noInternetSplash->visible = false;
        if (updateSplash) updateSplash->visible = false;
        holder->visible = true;
        while (stepTextHolder->getNumChildren() > 0) stepTextHolder->removeChild(stepTextHolder->getChild(0), false);
        lm::RectShape* text = stepTexts[m];
        // The text ends margin to the left of the circles, with its middle level with theirs: for
        // circles 60 high and a text 20 high, y is 504 + 30 - 10 = 524.
        text->position = lm::Point(circleHolder->position.x - text->getWidth() - float(margin),
                                   float(circlesY) + circleHolder->getHeight() / 2 - text->getHeight() / 2, 0);
        stepTextHolder->addChild(text);
        // No circle is dimmed again, so steps already reached stay lit, while a skipped step stays
        // dark.
        circles[m]->fill->alpha = 1;
    } else {
        // An unknown mode leaves both the screen and the stored mode as they were.
        return;
    }
    mode = m;
}

}  // namespace Intro
}  // namespace OVL
