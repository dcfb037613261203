/*
 * Connects a GL view to the framework window: the view's callbacks arrive here and are passed on
 * to the window for updating, drawing and touches. The window is made on first request from the
 * view's options, so the view must exist before it. The callbacks and the platform's window
 * function both capture this object, so the destructor withdraws them before its members go.
 */
#include "lmcode/source/lumora_code_view_controller.h"

#include "lmcode/source/log.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/window.h"

lumoraCodeViewController::lumoraCodeViewController(glview::GLViewOptions options)
    : view_(std::make_unique<glview::GLViewController>(options))
{
    if (!view_->isValid()) {
        lm::log("Failed to create ES context");
    } else if (!view_->makeCurrent()) {
        lm::log("Failed to set ES context current");
    }
    view_->setDelegate({.update = [this] { update(); },
                        .draw = [this] { draw(); },
                        .touches = [this](glview::TouchPhase phase,
                                          const std::vector<glview::Touch>& list) { touches(phase, list); },
                        .closeRequested =
                            [this] {
                                if (closeHandler_) {
                                    closeHandler_();
                                }
                            },
                        .needsDraw = [this] { return appWindow()->getWidth() != 1024.0f || appWindow()->needsDraw(); }});
    appWindow();
    if (!lm::getPlatform().applicationWindow) {
        // The whole platform record is copied, changed in one entry and set again, so its other
        // entries keep their values.
        lm::Platform platform = lm::getPlatform();
        platform.applicationWindow = [this] { return appWindow(); };
        lm::setPlatform(std::move(platform));
        installedAsApplicationWindow_ = true;
    }
}

lumoraCodeViewController::~lumoraCodeViewController()
{
    // Must come first, as the callbacks use this object. The members then go in reverse order of
    // declaration, so the window is destroyed while the view still exists.
    view_->setDelegate({});
    // A window function installed by the host is left in place.
    if (installedAsApplicationWindow_) {
        lm::Platform platform = lm::getPlatform();
        platform.applicationWindow = nullptr;
        lm::setPlatform(std::move(platform));
    }
}

lm::Window* lumoraCodeViewController::appWindow()
{
    if (!window_) {
        const glview::GLViewOptions& options = view_->options();
        window_ = std::make_unique<lm::Window>("window", 0, 0.0f, 0.0f, float(options.width), float(options.height),
                                               options.scale);
    }
    return window_.get();
}

void lumoraCodeViewController::startAnimation()
{
    // A call while already running does nothing and logs nothing.
    if (view_->isPaused()) {
        view_->startAnimation();
        lm::log("Animation pause time: %f", view_->timeSinceLastDraw());
    }
}

void lumoraCodeViewController::stopAnimation()
{
    if (!view_->isPaused()) {
        view_->stopAnimation();
    }
}

void lumoraCodeViewController::update()
{
    appWindow()->update();
}

void lumoraCodeViewController::draw()
{
    lm::Window* window = appWindow();
    if (window->getWidth() != 1024.0f) {
        window->resize(1024, 768);
    }
    window->draw();
}

void lumoraCodeViewController::touches(glview::TouchPhase phase, const std::vector<glview::Touch>& list)
{
    lm::Window* window = appWindow();
    for (const glview::Touch& touch : list) {
        // Whole points, truncated toward zero.
        const int x = int(touch.x);
        const int y = int(touch.y);
        // The window's touch methods take a non-const pointer; nothing here reads through it.
        void* handle = const_cast<void*>(touch.handle);
        switch (phase) {
        case glview::TouchPhase::began:
            window->touchBegin(x, y, handle, touch.tapCount);
            break;
        case glview::TouchPhase::moved:
            window->touchMove(x, y, handle, touch.tapCount);
            break;
        case glview::TouchPhase::ended:
            window->touchEnd(x, y, handle, touch.tapCount);
            break;
        case glview::TouchPhase::cancelled:
            window->touchCancel(x, y, handle, touch.tapCount);
            break;
        }
    }
}
