/*
 * Drives a sprite scene from a GL controller's two callbacks: one advances the scene, the other
 * draws it at the controller's pixel size. Pausing stops both the controller's animation and the
 * scene's own time.
 */
#include "platform/sprite/scene_view.h"

#include "platform/ui/gl_view_content.h"

namespace sprite {

SceneView::SceneView(glview::GLViewOptions options)
    : controller_(std::make_shared<glview::GLViewController>(std::move(options)))
{
    controller_->setDelegate({
        .update =
            [this] {
                if (scene_ && !paused_) scene_->update();
            },
        .draw =
            [this] {
                if (!scene_) return;
                // An interval of 2 draws at counts 0, 2 and 4 and skips 1 and 3; the scene's
                // update does not depend on this count.
                if (frameInterval_ > 1 && frames_++ % frameInterval_ != 0) return;
                renderer_.draw(*scene_, controller_->pixelWidth(), controller_->pixelHeight());
            },
    });
    controller_->startAnimation();
}

SceneView::~SceneView()
{
    controller_->stopAnimation();
    // The callbacks capture this, so they are cleared before the members go.
    controller_->setDelegate({});
    if (controller_->makeCurrent()) renderer_.releaseGL();
}

void SceneView::presentScene(std::shared_ptr<Scene> scene)
{
    scene_ = std::move(scene);
    // The view's pause state replaces the one the scene came with.
    if (scene_) scene_->setScenePaused(paused_);
}

void SceneView::setPaused(bool paused)
{
    if (paused == paused_) return;
    paused_ = paused;
    if (scene_) scene_->setScenePaused(paused);
    if (paused)
        controller_->stopAnimation();
    else
        controller_->startAnimation();
}

std::shared_ptr<ui::GLContentProvider> SceneView::content()
{
    if (!content_) content_ = std::make_shared<ui::GLViewContent>(controller_, glview::TouchHandler{});
    return content_;
}

}  // namespace sprite
