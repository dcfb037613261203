#pragma once

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace ui {

// Bitmap operations for image enhancement, on pixels with no colour
// management. Every result is a new image of scale 1 whose size in points is
// its size in pixels; rectangles and factors are in pixels.
namespace filters {

// Saturation (0 grey, 1 unchanged), brightness (added to each component)
// and contrast (scaled about middle grey), in that order.
ImageRef colorControls(const Image& image, double saturation, double brightness, double contrast);
// A Gaussian blur whose standard deviation is `radius` pixels; the edges are
// extended, so the result keeps the input's size.
ImageRef gaussianBlur(const Image& image, double radius);
// The input laid over the background with the overlay blend mode (the
// background decides between multiply and screen); sizes follow the input.
ImageRef overlayBlend(const Image& input, const Image& background);
// A single colour, `size` pixels.
ImageRef solidColor(const Color& color, Size size);
ImageRef scaled(const Image& image, double factor);
// The part of the image inside the rectangle (clipped to the image).
ImageRef cropped(const Image& image, const Rect& rect);

}  // namespace filters
}  // namespace ui
