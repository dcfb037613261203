/*
 * Carries pictures and touches between the toolkit's views and a GL view controller. The views'
 * cairo pixels go down as an overlay, the composed frame comes back as a premultiplied Image, and
 * touches are converted to the GL side's form with one stable pointer per finger.
 */
#include "platform/ui/gl_view_content.h"

#include <algorithm>

#include "platform/ui/screen.h"

namespace ui {

GLViewContent::GLViewContent(std::shared_ptr<glview::GLViewController> controller, glview::TouchHandler touches)
    : controller_(std::move(controller)), touches_(std::move(touches))
{
}

void GLViewContent::setOverlay(const ImageRef& views)
{
    if (!controller_ || !controller_->isValid() || !views) return;
    cairo_surface_t* surface = views->surface();
    // Finishes pending cairo drawing, so the raw pixels read next are up to date.
    cairo_surface_flush(surface);
    controller_->setOverlay(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
}

ImageRef GLViewContent::composedFrame()
{
    if (!controller_ || !controller_->isValid() || controller_->framesDrawn() == 0) return nullptr;
    const glview::PixelImage pixels = controller_->composedPixels();
    if (pixels.empty()) return nullptr;
    const double scale = Screen::main().scale();
    // Image::blank takes points and multiplies by the scale again: 750 pixels at scale 2 become
    // 375 points, then 750 pixels.
    auto image = Image::blank({pixels.width() / scale, pixels.height() / scale}, scale);
    cairo_surface_t* surface = image->surface();
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The smaller size bounds the copy, so a rounding difference cannot run past either buffer.
    const int width = std::min(pixels.width(), cairo_image_surface_get_width(surface));
    const int height = std::min(pixels.height(), cairo_image_surface_get_height(surface));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels.row(y);
        auto* row = reinterpret_cast<std::uint32_t*>(out + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t r = in[4 * x], g = in[4 * x + 1], b = in[4 * x + 2], a = in[4 * x + 3];
            // Premultiplies for cairo: red 200 at alpha 128 is stored as 200 * 128 / 255 = 100.
            row[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    return image;
}

void GLViewContent::touches(TouchPhase phase, const std::vector<std::pair<int, Point>>& changes)
{
    if (!touches_) return;
    // Stands for Moved and Stationary alike, which the switch leaves to its default.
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
        // The int lives on the heap, so its address holds while other fingers come and go in the
        // map.
        if (!handle) handle = std::make_unique<int>(finger);
        out.push_back({handle.get(), static_cast<float>(location.x), static_cast<float>(location.y), 1});
    }
    touches_(glPhase, out);
    // Freed after the handler has run, because the touches it receives point at these ints.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const auto& change : changes) handles_.erase(change.first);
    }
}

}  // namespace ui
