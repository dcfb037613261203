/*
 * Draws the current item's picture and caption into a ui layer, or clears a hole where a GL view
 * shows the picture. attach gives the layer a drawer and a test for outdated content, which
 * compares the item's present frame and caption with those the last draw remembered. A picture
 * that lands pixel for pixel can be converted straight into the canvas; otherwise it is painted
 * through a surface cached for its frame.
 */
#include "platform/media/player_layer.h"

#include <algorithm>

#include <pango/pangocairo.h>

#include "platform/media/surface_pixels.h"
#include "platform/ui/font_caches_at_exit.h"

namespace media {

void PlayerLayer::setPlayer(std::shared_ptr<QueuePlayer> player)
{
    if (player == player_) return;
    player_ = std::move(player);
    std::erase_if(playerWatchers_, [](const auto& watcher) { return watcher.expired(); });
    // Runs over a copy, since a callback may call watchPlayer and so grow the list. Locking keeps
    // a callback alive while it runs, even if its token is dropped meanwhile.
    for (const auto& weak : std::vector(playerWatchers_))
        if (auto changed = weak.lock()) (*changed)();
}

std::shared_ptr<void> PlayerLayer::watchPlayer(std::function<void()> changed)
{
    // The token owns the callback and the list refers to it weakly, so dropping the token ends the
    // watch. The callback is not run for the present player.
    auto token = std::make_shared<std::function<void()>>(std::move(changed));
    playerWatchers_.push_back(token);
    return token;
}

void PlayerLayer::attach(const std::shared_ptr<ui::Layer>& layer)
{
    layer_ = layer;
    // Weak, because this object holds the layer and the layer holds the drawer: a strong capture
    // would keep both alive in a circle. It also requires that a shared pointer already owns this
    // object.
    layer_->setDrawer([weak = weak_from_this()](cairo_t* cr, const ui::Rect& bounds) {
        if (auto self = weak.lock()) self->draw(cr, bounds);
    });
    layer_->setDrawingOutdated([weak = weak_from_this()] {
        auto self = weak.lock();
        return self && self->pictureOutdated();
    });
}

bool PlayerLayer::pictureOutdated() const
{
    // Over a GL view the picture goes to the view; the captions mark the layer themselves.
    if (showsOnGLView()) return false;
    auto item = player_ ? player_->currentItem() : nullptr;
    const auto frame = item ? item->currentFrame() : nullptr;
    // Frames are compared by identity, not by content. A frame that has gone away also counts as a
    // change, so the old picture gets cleared.
    return frame != drawnFrame_ || (frame && item->currentCaption() != drawnCaption_);
}

ui::Rect PlayerLayer::videoRect(const std::string& gravity, PixelSize picture, ui::Size bounds)
{
    if (gravity == kLayerVideoGravityResize || picture.width <= 0 || picture.height <= 0) return {{0, 0}, bounds};
    const double sx = bounds.width / picture.width, sy = bounds.height / picture.height;
    // A 1600 by 800 picture in 400 by 400 has the scales 0.25 and 0.5. Aspect fill takes 0.5,
    // giving 800 by 400 at x -200; any other gravity that gets here takes 0.25, giving 400 by 200
    // at y 100.
    const double scale = gravity == kLayerVideoGravityResizeAspectFill ? std::max(sx, sy) : std::min(sx, sy);
    const double w = picture.width * scale, h = picture.height * scale;
    return {{(bounds.width - w) / 2, (bounds.height - h) / 2}, {w, h}};
}

void PlayerLayer::draw(cairo_t* cr, const ui::Rect& bounds)
{
    auto item = player_ ? player_->currentItem() : nullptr;
    const auto frame = item ? item->currentFrame() : nullptr;
    if (showsOnGLView()) {
        // The GL view shows the picture through this hole.
        cairo_save(cr);
        cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
        // Clearing makes the area transparent. The operator is undone by the restore, so that a
        // caption is still painted normally over the hole.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Remembered even when null, or the layer would count as outdated again after each draw
    // without a picture.
    drawnFrame_ = frame;
    drawnCaption_.clear();
    if (!frame) return;
    readyForDisplay_ = true;
    const ui::Rect place = videoRect(videoGravity_, {frame->width, frame->height}, bounds.size);
    if (!showsOnGLView()) drawPicture(cr, *item, frame, bounds, place);
    drawnCaption_ = item->currentCaption();
    if (!drawnCaption_.empty()) drawCaption(cr, drawnCaption_, bounds, place);
}

void PlayerLayer::drawPicture(cairo_t* cr, PlayerItem& item, const std::shared_ptr<const VideoFrame>& shownFrame,
                              const ui::Rect& bounds, const ui::Rect& place)
{
    const VideoFrame& frame = *shownFrame;
    cairo_save(cr);
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    // An aspect-fill picture reaches past the bounds and has to be cut there.
    cairo_clip(cr);
    const ui::Rect shown{{bounds.origin.x + place.origin.x, bounds.origin.y + place.origin.y}, place.size};
    const auto pixels = pixelForPixelPlace(cr, shown, {frame.width, frame.height});
    // The decoder's planes serve where the layer converts them straight into the canvas; for a
    // picture that is painted, the item's worker converts each one as it decodes it.
    item.setPlanarPictures(pixels.has_value());
    // Both are tested, as the planar setting above need not have reached this frame: one without
    // planes to convert is painted even in a pixel-for-pixel place.
    if (pixels && frame.convertPlanes) {
        // Pixel for pixel over the whole picture: converted once, into the canvas's own rows.
        frame.convertPlanes(pixels->origin, pixels->stride);
        // Cairo does not notice writes made directly to a surface's memory and has to be told.
        cairo_surface_mark_dirty(pixels->surface);
        ++picturesConvertedInPlace_;
    } else {
        // Scaled, clipped or moved by a fraction of a pixel: painted from the frame's ARGB32
        // pixels, through a surface over them made once per frame.
        if (shownFrame != shownFrame_) {
            // The surface uses the frame's pixels without copying them, so the frame is held as
            // long as the surface is cached. RGB24 ignores the alpha byte, which makes the picture
            // opaque.
            shownFrame_ = shownFrame;
            shownSurface_.reset(cairo_image_surface_create_for_data(frame.argb(), CAIRO_FORMAT_RGB24, frame.width,
                                                                    frame.height, frame.stride));
        }
        cairo_translate(cr, shown.origin.x, shown.origin.y);
        cairo_scale(cr, place.size.width / frame.width, place.size.height / frame.height);
        cairo_set_source_surface(cr, shownSurface_.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        ++picturesPainted_;
    }
    cairo_restore(cr);
}

void PlayerLayer::drawCaption(cairo_t* cr, const std::string& caption, const ui::Rect& bounds, const ui::Rect& place)
{
    // Captions: white text on a dark band near the bottom of the picture.
    ui::releaseFontCachesAtExit();
    PangoLayout* text = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans");
    // One eighteenth of the picture's height, but at least 10: a height of 360 gives 20, and a
    // height of 90 gives 10 instead of 5.
    pango_font_description_set_absolute_size(font, std::max(10.0, place.size.height / 18) * PANGO_SCALE);
    pango_layout_set_font_description(text, font);
    pango_layout_set_text(text, caption.c_str(), -1);
    pango_layout_set_alignment(text, PANGO_ALIGN_CENTER);
    // Sets where lines wrap and also the width within which they are centred.
    pango_layout_set_width(text, static_cast<int>(place.size.width * 0.9 * PANGO_SCALE));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(text, &w, &h);
    const double x = bounds.origin.x + place.origin.x + place.size.width * 0.05;
    // The text's bottom edge sits at 84 percent of the picture's height, so extra lines grow
    // upwards. At height 360, text 48 high starts 254.4 below the picture's top.
    const double y = bounds.origin.y + place.origin.y + place.size.height * 0.84 - h;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    // The layout is wider than its text, so the band skips half the slack. In a 1000 wide picture
    // the layout has 900; text 300 wide gets a band 312 wide, starting 294 to the right of x.
    cairo_rectangle(cr, x + (place.size.width * 0.9 - w) / 2 - 6, y - 3, w + 12, h + 6);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, text);
    pango_font_description_free(font);
    g_object_unref(text);
}

}  // namespace media
