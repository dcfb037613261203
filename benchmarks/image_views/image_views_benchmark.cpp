// Draws a phone screen of eight image views showing 1280 × 720 stills
// scaled into their frames (as grids and show pages show downloaded
// pictures) at scale 2, still and scrolling by whole pixels. One iteration
// is one whole frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace {

constexpr double kScale = 2;

// A 1280 × 720 still: a gradient under stripes and a disc.
ui::ImageRef still(int index)
{
    return ui::Image::draw({1280, 720}, 1, [index](cairo_t* cr) {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 1280, 720);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.1 * index, 0.3, 0.6);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.8, 0.5, 0.1 * index);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        for (int x = 0; x < 1280; x += 40) cairo_rectangle(cr, x, 0, 8, 720);
        cairo_fill(cr);
        cairo_arc(cr, 640, 360, 200, 0, 2 * M_PI);
        cairo_fill(cr);
    });
}

// Two columns of four 150 × 120 point frames on a 320 × 568 window, in a
// holder that scrolls them.
struct Screen {
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    ui::ViewRef holder = ui::View::make(window->bounds());
    std::vector<std::shared_ptr<ui::ImageView>> views;

    Screen()
    {
        window->setBackgroundColor(ui::Color::hex(0x1B1F24));
        window->addSubview(holder);
        for (int i = 0; i < 8; ++i) {
            auto view = ui::View::make<ui::ImageView>(ui::Rect::make(8 + (i % 2) * 156, 20 + (i / 2) * 136, 150, 120));
            view->setContentMode(ui::ContentMode::ScaleAspectFill);
            view->setImage(still(i));
            holder->addSubview(view);
            views.push_back(view);
        }
        window->layoutIfNeeded();
    }
};

// The whole still screen drawn again in each frame.
void BM_StillPictures(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) benchmark::DoNotOptimize(ui::Renderer::renderImage(*screen.window->layer(), kScale));
}

// The pictures scroll 2 points (4 pixels) a frame, down 40 frames and back.
void BM_ScrollingPictures(benchmark::State& state)
{
    Screen screen;
    int frame = 0;
    for (auto _ : state) {
        const int step = frame++ % 80;
        const double y = 2.0 * (step < 40 ? step : 80 - step);
        screen.holder->setBounds(ui::Rect::make(0, y, 320, 568));
        benchmark::DoNotOptimize(ui::Renderer::renderImage(*screen.window->layer(), kScale));
    }
}

BENCHMARK(BM_StillPictures)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ScrollingPictures)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
