/*
 * Decides whether a picture can be copied straight into a cairo image surface instead of being
 * painted. The checks run from target and operator through the transform to bounds and clip, and a
 * failed one returns nothing, which sends the caller back to painting. Only after all of them is
 * the surface flushed and the address of the picture's first pixel computed. The result borrows
 * the surface without taking a reference.
 */
#include "platform/media/surface_pixels.h"

#include <cmath>
#include <memory>

namespace media {
namespace {

constexpr double kSlack = 1e-6;

// Absorbs rounding left by the transform, so 19.9999999 counts as 20.
bool whole(double value) { return std::abs(value - std::round(value)) < kSlack; }

// Whether the clip (user space) is one rectangle holding `place`.
bool clipHolds(cairo_t* cr, const ui::Rect& place)
{
    const std::unique_ptr<cairo_rectangle_list_t, decltype(&cairo_rectangle_list_destroy)> clip(
        cairo_copy_clip_rectangle_list(cr), cairo_rectangle_list_destroy);
    // Cairo reports an error status when the clip cannot be expressed as rectangles, as with a
    // rounded path.
    if (clip->status != CAIRO_STATUS_SUCCESS) return false;
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        // One rectangle must hold the whole place; two that cover it only together are turned
        // down.
        if (r.x <= place.origin.x + kSlack && r.y <= place.origin.y + kSlack &&
            r.x + r.width >= place.origin.x + place.size.width - kSlack &&
            r.y + r.height >= place.origin.y + place.size.height - kSlack)
            return true;
    }
    return false;
}

}  // namespace

std::optional<SurfacePixels> pixelForPixelPlace(cairo_t* cr, const ui::Rect& place, PixelSize size)
{
    // The group target is where drawing lands at the moment, including inside a pushed group.
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (size.width <= 0 || size.height <= 0 || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return std::nullopt;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    const cairo_operator_t op = cairo_get_operator(cr);
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) ||
        (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_SOURCE))
        return std::nullopt;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Non-zero cross terms mean rotation or shear, where picture rows no longer match surface
    // rows.
    if (matrix.xy != 0 || matrix.yx != 0) return std::nullopt;
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    // User space to the surface's pixels: the matrix, then the surface's device scale and offset.
    double left = place.origin.x, top = place.origin.y;
    double right = place.origin.x + place.size.width, bottom = place.origin.y + place.size.height;
    cairo_user_to_device(cr, &left, &top);
    cairo_user_to_device(cr, &right, &bottom);
    left = left * scaleX + offsetX;
    right = right * scaleX + offsetX;
    top = top * scaleY + offsetY;
    bottom = bottom * scaleY + offsetY;
    // With a device scale of 2, a place at x 10 and 320 wide maps to 20 and 660, which fits a
    // picture 640 wide. A mirrored axis gives a negative extent and fails here.
    if (!whole(left) || !whole(top) || std::abs(right - left - size.width) > kSlack ||
        std::abs(bottom - top - size.height) > kSlack)
        return std::nullopt;
    const int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
    if (x < 0 || y < 0 || x + size.width > cairo_image_surface_get_width(target) ||
        y + size.height > cairo_image_surface_get_height(target) || !clipHolds(cr, place))
        return std::nullopt;
    // Cairo must finish pending drawing before the pixels are touched directly.
    cairo_surface_flush(target);
    std::uint8_t* data = cairo_image_surface_get_data(target);
    if (!data) return std::nullopt;
    const int stride = cairo_image_surface_get_stride(target);
    // Both accepted formats use 4 bytes a pixel.
    return SurfacePixels{target, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, stride};
}

}  // namespace media
