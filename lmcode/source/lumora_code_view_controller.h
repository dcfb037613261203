#pragma once

#include <functional>
#include <memory>

#include "platform/glview/gl_view_controller.h"

namespace lm {
class Window;
}

// The tablet's GL view controller: owns the OpenGL ES 2 view (platform/glview)
// and the framework window it drives. The view calls it once per frame to
// update and to draw, and passes it touches in points; the window is
// 1024 × 768 points from the first drawn frame on.
class lumoraCodeViewController {
public:
    // Creates the view (logging "Failed to create ES context" or "Failed to
    // set ES context current" and going on without it), then the window
    // over the view's size and scale. Also installs itself as the platform's
    // application window unless the host has installed one.
    explicit lumoraCodeViewController(glview::GLViewOptions options);
    ~lumoraCodeViewController();
    lumoraCodeViewController(const lumoraCodeViewController&) = delete;
    lumoraCodeViewController& operator=(const lumoraCodeViewController&) = delete;

    // The two landscape orientations.
    int supportedInterfaceOrientations() const { return 24; }
    bool shouldAutorotate() const { return true; }

    void viewWillAppear() { startAnimation(); }
    void viewWillDisappear() { stopAnimation(); }
    // Unpauses the frame loop, logging how long it was paused.
    void startAnimation();
    void stopAnimation();
    bool isPaused() const { return view_->isPaused(); }

    lm::Window* appWindow();
    // The view, whose contexts the image loaders share.
    glview::GLViewController& getContext() { return *view_; }

    // Called when the person closes the window.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Sent when the device turns; nothing to do.
    void rotationEvent() {}

    // Touches in points of the view, as the view reports them (also from a
    // host that reads the input itself).
    void touches(glview::TouchPhase phase, const std::vector<glview::Touch>& touches);

private:
    void update();
    void draw();

    std::unique_ptr<glview::GLViewController> view_;
    std::unique_ptr<lm::Window> window_;
    bool installedAsApplicationWindow_ = false;
    std::function<void()> closeHandler_;
};
