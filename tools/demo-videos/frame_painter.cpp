#include "tools/demo-videos/frame_painter.h"

#include <cmath>
#include <cstdio>

namespace demo_videos {

namespace {

constexpr double kTitleSeconds = 1.5;

void setColour(cairo_t* cairo, Rgb c) { cairo_set_source_rgb(cairo, c.red / 255.0, c.green / 255.0, c.blue / 255.0); }

void showCentred(cairo_t* cairo, const std::string& text, double size, double centreX, double y)
{
    cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cairo, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    cairo_move_to(cairo, centreX - extents.width / 2 - extents.x_bearing, y);
    cairo_show_text(cairo, text.c_str());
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
    const double h = clip_.height;
    setColour(cairo_, clip_.accent);
    cairo_push_group(cairo_);
    centredText(clip_.title, h * 0.11, h * 0.48);
    cairo_select_font_face(cairo_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    centredText(clip_.strapline, h * 0.05, h * 0.60);
    cairo_pop_group_to_source(cairo_);
    // The card fades in over its first half second.
    cairo_paint_with_alpha(cairo_, std::min(1.0, seconds / 0.5 + 1.0 / kFramesPerSecond));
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
