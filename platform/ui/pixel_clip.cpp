/*
 * Rounds a user-space rectangle outward to whole device pixels and adds it to the path or clips to
 * it.
 */
#include "platform/ui/pixel_clip.h"

#include <algorithm>
#include <cmath>

namespace ui {

void clipToPixelsCovering(cairo_t* cr, const Rect& rect)
{
    cairo_new_path(cr);
    addPixelsCovering(cr, rect);
    cairo_clip(cr);
}

void addPixelsCovering(cairo_t* cr, const Rect& rect)
{
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    // Under a rotation any corner may be the outermost, so all four are transformed.
    for (double x : {rect.minX(), rect.maxX()}) {
        for (double y : {rect.minY(), rect.maxY()}) {
            double dx = x, dy = y;
            cairo_user_to_device(cr, &dx, &dy);
            left = std::min(left, dx), right = std::max(right, dx);
            top = std::min(top, dy), bottom = std::max(bottom, dy);
        }
    }
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    // Cairo fixes path points in device space as they are added, so restoring the matrix
    // afterwards does not move them. Edges at 10.2 and 20.5 become 10 and 21.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, std::floor(left), std::floor(top), std::ceil(right) - std::floor(left),
                    std::ceil(bottom) - std::floor(top));
    cairo_set_matrix(cr, &user);
}

}  // namespace ui
