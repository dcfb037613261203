// The tablet's frame with toolkit chrome over its GL view: a 1024 × 768
// point GL view at scale 2 (2048 × 1536 pixels) under a window of the same
// size holding a player bar (buttons, labels, a slider on a translucent
// strip). One iteration is one displayed frame: the GL view's frame and the
// window host's frame. Beside them, the same GL view's frame without any
// chrome, to compare in one run (best with --benchmark_repetitions and
// --benchmark_enable_random_interleaving on a loaded machine). The CPU column
// is the whole process's CPU time a frame, the software rasteriser's threads
// included: the work a frame costs, which a loaded machine delays but does
// not change. Run headless (EGL_PLATFORM=surfaceless).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/gl_view_content.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/window_host.h"

namespace {

using ui::Rect;
using ui::View;

// The tablet's GL view, drawing a scene that changes every frame.
struct GLScene {
    GLScene()
    {
        glview::keepDriverLoaded();
        glview::GLViewOptions options;
        options.width = 1024;
        options.height = 768;
        options.scale = 2;
        controller = std::make_shared<glview::GLViewController>(options);
        controller->setDelegate({nullptr, [this] {
                                     glClearColor(0.1f, 0.2f, float(frames++ % 60) / 60.0f, 1);
                                     glClear(GL_COLOR_BUFFER_BIT);
                                 },
                                 nullptr, nullptr});
        controller->startAnimation();
    }

    std::shared_ptr<glview::GLViewController> controller;
    long frames = 0;
};

struct TabletFrame {
    TabletFrame()
    {
        ui::Screen::main().setBounds(Rect::make(0, 0, 1024, 768));
        ui::Screen::main().setScale(2);
        window = View::make<ui::Window>(Rect::make(0, 0, 1024, 768));
        auto bar = View::make(Rect::make(0, 668, 1024, 100));
        bar->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.6));
        for (int i = 0; i < 3; ++i) {
            auto button = View::make<ui::Button>(Rect::make(20 + 90 * i, 28, 80, 44));
            button->setTitle(i == 1 ? "Pause" : i == 0 ? "Back" : "Share");
            bar->addSubview(button);
        }
        elapsed = View::make<ui::Label>(Rect::make(300, 38, 80, 24));
        elapsed->setText("00:00");
        elapsed->setTextColor(ui::Color::rgba(1, 1, 1, 1));
        bar->addSubview(elapsed);
        auto slider = View::make<ui::Slider>(Rect::make(390, 38, 520, 24));
        bar->addSubview(slider);
        auto title = View::make<ui::Label>(Rect::make(20, 20, 600, 30));
        title->setText("Harbour Lights — Episode 4: The Night Ferry");
        title->setTextColor(ui::Color::rgba(1, 1, 1, 1));
        window->addSubview(title);
        window->addSubview(bar);
        host = std::make_unique<ui::WindowHost>(window, ui::WindowHostOptions{});
        host->setGLContent(std::make_shared<ui::GLViewContent>(gl.controller, nullptr));
    }

    void frame()
    {
        gl.controller->frame();
        host->frame();
    }

    foundation::ScopedVirtualTime time;
    GLScene gl;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Label> elapsed;
    std::unique_ptr<ui::WindowHost> host;
};

TabletFrame& tablet()
{
    static TabletFrame shared;
    return shared;
}

// The same GL view's frame with no chrome over it: what the chrome costs is
// measured against this.
void BM_FrameWithoutChrome(benchmark::State& state)
{
    static GLScene bare;
    bare.controller->frame();
    for (auto _ : state) {
        bare.controller->frame();
        glFinish();
    }
}
BENCHMARK(BM_FrameWithoutChrome)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The chrome stays as it is: the usual frame while a video plays.
void BM_FrameUnderStillChrome(benchmark::State& state)
{
    auto& t = tablet();
    t.frame();
    for (auto _ : state) {
        t.frame();
        glFinish();
    }
}
BENCHMARK(BM_FrameUnderStillChrome)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The elapsed-time label changes every frame: the toolkit layer is drawn and
// uploaded again each time.
void BM_FrameUnderChangingChrome(benchmark::State& state)
{
    auto& t = tablet();
    int second = 0;
    for (auto _ : state) {
        ++second;
        t.elapsed->setText((second / 60 < 10 ? "0" : "") + std::to_string(second / 60) + ":" +
                           (second % 60 < 10 ? "0" : "") + std::to_string(second % 60));
        t.frame();
        glFinish();
    }
}
BENCHMARK(BM_FrameUnderChangingChrome)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
