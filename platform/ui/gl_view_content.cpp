#include "platform/ui/gl_view_content.h"

namespace ui {

GLViewContent::GLViewContent(std::shared_ptr<glview::GLViewController> controller, glview::TouchHandler touches)
    : controller_(std::move(controller)), touches_(std::move(touches))
{
}

GLFrame GLViewContent::currentFrame()
{
    if (!controller_ || !controller_->isValid() || controller_->framesDrawn() == 0) return {};
    const glview::PixelImage pixels = controller_->readPixels();
    GLFrame frame{pixels.width(), pixels.height(), {}};
    frame.rgba.reserve(std::size_t(pixels.width()) * pixels.height() * 4);
    for (int y = 0; y < pixels.height(); ++y) {
        const std::uint8_t* row = pixels.row(y);
        frame.rgba.insert(frame.rgba.end(), row, row + std::size_t(pixels.width()) * 4);
    }
    return frame;
}

void GLViewContent::touches(TouchPhase phase, const std::vector<std::pair<int, Point>>& changes)
{
    if (!touches_) return;
    glview::TouchPhase glPhase = glview::TouchPhase::moved;
    switch (phase) {
    case TouchPhase::Began: glPhase = glview::TouchPhase::began; break;
    case TouchPhase::Ended: glPhase = glview::TouchPhase::ended; break;
    case TouchPhase::Cancelled: glPhase = glview::TouchPhase::cancelled; break;
    default: break;
    }
    std::vector<glview::Touch> out;
    for (const auto& [finger, location] : changes) {
        auto& handle = handles_[finger];
        if (!handle) handle = std::make_unique<int>(finger);
        out.push_back({handle.get(), static_cast<float>(location.x), static_cast<float>(location.y), 1});
    }
    touches_(glPhase, out);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const auto& change : changes) handles_.erase(change.first);
    }
}

}  // namespace ui
