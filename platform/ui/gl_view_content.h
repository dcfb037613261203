#pragma once

#include <map>
#include <memory>

#include "platform/glview/gl_view_controller.h"
#include "platform/ui/gl_content_provider.h"

namespace ui {

// The GL view controller as content of the window host: the views' picture
// becomes the controller's overlay, composed over every GL frame on the GPU.
// Headless its drawable is off screen; in a window the controller's own
// window shows the composite (made with `pollsInput` off, as the host reads
// the input). Its frames keep coming from its own timer; while it is paused
// the last frame stays and a new picture is composed over it at once.
// Touches that reach it go to `touches`, the handler the owner also gives
// the controller's delegate.
class GLViewContent : public GLContentProvider {
public:
    GLViewContent(std::shared_ptr<glview::GLViewController> controller, glview::TouchHandler touches);

    void setOverlay(const ImageRef& views) override;
    ImageRef composedFrame() override;
    void touches(TouchPhase phase, const std::vector<std::pair<int, Point>>& changes) override;
    std::shared_ptr<glview::GLViewController> glViewController() const override { return controller_; }

private:
    std::shared_ptr<glview::GLViewController> controller_;
    glview::TouchHandler touches_;
    // A stable identity per finger for the GL side's touch handles.
    std::map<int, std::unique_ptr<int>> handles_;
};

}  // namespace ui
