/*
 * Puts the main view into the scene graph and cross-fades to it from the loading scene, with both
 * zooming about the screen's centre. The tweens only start here; the end of the loading scene's
 * fade comes back to the root as a message.
 */
#include "lmcode/source/rect_shape.h"
#include "tablet/core/app.h"
#include "tablet/data/globals.h"
#include "tablet/core/intro_scene.h"
#include "tablet/core/main_view.h"
#include "tablet/core/start_tween.h"

namespace OVL {

void App::showMainView()
{
    mainView = MainView::instance();
    mainView->setup();
    addChild(mainView);

    const float centreX = float(screenWidth) / 2, centreY = float(screenHeight) / 2;
    const float shrunk = 1.0f - transitionZoom, grown = 1.0f + transitionZoom;
    mainView->scale = lm::Point(shrunk, shrunk, 1);
    // Scaling works from the top-left corner, so this offset keeps the centre still. On a screen
    // 1000 wide with a zoom of 0.1, the scale is 0.9 and x is 500 - 450 = 50.
    mainView->position = lm::Point(centreX - shrunk * centreX, centreY - shrunk * centreY, 0);
    startTween(mainView->scaleTween, mainView->scale, lm::Point(1, 1, 1), transitionDuration);
    startTween(mainView->positionTween, mainView->position, lm::Point(0, 0, 0), transitionDuration);
    mainView->alpha = 0;
    startTween(mainView->alphaTween, 0.0f, 1.0f, transitionDuration);

    if (intro) {
        intro->alpha = 0.5f;
        startTween(intro->alphaTween, 0.5f, 0.0f, transitionDuration).setNotification(this, removeIntroMessage);
        startTween(intro->positionTween, intro->position,
                   lm::Point(centreX - grown * centreX, centreY - grown * centreY, 0), transitionDuration);
        startTween(intro->scaleTween, intro->scale, lm::Point(grown, grown, 1), transitionDuration);
    }
    // The main view was added last, so the grid has to be raised above it again.
    if (gridReference) moveChildToFront(gridReference);
}

}  // namespace OVL
