/*
 * Shows textures as equal frames on one long strip that slides behind a clip mask. A touch that
 * begins on the strip starts a drag, moves shift the strip directly, and the end of the touch or
 * leaving the frame calls snap. That picks the picture to rest on, starts the tween towards it and
 * recolours the dots. Strip position, target and currentIndex must agree: at rest the strip stands
 * at -currentIndex times the width.
 */
#include "tablet/settings/photo_browser.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "lmcode/source/event.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/oval_shape.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/alignment.h"
#include "lmcode/source/easing.h"
#include "tablet/data/globals.h"

namespace OVL::Settings {

namespace {

const lm::Color kDotGrey(0.25f, 0.25f, 0.25f, 1.0f);
constexpr float kSettleSeconds = 1.0f;
constexpr float kSwipeDistance = 50.0f;

}  // namespace

// The textures are only borrowed and must outlive the browser. An empty list gives a lastIndex of
// -1, which snap allows for.
PhotoBrowser::PhotoBrowser(const std::vector<lm::Texture*>& textures, float width, float height)
    : lastIndex(int(textures.size()) - 1), size(width, height, 0.0f),
      mask_(std::make_unique<lm::GeometryMask>(new lm::RectShape(width, height, 0.0f), true, false))
{
    addModifier(mask_.get());
    strip = new lm::Object();
    strip->positionTween.setTweenFunction(lm::quintOutFunc).setDuration(kSettleSeconds);
    addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, strip);
    addChild(strip);

    auto* dotsRow = addChild(new lm::Object());
    dotsRow->position = lm::Point(width / 2, float(screenHeight - menuTop - 2), 0.0f);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        auto* frame = new lm::RectShape(width, height, 0.0f);
        frame->position = lm::Point(float(i) * width, 0.0f, 0.0f);
        strip->addChild(frame);
        const lm::Texture& texture = *textures[i];
        // Compares the proportions by cross-multiplying. A 600 by 800 texture in a 1024 by 768
        // frame gives 460800 < 819200, so it is fitted by height; wider ones are fitted by width.
        const bool fitsHeight = float(texture.getWidth()) * height < float(texture.getHeight()) * width;
        frame->placeTexture(textures[i], fitsHeight ? lm::LM_TEX_FIT_VERTICAL : lm::LM_TEX_FIT_HORIZONTAL,
                            lm::LM_ALIGN_CENTER_CENTER);
        std::cout << (fitsHeight ? "FIT V" : "FIT H") << std::endl;
        auto* dot = new lm::OvalShape(8.0f, 8.0f, 100);
        dot->fillColor = i == 0 ? white : kDotGrey;
        dot->position = lm::Point(20.0f * float(i), 0.0f, 0.0f);
        dots.push_back(dotsRow->addChild(dot));
    }
    // The row is centred only now, since its width is known once all the dots are in.
    dotsRow->position.x -= dotsRow->getBounds().width / 2;
    // Moves and ends are taken everywhere, so a drag is still followed when the finger slides off
    // the strip.
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_CANCELLED_EVENT);
}

// Detached before the member is destroyed, so the base class never holds a dead modifier, and not
// deleted here because mask_ frees it.
PhotoBrowser::~PhotoBrowser() { removeModifier(mask_.get(), false); }

void PhotoBrowser::update() {}

bool PhotoBrowser::insideFrame(const lm::Point& point) const
{
    return point.x >= 0 && point.x <= size.x && point.y >= 0 && point.y <= size.y;
}

void PhotoBrowser::eventHandler(lm::Event& event)
{
    // The event's y runs opposite to the scene's, so it is turned over before the conversion to
    // local coordinates.
    const lm::Point local = globalToLocal(lm::Point(event.globalPosition.x, float(screenHeight) - event.globalPosition.y, 0.0f));
    switch (event.type) {
    case lm::LM_TOUCH_BEGAN_INSIDE_EVENT:
        if (insideFrame(local)) {
            lastTouch = currentTouch = local;
            dragging = true;
        }
        break;
    case lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT:
        if (!dragging) break;
        currentTouch = local;
        dragDelta = currentTouch.x - lastTouch.x;
        // Leaving the frame ends the drag at once. This last move still sets the direction for
        // snap, but does not shift the strip.
        if (!insideFrame(local)) {
            snap();
            break;
        }
        // A strip still settling is caught where it is; otherwise the tween would fight the
        // finger.
        strip->positionTween.stop(false);
        strip->position.x += dragDelta;
        lastTouch = currentTouch;
        break;
    case lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT:
    case lm::LM_TOUCH_CANCELLED_EVENT:
        if (dragging) snap();
        break;
    default:
        break;
    }
}

void PhotoBrowser::snap()
{
    // With a width of 1024 and picture 1 at rest, the target is -1024. A strip dragged left to
    // -1080 is past -1074, so the index becomes 2 and the new target -2048.
    if (strip->position.x < target.x - kSwipeDistance && dragDelta < 0) {
        ++currentIndex;
    } else if (strip->position.x > target.x + kSwipeDistance && dragDelta > 0) {
        --currentIndex;
    }
    // Keeps the ends from running over: a swipe past the last picture springs back to it. The
    // inner max keeps the range valid for an empty list.
    currentIndex = std::clamp(currentIndex, 0, std::max(lastIndex, 0));
    target = lm::Point(-float(currentIndex) * size.x, 0.0f, 0.0f);
    lm::Tween<lm::Point>& tween = strip->positionTween;
    tween.stop(false);
    tween.reset();
    // Starts from where the finger left the strip, so it does not jump.
    tween.startValue = strip->position;
    tween.endValue = target;
    tween.start();
    dragging = false;
    dragDelta = 0.0f;
    for (std::size_t i = 0; i < dots.size(); ++i) dots[i]->fillColor = int(i) == currentIndex ? white : kDotGrey;
}

}  // namespace OVL::Settings
