/*
 * Advances a scene by the clock time between calls, counting a step backwards as zero.
 */
#include "platform/sprite/scene.h"

#include <algorithm>

#include "platform/foundation/clock.h"

namespace sprite {

void Scene::setScenePaused(bool paused)
{
    if (paused == scenePaused_) return;
    // Pausing first runs the scene up to now; resuming takes a new reading, so the paused stretch
    // is not counted.
    if (paused)
        update();
    else
        lastUpdate_ = foundation::sharedClock().now();
    scenePaused_ = paused;
}

void Scene::update()
{
    const double now = foundation::sharedClock().now();
    if (!started_) {
        started_ = true;
        lastUpdate_ = now;
    }
    const double seconds = scenePaused_ ? 0 : std::max(0.0, now - lastUpdate_);
    lastUpdate_ = now;
    if (scenePaused_) return;
    sceneTime_ += seconds;
    advance(seconds);
}

}  // namespace sprite
