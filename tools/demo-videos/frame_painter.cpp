#include "tools/demo-videos/frame_painter.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/plain_text_line.h"
#include "tools/demo-videos/key-art/key_art.h"

namespace demo_videos {

namespace {

constexpr double kTitleSeconds = 1.5;

void setColour(cairo_t* cairo, Rgb c) { cairo_set_source_rgb(cairo, c.red / 255.0, c.green / 255.0, c.blue / 255.0); }

void showCentred(cairo_t* cairo, const std::string& text, double size, double centreX, double y)
{
    const ui::PlainTextLine line(text, "DejaVu Sans", size, PANGO_WEIGHT_BOLD);
    const ui::Rect ink = line.inkExtents();
    line.draw(cairo, {centreX - ink.width() / 2 - ink.minX(), y});
}

void showAt(cairo_t* cairo, const std::string& text, double size, PangoWeight weight, double x, double y)
{
    ui::PlainTextLine(text, "DejaVu Sans", size, weight).draw(cairo, {x, y});
}

// The scene behind a clip's title: the key art of the category the clip would belong to.
key_art::Subject titleScene(const DemoClip& clip)
{
    const char* category = clip.name == "harbour-morning" ? "Tropical" : clip.name == "workshop-hour" ? "Culture" : "Science & Nature";
    return {key_art::sceneForCategory(category), key_art::textSeed(clip.name)};
}

}  // namespace

FramePainter::FramePainter(const DemoClip& clip)
    : clip_(clip),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, clip.width, clip.height)),
      cairo_(cairo_create(surface_))
{
}

FramePainter::~FramePainter()
{
    if (titleCard_) cairo_pattern_destroy(titleCard_);
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

cairo_surface_t* FramePainter::paint(int index)
{
    const double seconds = static_cast<double>(index) / kFramesPerSecond;
    setColour(cairo_, clip_.background);
    cairo_paint(cairo_);
    setColour(cairo_, clip_.sidebar);
    cairo_rectangle(cairo_, 0, 0, clip_.width / 8.0, clip_.height);
    cairo_fill(cairo_);
    if (seconds < kTitleSeconds)
        paintTitle(seconds);
    else
        paintShapes(seconds);
    paintClock(seconds);
    cairo_surface_flush(surface_);
    return surface_;
}

void FramePainter::centredText(const std::string& text, double size, double y)
{
    // Centred in the picture right of the sidebar.
    showCentred(cairo_, text, size, clip_.width * 9.0 / 16.0, y);
}

void FramePainter::paintTitle(double seconds)
{
    if (!titleCard_) titleCard_ = drawTitleCard();
    cairo_set_source(cairo_, titleCard_);
    // The card fades in over its first half second.
    cairo_paint_with_alpha(cairo_, std::min(1.0, seconds / 0.5 + 1.0 / kFramesPerSecond));
}

cairo_pattern_t* FramePainter::drawTitleCard()
{
    const double w = clip_.width, h = clip_.height, left = w / 8.0;
    cairo_push_group(cairo_);
    cairo_save(cairo_);
    cairo_translate(cairo_, left, 0);
    key_art::paint(cairo_, titleScene(clip_), w - left, h);
    cairo_restore(cairo_);
    // The sky darkens into the background colour at the top, so the upper
    // right corner keeps it; the foot darkens under the title and the clock.
    const double r = clip_.background.red / 255.0, g = clip_.background.green / 255.0, b = clip_.background.blue / 255.0;
    cairo_pattern_t* top = cairo_pattern_create_linear(0, 0, 0, h * 0.45);
    cairo_pattern_add_color_stop_rgba(top, 0.35, r, g, b, 1);
    cairo_pattern_add_color_stop_rgba(top, 1, r, g, b, 0);
    cairo_set_source(cairo_, top);
    cairo_rectangle(cairo_, left, 0, w - left, h * 0.45);
    cairo_fill(cairo_);
    cairo_pattern_destroy(top);
    cairo_pattern_t* foot = cairo_pattern_create_linear(0, h * 0.5, 0, h);
    cairo_pattern_add_color_stop_rgba(foot, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(foot, 1, 0, 0, 0, 0.7);
    cairo_set_source(cairo_, foot);
    cairo_rectangle(cairo_, left, h * 0.5, w - left, h * 0.5);
    cairo_fill(cairo_);
    cairo_pattern_destroy(foot);
    // The title in the lower left corner, clear of the player's controls in the middle.
    setColour(cairo_, clip_.accent);
    showAt(cairo_, clip_.title, h * 0.08, PANGO_WEIGHT_BOLD, left + h * 0.06, h * 0.73);
    showAt(cairo_, clip_.strapline, h * 0.042, PANGO_WEIGHT_NORMAL, left + h * 0.06, h * 0.8);
    return cairo_pop_group(cairo_);
}

void FramePainter::paintShapes(double seconds)
{
    const double w = clip_.width, h = clip_.height;
    const double t = seconds - kTitleSeconds;
    // A disc sweeps left and right, a square turns, a triangle bounces; all
    // stay between 20 % and 85 % of the width and 20 % and 80 % of the height.
    const double sweep = 0.5 - 0.5 * std::cos(t * 0.9);
    setColour(cairo_, clip_.accent);
    cairo_arc(cairo_, w * (0.28 + 0.45 * sweep), h * 0.38, h * 0.08, 0, 2 * M_PI);
    cairo_fill(cairo_);

    cairo_save(cairo_);
    cairo_translate(cairo_, w * 0.45, h * 0.62);
    cairo_rotate(cairo_, t * 1.3);
    cairo_set_source_rgb(cairo_, 0.95, 0.95, 0.95);
    cairo_rectangle(cairo_, -h * 0.07, -h * 0.07, h * 0.14, h * 0.14);
    cairo_fill(cairo_);
    cairo_restore(cairo_);

    const double bounce = std::fabs(std::sin(t * 2.1));
    const double apexY = h * (0.62 - 0.3 * bounce);
    cairo_set_source_rgb(cairo_, 0.98, 0.78, 0.20);
    cairo_move_to(cairo_, w * 0.72, apexY);
    cairo_line_to(cairo_, w * 0.72 + h * 0.08, apexY + h * 0.16);
    cairo_line_to(cairo_, w * 0.72 - h * 0.08, apexY + h * 0.16);
    cairo_close_path(cairo_);
    cairo_fill(cairo_);
}

void FramePainter::paintClock(double seconds)
{
    const int tenths = static_cast<int>(std::lround(seconds * 10));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
    cairo_set_source_rgb(cairo_, 1, 1, 1);
    centredText(text, clip_.height * 0.07, clip_.height * 0.93);
}

}  // namespace demo_videos
