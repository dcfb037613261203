#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/opaque_surface_view.h"

namespace ui {

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

class Image;
using ImageRef = std::shared_ptr<const Image>;

// An immutable bitmap with a scale (pixels per point). Pixels are held as a
// cairo ARGB32 surface, premultiplied. A template image is drawn as its alpha
// filled with a tint colour; a resizable image stretches only the part inside
// its cap insets.
class Image {
public:
    // Takes a reference on the surface (ARGB32; RGB24 for a picture known to
    // be opaque, whose alpha bytes are 255).
    Image(cairo_surface_t* surface, double scale);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Decodes PNG, JPEG, GIF and the other formats FreeImage reads; null when
    // the bytes are not an image.
    static ImageRef fromData(const std::vector<unsigned char>& bytes, double scale = 1.0);
    static ImageRef fromFile(const std::filesystem::path& file, double scale = 1.0);
    // An image of the package, resources/images/<name> (".png" unless the
    // name has an extension): at the main screen's scale the "@2x" file at
    // scale 2 is taken first, at scale 1 the plain file first, each falling
    // back to the other; on a tablet the name's "~ipad" files come before
    // these; null when there is none.
    static ImageRef named(std::string_view name);
    // A blank (transparent) image of the size in points.
    static ImageRef blank(Size size, double scale);
    // Draws into a new image of the size in points at the scale.
    static ImageRef draw(Size size, double scale, const std::function<void(cairo_t*)>& drawing);

    Size size() const { return {pixelWidth() / scale_, pixelHeight() / scale_}; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    cairo_surface_t* surface() const { return surface_; }
    // Whether every pixel is opaque (found out once).
    bool isOpaque() const { return drawn_.isOpaque(surface_); }
    // Straight (not premultiplied) colour of the pixel.
    Color pixel(int x, int y) const;

    ImageRenderingMode renderingMode() const { return renderingMode_; }
    ImageRef withRenderingMode(ImageRenderingMode mode) const;
    const EdgeInsets& capInsets() const { return capInsets_; }
    bool isResizable() const { return resizable_; }
    ImageRef resizable(EdgeInsets capInsets) const;
    // The bitmap scaled to the size in points (same scale).
    ImageRef scaledTo(Size size) const;
    // The image drawn as a template in that colour (an ordinary image).
    ImageRef tinted(const Color& color) const;

    // Draws the image filling `rect` (in the context's user space): stretched,
    // or by its cap insets when resizable; a template image takes `tint`.
    void drawInRect(cairo_t* cr, const Rect& rect, const std::optional<Color>& tint = std::nullopt,
                    double alpha = 1.0) const;

    bool writePng(const std::filesystem::path& file) const;

private:
    std::shared_ptr<Image> copyWithSameBitmap() const;
    void drawStretched(cairo_t* cr, const Rect& source, const Rect& target) const;
    // Draws the whole picture when it lands pixel for pixel on the target;
    // false, drawing nothing, otherwise.
    bool drawnPixelForPixel(cairo_t* cr, const Rect& source, const Rect& target) const;

    cairo_surface_t* surface_;
    double scale_;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
    EdgeInsets capInsets_;
    bool resizable_ = false;
    // What the picture's own pixels are drawn from.
    OpaqueSurfaceView drawn_;
};

}  // namespace ui
