// The tablet player's frame against a bare GL loop of the same size. While
// the player is up the main view pauses its GL loop, and the window host
// composes the toolkit views over the kept frame: the player's chrome (its
// control bar, whose time and knob move every 0.1 s, the back button and the
// home logo) and the video, a new decoded 720p picture every second frame
// (30 fps shown at 60). The video goes to the GL view as a texture of its
// own, uploaded when a new picture comes and scaled on the GPU under the
// chrome, as the tablet player shows it (BM_PlayerFrame); the
// `...ThroughToolkit` cases draw it into the toolkit's picture with cairo
// instead, as before. One iteration is one displayed frame, finished with
// glFinish. Beside them in the same run: the GL view's own running frame (a
// clear that changes every frame, nothing over it), and the player's frame
// with the video alone (no chrome), which tells the chrome's share.
// Run headless (EGL_PLATFORM=surfaceless), best with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "platform/media/player_layer.h"
#include "platform/media/video_frame.h"
#include "platform/media/video_texture.h"
#include "platform/ui/button.h"
#include "platform/ui/gl_view_content.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_host.h"
#include "tablet/player/video_control_view.h"

namespace {

using ui::Rect;
using ui::View;

constexpr double kDisplayFrame = 1.0 / 60;
constexpr int kVideoPictures = 30;

std::shared_ptr<glview::GLViewController> makeGLView(long* frames)
{
    glview::keepDriverLoaded();
    glview::GLViewOptions options;
    options.width = 1024;
    options.height = 768;
    options.scale = 2;
    auto controller = std::make_shared<glview::GLViewController>(options);
    controller->setDelegate({nullptr, [frames] {
                                 glClearColor(0.1f, 0.2f, float((*frames)++ % 60) / 60.0f, 1);
                                 glClear(GL_COLOR_BUFFER_BIT);
                             },
                             nullptr, nullptr});
    controller->startAnimation();
    return controller;
}

// A second of decoded 1280 × 720 pictures, each different all over: a
// gradient that drifts and a disc that moves.
std::vector<ui::ImageRef> videoPictures()
{
    std::vector<ui::ImageRef> pictures;
    for (int i = 0; i < kVideoPictures; ++i) {
        pictures.push_back(ui::Image::draw({1280, 720}, 1, [i](cairo_t* cr) {
            cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 1280, 720);
            cairo_pattern_add_color_stop_rgb(sky, 0, 0.2 + 0.02 * i, 0.3, 0.5);
            cairo_pattern_add_color_stop_rgb(sky, 1, 0.6, 0.35, 0.2 + 0.015 * i);
            cairo_set_source(cr, sky);
            cairo_paint(cr);
            cairo_pattern_destroy(sky);
            cairo_arc(cr, 200 + 30 * i, 360 + 120 * std::sin(i / 5.0), 90, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.95, 0.85, 0.6);
            cairo_fill(cr);
        }));
    }
    return pictures;
}

// The same pictures as the decoder hands them out (cairo's ARGB32 layout).
std::vector<std::shared_ptr<const media::VideoFrame>> decodedFrames(const std::vector<ui::ImageRef>& pictures)
{
    std::vector<std::shared_ptr<const media::VideoFrame>> frames;
    for (const auto& picture : pictures) {
        auto frame = media::VideoFrame::make(1280, 720, 0);
        cairo_surface_t* surface = picture->surface();
        cairo_surface_flush(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < 720; ++y)
            std::copy_n(cairo_image_surface_get_data(surface) + std::ptrdiff_t(y) * stride, frame->stride, frame->row(y));
        frames.push_back(frame);
    }
    return frames;
}

enum class VideoPath { GLTexture, ThroughToolkit };

// The player's screen over the paused GL view.
struct PlayerFrame {
    PlayerFrame(bool withChrome, VideoPath path) : path(path)
    {
        ui::Screen::main().setBounds(Rect::make(0, 0, 1024, 768));
        ui::Screen::main().setScale(2);
        gl = makeGLView(&glFrames);
        gl->frame();
        window = View::make<ui::Window>(Rect::make(0, 0, 1024, 768));
        auto root = View::make(Rect::make(0, 0, 1024, 768));
        root->setBackgroundColor(ui::Color::black());
        if (path == VideoPath::ThroughToolkit) {
            video = View::make<ui::ImageView>(Rect::make(0, 0, 1024, 568));
            video->setContentMode(ui::ContentMode::ScaleAspectFit);
            video->setBackgroundColor(ui::Color::black());
            root->addSubview(video);
        } else {
            // The player layer's hole, through which the GL view's video shows.
            auto hole = View::make(Rect::make(0, 0, 1024, 568));
            hole->layer()->setDrawer([](cairo_t* cr, const ui::Rect& bounds) {
                cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                cairo_fill(cr);
            });
            root->addSubview(hole);
        }
        if (withChrome) {
            bar = OVL::OVLVideoControlView::make(Rect::make(0, 524, 1024, 70));
            bar->updateView(false);
            bar->setPlaying(true);
            root->addSubview(bar);
            auto back = View::make<ui::Button>(Rect::make(25, 719, 400, 30), ui::ButtonType::Custom);
            back->setTitle("WATCH OUR VIDEOS");
            back->setImage(ui::Image::named("1_Global/back-arrow-blue"));
            root->addSubview(back);
            auto logo = ui::Image::named("1_Global/orvandelyte-logo");
            auto home = View::make<ui::Button>(Rect{{1024 - logo->size().width - 16, 768 - logo->size().height - 16},
                                                    logo->size()},
                                               ui::ButtonType::Custom);
            home->setImage(logo);
            root->addSubview(home);
        }
        window->addSubview(root);
        host = std::make_unique<ui::WindowHost>(window, ui::WindowHostOptions{});
        host->setGLContent(std::make_shared<ui::GLViewContent>(gl, nullptr));
        host->frame();
        // The main view pauses its loop while the player is up.
        gl->stopAnimation();
        if (path == VideoPath::GLTexture) showFramesOnGLView();
    }

    // The player layer's work at each GL frame: the current picture into the
    // kept texture when it is new, placed over the video view's area.
    void showFramesOnGLView()
    {
        frames = decodedFrames(pictures);
        const ui::Rect place = media::PlayerLayer::videoRect(media::kLayerVideoGravityResizeAspect, {1280, 720},
                                                             {1024, 568});
        placement.area = {0, 0, 1, 568.0f / 768};
        placement.picture = glview::PlaneRect{float(place.minX() / 1024), float(place.minY() / 768),
                                              float(place.maxX() / 1024), float(place.maxY() / 768)};
        gl->showVideo(this, [this](glview::VideoPlane& plane) {
            const bool uploaded = texture.upload(frames[std::size_t(shownPicture) % frames.size()], plane);
            return plane.place(placement) || uploaded;
        });
    }

    void frame()
    {
        ++displayFrames;
        foundation::RunLoop::main().advance(kDisplayFrame);
        if (displayFrames % 2 == 0) {
            shownPicture = displayFrames / 2;
            if (path == VideoPath::ThroughToolkit) video->setImage(pictures[std::size_t(shownPicture) % pictures.size()]);
        }
        if (bar && displayFrames % 6 == 0) bar->time(displayFrames * kDisplayFrame, 1200);
        gl->frame();
        host->frame();
    }

    foundation::ScopedVirtualTime time;
    VideoPath path;
    long glFrames = 0;
    long displayFrames = 0;
    long shownPicture = 0;
    std::vector<ui::ImageRef> pictures = videoPictures();
    std::vector<std::shared_ptr<const media::VideoFrame>> frames;
    media::VideoTexture texture;
    glview::VideoPlacement placement;
    std::shared_ptr<glview::GLViewController> gl;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ImageView> video;
    std::shared_ptr<OVL::OVLVideoControlView> bar;
    std::unique_ptr<ui::WindowHost> host;
};

void BM_BareGLLoop(benchmark::State& state)
{
    static long frames = 0;
    static auto bare = makeGLView(&frames);
    bare->frame();
    for (auto _ : state) {
        bare->frame();
        glFinish();
    }
}
BENCHMARK(BM_BareGLLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void playerFrames(benchmark::State& state, PlayerFrame& player)
{
    for (auto _ : state) {
        player.frame();
        glFinish();
    }
}

void BM_PlayerFrame(benchmark::State& state)
{
    static PlayerFrame player(true, VideoPath::GLTexture);
    playerFrames(state, player);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlayerFrameVideoOnly(benchmark::State& state)
{
    static PlayerFrame player(false, VideoPath::GLTexture);
    playerFrames(state, player);
}
BENCHMARK(BM_PlayerFrameVideoOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlayerFrameThroughToolkit(benchmark::State& state)
{
    static PlayerFrame player(true, VideoPath::ThroughToolkit);
    playerFrames(state, player);
}
BENCHMARK(BM_PlayerFrameThroughToolkit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
