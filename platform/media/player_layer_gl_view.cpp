/*
 * Lets a GL view draw a player layer's picture instead of cairo. showOnGLView registers a callback
 * that runs refreshGLView, which uploads a new frame and moves the plane to where
 * placementOnCanvas finds the layer in the tree. leaveGLView undoes the registration and drops the
 * state kept for it; the destructor and every showOnGLView call go through it.
 */
#include "platform/media/player_layer.h"

#include "platform/foundation/clock.h"

namespace media {

namespace {

// A rect from (100, 50) to (300, 150) on a 400 by 200 canvas at the origin gives 0.25, 0.25, 0.75,
// 0.75. The canvas must not be empty, since its size is the divisor.
glview::PlaneRect fractionsOf(const ui::Rect& r, const ui::Rect& canvas)
{
    return {float((r.minX() - canvas.minX()) / canvas.width()), float((r.minY() - canvas.minY()) / canvas.height()),
            float((r.maxX() - canvas.minX()) / canvas.width()), float((r.maxY() - canvas.minY()) / canvas.height())};
}

}  // namespace

PlayerLayer::~PlayerLayer() { leaveGLView(); }

void PlayerLayer::showOnGLView(const std::shared_ptr<glview::GLViewController>& view,
                               const std::shared_ptr<ui::Layer>& canvas)
{
    leaveGLView();
    if (!view || !canvas) return;
    glView_ = view;
    canvas_ = canvas;
    // Held weakly, so the callback doesn't keep this object alive. weak_from_this() needs an
    // owning shared_ptr, which make() provides.
    view->showVideo(this, [weak = weak_from_this()](glview::VideoPlane& plane) {
        auto self = weak.lock();
        return self && self->refreshGLView(plane);
    });
    if (layer_) layer_->setNeedsDisplay();
}

void PlayerLayer::leaveGLView()
{
    if (auto view = glView_.lock()) view->removeVideo(this);
    // Read before the resets below. The texture counts too, so a view that has already died still
    // leads to a redraw.
    const bool wasShown = !glView_.expired() || texture_;
    glView_.reset();
    canvas_.reset();
    texture_.reset();
    glCaption_.clear();
    if (wasShown && layer_) layer_->setNeedsDisplay();
}

std::optional<glview::VideoPlacement> PlayerLayer::placementOnCanvas(const ui::Layer& canvas,
                                                                    const std::shared_ptr<const VideoFrame>& frame) const
{
    if (!layer_) return std::nullopt;
    const double time = foundation::sharedClock().now();
    ui::LayerProperties shown = layer_->presentationAt(time);
    ui::Rect area = shown.bounds;
    ui::Rect picture = area;
    if (frame) {
        const ui::Rect place = videoRect(videoGravity_, {frame->width, frame->height}, area.size);
        picture = {{area.minX() + place.origin.x, area.minY() + place.origin.y}, place.size};
    }
    double opacity = 1;
    // Up the tree to the canvas: each layer's place, clip, opacity and hiding.
    const ui::Layer* layer = layer_.get();
    // Each pass turns both rects into the superlayer's coordinates and multiplies in one opacity:
    // 0.5 inside 0.8 gives 0.4. Clips narrow only the area, so the picture keeps its scale.
    while (layer != &canvas) {
        if (shown.hidden || shown.opacity <= 0) return std::nullopt;
        opacity *= shown.opacity;
        const auto superlayer = layer->superlayer();
        if (!superlayer) return std::nullopt;
        const ui::LayerProperties above = superlayer->presentationAt(time);
        const ui::AffineTransform toAbove = shown.toSuperlayer(&above);
        area = toAbove.apply(area);
        picture = toAbove.apply(picture);
        if (above.masksToBounds) area = area.intersection(above.bounds);
        layer = superlayer.get();
        shown = above;
    }
    // By now shown holds the canvas's own properties, whose hiding the loop hasn't tested.
    if (shown.hidden || shown.bounds.isEmpty() || area.isEmpty()) return std::nullopt;
    glview::VideoPlacement placement;
    placement.area = fractionsOf(area, shown.bounds);
    if (frame) placement.picture = fractionsOf(picture, shown.bounds);
    placement.opacity = float(opacity * shown.opacity);
    return placement;
}

bool PlayerLayer::refreshGLView(glview::VideoPlane& plane)
{
    const auto canvas = canvas_.lock();
    auto item = player_ ? player_->currentItem() : nullptr;
    const auto frame = item ? item->currentFrame() : nullptr;
    bool changed = false;
    // The plane converts the decoder's planes itself.
    if (item) item->setPlanarPictures(true);
    if (frame) {
        readyForDisplay_ = true;
        if (!texture_) texture_.emplace();
        if (texture_->upload(frame, plane)) {
            ++glUploads_;
            changed = true;
        }
    }
    // Captions stay in the toolkit's picture, drawn again when they change.
    const std::string caption = frame ? item->currentCaption() : std::string();
    if (caption != glCaption_) {
        glCaption_ = caption;
        if (layer_) layer_->setNeedsDisplay();
    }
    // Kept out of the || below, so a fresh upload can't short-circuit the move.
    const bool moved = plane.place(canvas ? placementOnCanvas(*canvas, frame) : std::nullopt);
    return moved || changed;
}

}  // namespace media
