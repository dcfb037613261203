/*
 * Builds the home screen and turns its button taps into scene changes. Touches and scene
 * transitions steer the background: entering starts the downloads, the end of the transition
 * starts the rotation, a touch holds it back, and leaving frees the pictures. Tilt messages only
 * store an offset, which update applies to the button bar and the background. Button releases go
 * through choose, which finds the target scene by comparing the sender with the scene's own
 * buttons.
 */
#include "tablet/home/home_scene.h"

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "tablet/core/analytics.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"
#include "tablet/home/home_background.h"
#include "tablet/home/home_schedule_scroller.h"
#include "tablet/core/main_view.h"
#include "tablet/core/touch_flags.h"

namespace OVL::HomeScreen {

namespace {

const char* const kSection = "Home";

lm::RectShape* picture(const std::string& file)
{
    return new lm::RectShape(OVL::bundlePath("images/3_Homepage/" + file), 0, lm::LM_TEX_FIT_NONE,
                             lm::LM_ALIGN_TOP_LEFT);
}

lm::UI::Button* homeButton(const std::string& name)
{
    // Each button gets two separate picture objects, one per state; the destructor relies on this
    // when it deletes the one not attached.
    auto* button = new lm::UI::Button();
    button->setImage(picture("button-" + name + ".png"));
    button->setPressedImage(picture("button-" + name + "_down.png"));
    return button;
}

}  // namespace

Scene::Scene()
{
    setTitle("Home");
    titleText->visible = false;
    topGradient->visible = false;

    background = addChild(new Background());

    buttonBar = new lm::Object();
    watchButton = buttonBar->addChild(homeButton("watch"));
    findButton = buttonBar->addChild(homeButton("find"));
    findButton->position.x = 260;
    createButton = buttonBar->addChild(homeButton("create"));
    createButton->position.x = 533;
    buttonBar->position = lm::Point(float(buttonBarX), float(buttonBarY), 0);
    addChild(buttonBar);

    scheduleBar = new lm::Object();
    scheduleLink = scheduleBar->addChild(makeLink("SEE FULL SCHEDULE"));
    // Shifts the link left by its padding of 10, so that the text, not the padded box, lines up
    // with the bar's edge.
    scheduleLink->position.x = -10;
    channelLink = scheduleBar->addChild(makeLink("FIND THE CHANNEL"));
    // linkGap is the space between the texts, so the two paddings that lie between them are taken
    // off. With a first link 170 wide, the second starts at -10 + 170 + 23 - 20 = 163; the texts
    // end at 150 and begin at 173, which is 23 apart.
    channelLink->position.x =
        scheduleLink->position.x + scheduleLink->getWidth() + float(linkGap) - 2.0f * float(linkPadding);
    scheduleScroller = scheduleBar->addChild(new ScheduleScroller());
    scheduleScroller->position.y = scheduleLink->getHeight() + 7.0f;
    // Set after the links and the scroller are added, because the bar's height is needed to rest
    // it on the bottom margin.
    scheduleBar->position = lm::Point(float(OVL::margin - 1),
                                      float(OVL::screenHeight) - scheduleBar->getHeight() - float(OVL::margin), 0);
    addChild(scheduleBar);

    settingsButton = new lm::UI::Button();
    settingsButton->setImage(picture("settings-gear.png"));
    // A second copy of the gear, since the tint would otherwise darken the normal look as well.
    lm::RectShape* darkGear = picture("settings-gear.png");
    darkGear->fillColor = lm::Color(0.5f, 0.5f, 0.5f, 1.0f);
    settingsButton->setPressedImage(darkGear);
    settingsButton->setPadding(float(OVL::margin));
    // The width is read after the image and padding are set; an earlier reading would misplace the
    // button at the right edge.
    settingsButton->position = lm::Point(float(OVL::screenWidth) - settingsButton->getWidth(), 0, 0);
    addChild(settingsButton);

    // Subscribed without a sender, so releases of other buttons arrive too, such as the
    // background's title; choose ignores those.
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this);
    lm::MessageCenter::addSubscriber(OVL::accelerometerUpdateMessage, this);
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
}

Scene::~Scene()
{
    // A button owns the look it shows; the other one is the scene's.
    for (lm::UI::Button* button : {watchButton, findButton, createButton, settingsButton}) {
        for (lm::Object* look : {button->image, button->pressedImage}) {
            // The parent tells which look is attached to the button; deleting that one here would
            // leave the button with a dangling child. The text links have no pictures and are not
            // in the list.
            if (look != nullptr && look->getParent() != button) delete look;
        }
    }
}

lm::UI::Button* Scene::makeLink(const std::string& title)
{
    auto* link = new lm::UI::Button();
    link->setFont(lm::getFont(OVL::bundlePath(OVL::medium15.file), 0));
    link->setTextSize(float(OVL::medium15.size));
    link->setTextColor(OVL::yellow);
    link->setPressedTextColor(OVL::white);
    link->setAutoSize(true);
    link->setTextAlignment(lm::LM_ALIGN_TOP_LEFT);
    link->setPadding(float(linkPadding));
    link->setFillColor(lm::Color::transparent);
    link->setPressedFillColor(lm::Color::transparent);
    link->setText(title);
    return link;
}

void Scene::update()
{
    // Computed from the fixed base each time, so offsets do not add up. The background moves twice
    // as far: an offset of (1, 1) shifts the bar by (15, 10) and the background by (30, 20).
    buttonBar->position = lm::Point(float(buttonBarX) + tiltOffset.x * tiltFactorX,
                                    float(buttonBarY) + tiltOffset.y * tiltFactorY, 0);
    background->position = lm::Point(tiltOffset.x * tiltFactorX * 2.0f, tiltOffset.y * tiltFactorY * 2.0f, 0);
}

void Scene::eventHandler(lm::Event& event)
{
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        background->stopRotation();
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        // Restarts the wait as well, so the next picture comes no sooner than restartDelay after
        // the touch ends.
        background->startRotation();
    }
}

void Scene::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    OVL::Scene::messageHandler(message, dictionary, sender);
    if (message == OVL::accelerometerUpdateMessage) {
        tiltOffset = dictionary.getPoint("offset");
    } else if (message == OVL::sceneTransitionInFinishedMessage) {
        background->startRotation();
    } else if (message == OVL::sceneTransitionOutFinishedMessage) {
        // Stopped again although transitionOut did so, because a touch that ended during the
        // transition would have restarted the rotation.
        background->stopRotation();
        background->clear();
    } else if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE && OVL::touchIsTap) {
        choose(sender);
    }
}

void Scene::choose(lm::Object* sender)
{
    struct Choice {
        lm::Object* button;
        int scene;
        const char* name;
    };
    const Choice choices[] = {
        {watchButton, kFeaturedScene, "Watch our videos"},
        {findButton, kFindAShowScene, "Find a show"},
        {createButton, kCreateYourChannelScene, "Create your channel"},
        {channelLink, kChannelFinderScene, "Find the channel"},
        {scheduleLink, kScheduleScene, "Schedule"},
        {settingsButton, kSettingsScene, "Settings"},
    };
    for (const Choice& choice : choices) {
        // An unknown or null sender matches no entry and falls through without a message or an
        // analytics call.
        if (sender != nullptr && sender == choice.button) {
            lm::MessageCenter::broadcastMessage(OVL::showSceneMessage, this, lm::Dictionary().set("scene", choice.scene));
            trackMenuSelection(kSection, choice.name);
            return;
        }
    }
}

void Scene::transitionIn(int direction)
{
    OVL::Scene::transitionIn(direction);
    // Loading begins with the transition, while the rotation waits for its end, so pictures can
    // arrive before they are needed.
    background->startDownloads();
    scheduleScroller->refresh();
}

void Scene::transitionOut(int direction)
{
    OVL::Scene::transitionOut(direction);
    background->clear();
    background->stopRotation();
}

void registerHomeScene()
{
    // Scene here is the home screen's class, not the base OVL::Scene; each call of the maker
    // builds a new one.
    MainView::registerSceneMaker(kHomeScene, [] { return new Scene(); });
}

}  // namespace OVL::HomeScreen
