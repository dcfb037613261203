// Draws a still phone screen of eight pictures scaled into their frames, as
// the grids and show pages show downloaded stills, at scale 2: through the
// image views (their scaled copies), and, in the same run, with each
// picture scaled by cairo at every draw as the image views did before.
// One iteration is one whole frame.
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

// Two columns of four 150 × 120 point frames on a 320 × 568 window.
struct Screen {
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::vector<std::shared_ptr<ui::ImageView>> views;

    Screen()
    {
        window->setBackgroundColor(ui::Color::hex(0x1B1F24));
        for (int i = 0; i < 8; ++i) {
            auto view = ui::View::make<ui::ImageView>(ui::Rect::make(8 + (i % 2) * 156, 20 + (i / 2) * 136, 150, 120));
            view->setContentMode(ui::ContentMode::ScaleAspectFill);
            view->setImage(still(i));
            window->addSubview(view);
            views.push_back(view);
        }
        window->layoutIfNeeded();
    }
};

void BM_ImageViewsFromScaledCopies(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) benchmark::DoNotOptimize(ui::Renderer::renderImage(*screen.window->layer(), kScale));
    state.counters["copies_made"] = screen.views.front()->scaledPicture().builds();
}

// The image views drawing as before: each one switches between its image
// and a highlighted image over the same bitmap at every draw, so no draw
// is the same as the last one and every picture is scaled by cairo as it
// is drawn.
void BM_ImageViewsScalingAtEveryDraw(benchmark::State& state)
{
    Screen screen;
    for (const auto& view : screen.views)
        view->setHighlightedImage(view->image()->withRenderingMode(ui::ImageRenderingMode::Automatic));
    bool highlighted = false;
    for (auto _ : state) {
        highlighted = !highlighted;
        for (const auto& view : screen.views) view->setHighlighted(highlighted);
        benchmark::DoNotOptimize(ui::Renderer::renderImage(*screen.window->layer(), kScale));
    }
    state.counters["copies_made"] = screen.views.front()->scaledPicture().builds();
}

BENCHMARK(BM_ImageViewsFromScaledCopies)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ImageViewsScalingAtEveryDraw)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
