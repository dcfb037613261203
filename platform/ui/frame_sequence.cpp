/*
 * drawContents notes where a layer's contents first land in a frame, and endFrame turns that note
 * into lastFrame for the next frame to compare with. A layer without notes or with an unchanged
 * placement draws through its ScaledPicture, otherwise the image is drawn directly. endFrame also
 * drops the entries its frame did not draw.
 */
#include "platform/ui/frame_sequence.h"

#include <cmath>

namespace ui {

void FrameSequence::drawContents(cairo_t* cr, const Layer& layer, const ImageRef& contents, const Rect& bounds)
{
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    Entry& entry = contents_[&layer];
    cairo_save(cr);
    if (ctm.xy == 0 && ctm.yx == 0) {
        // The picture's corner on a whole device pixel.
        double x = bounds.minX(), y = bounds.minY();
        cairo_user_to_device(cr, &x, &y);
        // A corner at device x 10.3 rounds to 10, so the translation shifts by -0.3.
        ctm.x0 += std::round(x) - x;
        ctm.y0 += std::round(y) - y;
        cairo_set_matrix(cr, &ctm);
    }
    // Only the fraction of the translation is kept: moving x0 from 12.25 to 15.25 leaves the phase
    // at 0.25 and the placements equal.
    const Placement placement{contents, bounds, ctm.xx, ctm.yy, {ctm.x0 - std::floor(ctm.x0), ctm.y0 - std::floor(ctm.y0)}};
    const bool first = !entry.lastFrame && !entry.thisFrame;
    if (!entry.thisFrame) entry.thisFrame = placement;
    if (first || entry.lastFrame == placement)
        entry.picture.draw(cr, contents, bounds, bounds, std::nullopt);
    else
        contents->drawInRect(cr, bounds);
    cairo_restore(cr);
}

void FrameSequence::endFrame()
{
    for (auto it = contents_.begin(); it != contents_.end();) {
        if (it->second.thisFrame) {
            it->second.lastFrame = std::move(it->second.thisFrame);
            it->second.thisFrame.reset();
            ++it;
        } else {
            copiesOfDropped_ += it->second.picture.builds();
            it = contents_.erase(it);
        }
    }
}

int FrameSequence::copiesMade() const
{
    int copies = copiesOfDropped_;
    for (const auto& [layer, entry] : contents_) copies += entry.picture.builds();
    return copies;
}

}  // namespace ui
