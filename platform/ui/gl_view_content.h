#pragma once

#include <map>
#include <memory>

#include "platform/glview/gl_view_controller.h"
#include "platform/ui/gl_content_provider.h"

namespace ui {

// The GL view controller as content of the window host. Its drawable
// should be off screen (the host's window shows the composite); its frames
// keep coming from its own timer, and while it is paused the host shows the
// last one. Touches that reach it go to `touches`, the handler the owner
// also gives the controller's delegate.
class GLViewContent : public GLContentProvider {
public:
    GLViewContent(std::shared_ptr<glview::GLViewController> controller, glview::TouchHandler touches);

    GLFrame currentFrame() override;
    void touches(TouchPhase phase, const std::vector<std::pair<int, Point>>& changes) override;

private:
    std::shared_ptr<glview::GLViewController> controller_;
    glview::TouchHandler touches_;
    // A stable identity per finger for the GL side's touch handles.
    std::map<int, std::unique_ptr<int>> handles_;
};

}  // namespace ui
