/*
 * Finds out once whether a cairo image surface is fully opaque, and if so offers an alpha-free
 * surface over the same pixels for drawing. Both queries run the same one-time decision first, so
 * their order does not matter.
 */
#include "platform/ui/opaque_surface_view.h"

#include <cstdint>

namespace ui {
namespace {

bool everyAlphaOpaque(cairo_surface_t* surface)
{
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data) return false;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        // Alpha is the top byte of each pixel. ANDing a row together keeps it at FF only if every
        // pixel has FF; a single 80 leaves 80 and ends the scan at that row.
        std::uint32_t alpha = 0xFF000000u;
        for (int x = 0; x < width; ++x) alpha &= row[x];
        if (alpha != 0xFF000000u) return false;
    }
    return true;
}

}  // namespace

OpaqueSurfaceView::~OpaqueSurfaceView()
{
    if (view_) cairo_surface_destroy(view_);
}

void OpaqueSurfaceView::decide(cairo_surface_t* surface) const
{
    std::call_once(decided_, [&] {
        // Other surface types have no pixels to read here, so they count as not opaque and are
        // drawn as they are.
        if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        if (format == CAIRO_FORMAT_RGB24) {
            opaque_ = true;
            return;
        }
        if (format != CAIRO_FORMAT_ARGB32 || !everyAlphaOpaque(surface)) return;
        opaque_ = true;
        cairo_surface_t* view = cairo_image_surface_create_for_data(
            cairo_image_surface_get_data(surface), CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
        // The surface still counts as opaque; drawnFrom just falls back to it.
        if (cairo_surface_status(view) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(view);
            return;
        }
        // The view holds the pixels' surface while it lasts.
        static cairo_user_data_key_t kPixelsKey;
        // The new surface does not own the pixels it was given, so it holds a reference to their
        // owner, released when it is destroyed.
        cairo_surface_set_user_data(view, &kPixelsKey, cairo_surface_reference(surface),
                                    [](void* held) { cairo_surface_destroy(static_cast<cairo_surface_t*>(held)); });
        view_ = view;
    });
}

cairo_surface_t* OpaqueSurfaceView::drawnFrom(cairo_surface_t* surface) const
{
    decide(surface);
    return view_ ? view_ : surface;
}

bool OpaqueSurfaceView::isOpaque(cairo_surface_t* surface) const
{
    decide(surface);
    return opaque_;
}

}  // namespace ui
