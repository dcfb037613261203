#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/touch.h"

namespace glview {
class GLViewController;
}

namespace ui {

// A GL view shown under the toolkit's views by the window host. The GL side
// composes: the host hands it a picture of the views whenever they changed
// (and only then), the GL view lays it over each of its frames, and the host
// hands it the touches that miss every toolkit view.
class GLContentProvider {
public:
    virtual ~GLContentProvider() = default;
    // The window's views at the screen's scale (premultiplied ARGB with
    // transparent areas), to lay over the GL frame from now on; read during
    // the call, as the host goes on drawing into the same pixels.
    virtual void setOverlay(const ImageRef& views) = 0;
    // The screen as shown now, the views over the GL frame, read back from
    // the GL side (for screenshots, never per frame); null before the GL
    // view drew a frame.
    virtual ImageRef composedFrame() = 0;
    // Touches in points of the GL view (which fills the window).
    virtual void touches(TouchPhase phase, const std::vector<std::pair<int, Point>>& touches) = 0;
    // The GL view controller that composes, for content that draws into its
    // frame itself (a video); null when the content is no such view.
    virtual std::shared_ptr<glview::GLViewController> glViewController() const { return nullptr; }
};

}  // namespace ui
