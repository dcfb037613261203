/*
 * Builds the parts each scene has in common and runs its transitions. A zoomed transition drives
 * three tweens together: alpha, scale, and a position that keeps the zoom centred on the stage.
 * The alpha tween's end message comes back to the scene's own messageHandler, which hides the
 * scene after a transition out.
 */
#include "tablet/core/scene.h"

#include "lmcode/source/easing.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"

namespace OVL {

namespace {

constexpr float kCentreX = screenWidth * 0.5f;
constexpr float kCentreY = screenHeight * 0.5f;

// The position that keeps the stage centre in place at a scale.
lm::Point centredPosition(float scale)
{
    // Scaling moves the centre away from its place, and this offset brings it back. For a centre
    // of 500 and a scale of 1.35 it is 500 - 675 = -175, and the scaled centre lies at 675 - 175 =
    // 500.
    return lm::Point(kCentreX - scale * kCentreX, kCentreY - scale * kCentreY, 0.0f);
}

void runPointTween(lm::Tween<lm::Point>& tween, const lm::Point& from, const lm::Point& to)
{
    // Reset first, since the tween is reused and may still hold an earlier transition.
    tween.reset();
    tween.startValue = from;
    tween.endValue = to;
    tween.setTweenFunction(lm::quadOutFunc).setDuration(transitionDuration).setDelay(transitionDelay);
    tween.start();
}

}  // namespace

float transitionInFactor(int direction)
{
    // With a zoom of 0.35, forward starts at 1.35 and shrinks to full size, while back starts at
    // 0.65 and grows.
    if (direction == 0) return 1.0f + transitionZoom;
    if (direction == 1) return 1.0f - transitionZoom;
    return 1.0f;
}

float transitionOutFactor(int direction)
{
    // Mirrors transitionInFactor, so in a forward switch the old scene shrinks to 0.65 while the
    // new one shrinks from 1.35, and both move the same way.
    if (direction == 0) return 1.0f - transitionZoom;
    if (direction == 1) return 1.0f + transitionZoom;
    return 1.0f;
}

Scene::Scene()
{
    topGradient = addChild(new lm::RectShape(lm::FilePath(bundlePath("images/1_Global/gradient_top.png")), 0, 0, 1));

    titleText = addChild(new lm::TextBox(screenWidth));
    titleText->setFont(lm::getFont(lm::FilePath(bundlePath(light38.file)), 0), "");
    titleText->setTextSize(light38.size);
    titleText->setTracking(0.9f);
    titleText->useTextBounds(true);
    titleText->position = lm::Point(float(margin - 2), float(margin - 10), 0.0f);
}

Scene::~Scene() = default;

void Scene::eventHandler(lm::Event&) {}

void Scene::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object*)
{
    // Sent by the alpha tween set up in transitionOut, so the scene stays visible until its fade
    // has ended.
    if (message == sceneTransitionOutFinishedMessage) visible = false;
}

void Scene::transitionIn(int direction)
{
    // A transition out still under way must no longer hide the scene.
    alphaTween.setNotification(nullptr, "");
    // All three are stopped before new values are set, or an earlier transition could go on
    // changing them.
    alphaTween.stop(false);
    scaleTween.stop(false);
    positionTween.stop(false);

    visible = true;
    // A zoomed transition in starts from nothing, even when the scene was still partly faded.
    alpha = 0.0f;
    if (direction == 2) {
        scale = lm::Point(1.0f, 1.0f, 1.0f);
        // An interrupted transition would otherwise leave the scene off centre.
        position = lm::Point();
        alpha = 1.0f;
        return;
    }

    // A direction other than 0, 1 or 2 gives a factor of 1, which leaves scale and position at
    // rest while the alpha fades.
    const float factor = transitionInFactor(direction);
    alphaTween.reset();
    alphaTween.startValue = alpha;
    alphaTween.endValue = 1.0f;
    alphaTween.setTweenFunction(lm::quadOutFunc).setDuration(transitionDuration).setDelay(transitionDelay);
    alphaTween.setNotification(this, sceneTransitionInFinishedMessage, lm::Dictionary().set("direction", direction));
    alphaTween.start();

    // The scale is set before its tween is made, as the tween takes its start value from it; the
    // position below follows the same order.
    scale = lm::Point(factor, factor, 1.0f);
    runPointTween(scaleTween, scale, lm::Point(1.0f, 1.0f, 1.0f));
    position = centredPosition(factor);
    runPointTween(positionTween, position, lm::Point());
    active = true;
}

void Scene::transitionOut(int direction)
{
    if (direction == 2) {
        alpha = 0.0f;
        visible = false;
        return;
    }

    const float factor = transitionOutFactor(direction);
    alphaTween.reset();
    // Starts from the present alpha, so a scene caught halfway through coming in fades from there
    // without a jump.
    alphaTween.startValue = alpha;
    alphaTween.endValue = 0.0f;
    // The fade takes half as long as the zoom, so the scene is gone, and hidden by its end
    // message, while scale and position are still moving.
    alphaTween.setTweenFunction(lm::quadOutFunc).setDuration(transitionDuration * 0.5f).setDelay(transitionDelay);
    alphaTween.setNotification(this, sceneTransitionOutFinishedMessage, lm::Dictionary().set("direction", direction));
    alphaTween.start();

    // Scale and position also start from where they are, which keeps an interrupted transition in
    // smooth.
    runPointTween(scaleTween, scale, lm::Point(factor, factor, 1.0f));
    runPointTween(positionTween, position, centredPosition(factor));
    active = false;
}

std::string Scene::sceneTitle() const
{
    return titleText->getText();
}

void Scene::setTitle(const std::string& text)
{
    // The capitals are stored in the text box itself, which is why sceneTitle returns them, also
    // as a back label. The layout is redone because the text has changed.
    titleText->setText(lm::toUpperCase(text));
    titleText->doLayout();
}

}  // namespace OVL
