/*
 * Moves a set of drifting items and draws them as blurred circles in one batch. Touch events and
 * tilt messages are only stored; update passes the touch to the force step, and draw uses the tilt
 * to shift where circles appear, leaving the items' positions alone. The item pointers are not
 * owned, so an item must be taken out with removeParticle before it is destroyed. The force step
 * sorts the list by x, so its order is not the order of adding.
 */
#include "tablet/channel/background.h"

#include <algorithm>

#include "lmcode/source/event.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/texture.h"
#include "tablet/channel/background_forces.h"
#include "tablet/channel/blur_batch.h"
#include "tablet/channel/item.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"

namespace OVL::LiveLayer {

namespace {

const std::string kAccelerometerMessage = "OVL_ACCELEROMETER_UPDATE_MESSAGE";
constexpr float kFarthestDepth = 0.5f;
constexpr float kNearestDepth = 1.25f;

}  // namespace

Background::Background() : centreRange(float(screenWidth))
{
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    // Called for its side effect: the shader is built now and not during the first draw, so a GL
    // context must be current here.
    blurShader();
    texture = lm::getTexture(lm::FilePath(bundlePath("images/7_Create/background_blurredcircle.png")), 0);
    scale = lm::Point(kScaleFactor, kScaleFactor, 1);
    alpha = 0;
    alphaTween.reset();
    alphaTween.startValue = 0;
    // The scale factor also serves as the final opacity, so the backdrop fades in to 0.75 and not
    // to 1.
    alphaTween.endValue = kScaleFactor;
    alphaTween.setTweenFunction(lm::goToFunc).setDuration(2.0f).setDelay(0);
    alphaTween.start();
    lm::MessageCenter::addSubscriber(kAccelerometerMessage, this);
}

void Background::addParticle(Item* item)
{
    // An item listed twice would be stepped and drawn twice in each frame.
    if (std::find(particles_.begin(), particles_.end(), item) == particles_.end()) particles_.push_back(item);
}

void Background::removeParticle(Item* item) { std::erase(particles_, item); }

void Background::update()
{
    // While hidden the items stand still, and they go on from the same places when shown again.
    if (!visible) return;
    stepBackgroundParticles(particles_, touchPoints_.empty() ? nullptr : &touchPoints_.front(), centreRange);
}

lm::Point Background::drawnPosition(const Item& item) const
{
    const lm::Point parallax(kParallax * tiltOffset_.x, kParallax * tiltOffset_.y, tiltOffset_.z);
    // Maps depth 0.5 to 0 and depth 1.25 to 1, so the shift below changes sign at the middle
    // depth, 0.875.
    const float h = (item.depth - kFarthestDepth) / (kNearestDepth - kFarthestDepth);
    // With a tilt x of 0.2 the parallax is 9: an item at depth 0.5 moves by +9, one at 0.875
    // stays, and one at 1.25 moves by -9. In y the signs are the other way round.
    return lm::Point(item.position.x - (2 * h * parallax.x - parallax.x),
                     item.position.y + (2 * h * parallax.y - parallax.y), 0);
}

void Background::draw()
{
    if (!visible) return;
    BlurBatch batch;
    batch.texture = texture;
    const float width = texture != nullptr ? float(texture->getWidth()) : 0.0f;
    const float height = texture != nullptr ? float(texture->getHeight()) : 0.0f;
    for (const Item* item : particles_) {
        // Hidden items are left out of the drawing only; update still moves them and lets them
        // push others.
        if (!item->isVisibleInHierarchy()) continue;
        const lm::Point at = drawnPosition(*item);
        addQuad(batch, lm::Rect(at.x, at.y, width * item->depth, height * item->depth), lm::Rect(0, 0, 1, 1),
                lm::Color(1, 1, 1, item->backgroundAlpha * alpha));
    }
    // The tints carry the background's own alpha; the drawing colour carries its ancestors' fades.
    const float inherited = getParent() != nullptr ? getParent()->getAppliedAlpha() : 1.0f;
    lm::OpenGLState::get().setColor(lm::Color(1, 1, 1, 1), inherited);
    drawBatch(batch);
}

void Background::eventHandler(lm::Event& event)
{
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT || event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        // The list holds at most one point, the latest touch, which is the one update reads.
        if (touchPoints_.empty()) {
            touchPoints_.push_back(event.localPosition);
        } else {
            touchPoints_.front() = event.localPosition;
        }
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        touchPoints_.clear();
    }
}

void Background::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object*)
{
    // A message without an offset leaves the last tilt in force.
    if (message == kAccelerometerMessage && dictionary.has("offset")) tiltOffset_ = dictionary.getPoint("offset");
}

}  // namespace OVL::LiveLayer
