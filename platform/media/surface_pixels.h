#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>

#include "platform/media/media_description.h"
#include "platform/ui/geometry.h"

namespace media {

// The rows of an image surface where a picture lands.
struct SurfacePixels {
    cairo_surface_t* surface = nullptr;
    std::uint8_t* origin = nullptr;  // the picture's top left pixel
    int stride = 0;
};

// Where an opaque picture of `size` pixels, painted over `place` (user space) through `cr`,
// would land pixel for pixel: in an ARGB32 or RGB24 image
// surface that `cr` draws into, with the operator OVER or SOURCE, the
// picture's pixels at whole pixels of the surface at a scale of one, wholly
// inside the surface and the clip. Writing its pixels there (then
// `cairo_surface_mark_dirty`) gives what the paint would give.
// None otherwise: the caller paints.
std::optional<SurfacePixels> pixelForPixelPlace(cairo_t* cr, const ui::Rect& place, PixelSize size);

}  // namespace media
