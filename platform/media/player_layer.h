#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/glview/gl_view_controller.h"
#include "platform/media/queue_player.h"
#include "platform/media/video_texture.h"
#include "platform/ui/layer.h"

namespace media {

// How a player layer fits the picture into its bounds.
inline constexpr const char* kLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* kLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
inline constexpr const char* kLayerVideoGravityResize = "AVLayerVideoGravityResize";

// Shows a player's current picture, and its captions, in a toolkit layer:
// attach() makes the layer draw the frame at the player's time every time
// the renderer draws it. Over a GL view the picture can go to the GL view
// instead (showOnGLView).
class PlayerLayer : public std::enable_shared_from_this<PlayerLayer> {
public:
    static std::shared_ptr<PlayerLayer> make() { return std::make_shared<PlayerLayer>(); }
    ~PlayerLayer();

    // Draws into `layer` (a view's own layer) from now on.
    void attach(const std::shared_ptr<ui::Layer>& layer);
    const std::shared_ptr<ui::Layer>& layer() const { return layer_; }

    const std::shared_ptr<QueuePlayer>& player() const { return player_; }
    // Tells the watchers when the player is another one.
    void setPlayer(std::shared_ptr<QueuePlayer> player);
    // Calls `changed` after every change of player while the returned token lives.
    [[nodiscard]] std::shared_ptr<void> watchPlayer(std::function<void()> changed);
    const std::string& videoGravity() const { return videoGravity_; }
    void setVideoGravity(std::string gravity) { videoGravity_ = std::move(gravity); }
    // A picture of the current item has been shown.
    bool isReadyForDisplay() const { return readyForDisplay_; }

    // The picture's place in bounds of the size, for a picture of `picture` pixels.
    static ui::Rect videoRect(const std::string& gravity, PixelSize picture, ui::Size bounds);

    // From now on the pictures show on `view`, the GL view under the
    // toolkit's views whose overlay is the tree of `canvas` (the window's
    // layer) stretched over its drawable: at each of the view's frames a
    // newly decoded picture goes into a texture kept across frames and is
    // drawn scaled on the GPU under the toolkit's picture, where this layer
    // leaves a transparent hole (its captions stay in the toolkit). The
    // layer's place, its ancestors' clips, opacity and hiding follow the
    // tree. Null goes back to drawing with cairo and deletes the texture.
    void showOnGLView(const std::shared_ptr<glview::GLViewController>& view, const std::shared_ptr<ui::Layer>& canvas);
    bool showsOnGLView() const { return !glView_.expired(); }
    // Pictures sent to the GL view's texture so far.
    long glUploads() const { return glUploads_; }
    // Pictures drawn with cairo so far: converted straight into the canvas
    // (the picture lands pixel for pixel), or painted from the frame's pixels.
    long picturesConvertedInPlace() const { return picturesConvertedInPlace_; }
    long picturesPainted() const { return picturesPainted_; }

    // Where the layer's picture shows on the canvas (fractions of its
    // bounds), at the shared clock's time; none when it is not in the
    // canvas's tree or not shown.
    std::optional<glview::VideoPlacement> placementOnCanvas(const ui::Layer& canvas,
                                                           const std::shared_ptr<const VideoFrame>& frame) const;

private:
    void draw(cairo_t* cr, const ui::Rect& bounds);
    // Converts the picture into the canvas where it lands pixel for pixel, paints it elsewhere.
    void drawPicture(cairo_t* cr, PlayerItem& item, const std::shared_ptr<const VideoFrame>& shownFrame,
                     const ui::Rect& bounds, const ui::Rect& place);
    // The layer would draw another picture or caption than it drew last.
    bool pictureOutdated() const;
    void drawCaption(cairo_t* cr, const std::string& caption, const ui::Rect& bounds, const ui::Rect& place);
    // The GL view's frame: uploads a new picture and moves the plane.
    bool refreshGLView(glview::VideoPlane& plane);
    void leaveGLView();

    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    // The surface over the pixels of the frame painted last (which it keeps alive).
    std::shared_ptr<const VideoFrame> shownFrame_;
    std::unique_ptr<cairo_surface_t, SurfaceFree> shownSurface_;
    // What the layer drew last.
    std::shared_ptr<const VideoFrame> drawnFrame_;
    std::string drawnCaption_;
    long picturesConvertedInPlace_ = 0;
    long picturesPainted_ = 0;

    std::shared_ptr<ui::Layer> layer_;
    std::shared_ptr<QueuePlayer> player_;
    std::vector<std::weak_ptr<std::function<void()>>> playerWatchers_;
    std::string videoGravity_ = kLayerVideoGravityResizeAspect;
    bool readyForDisplay_ = false;

    std::weak_ptr<glview::GLViewController> glView_;
    std::weak_ptr<ui::Layer> canvas_;
    std::optional<VideoTexture> texture_;
    long glUploads_ = 0;
    std::string glCaption_;
};

}  // namespace media
