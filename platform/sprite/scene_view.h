#pragma once

#include <memory>

#include "platform/glview/gl_view_controller.h"
#include "platform/sprite/renderer.h"
#include "platform/sprite/scene.h"
#include "platform/ui/gl_content_provider.h"

namespace sprite {

// A GL view that shows one sprite scene: each frame updates the scene on the
// shared clock and draws it. `content()` lays it under a window's views
// (`ui::Window::setGLContent`), which the GL side composes over the scene.
// Paused, the scene holds still and the last frame stays.
class SceneView {
public:
    explicit SceneView(glview::GLViewOptions options);
    ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    bool isValid() const { return controller_->isValid(); }
    void presentScene(std::shared_ptr<Scene> scene);
    const std::shared_ptr<Scene>& scene() const { return scene_; }
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Draws every second display frame only (a one-core device).
    void setFrameInterval(int interval) { frameInterval_ = interval < 1 ? 1 : interval; }

    std::shared_ptr<ui::GLContentProvider> content();
    glview::GLViewController& controller() { return *controller_; }
    const Renderer& renderer() const { return renderer_; }

private:
    std::shared_ptr<glview::GLViewController> controller_;
    std::shared_ptr<ui::GLContentProvider> content_;
    std::shared_ptr<Scene> scene_;
    Renderer renderer_;
    bool paused_ = false;
    int frameInterval_ = 1;
    long frames_ = 0;
};

}  // namespace sprite
