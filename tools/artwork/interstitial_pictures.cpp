#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// Sizes in points: the backdrops of the phone's and the tablet's screens (the
// tablet takes its "~ipad" files) and of the rendered 1920 by 1080 movie, and
// the corner logos of the screen and of the movie.
constexpr double kPhoneWidth = 568, kPhoneHeight = 320;
constexpr double kTabletWidth = 1024, kTabletHeight = 768;
constexpr double kMovieWidth = 1920, kMovieHeight = 1080;
constexpr double kLogoWidth = 150, kLogoHeight = 30;
constexpr double kMovieLogoScale = 2.5;

struct Category {
    const char* colour;
    Rgb base;
};

// The category colours of the interstitial.
constexpr Category kCategories[] = {
    {"blue", {0x2D / 255.0, 0x75 / 255.0, 0x94 / 255.0}},   {"green", {0x1C / 255.0, 0x92 / 255.0, 0x4D / 255.0}},
    {"silver", {0x6C / 255.0, 0x79 / 255.0, 0x7E / 255.0}}, {"yellow", {0xDF / 255.0, 0xAB / 255.0, 0x24 / 255.0}},
    {"red", {0xC5 / 255.0, 0x27 / 255.0, 0x26 / 255.0}},    {"plum", {0x67 / 255.0, 0x20 / 255.0, 0x3F / 255.0}},
};

// The backdrop of a category: its colour deepening downwards, a glow up
// right where the title card does not sit, broad light beams slanting across
// and the arcs of a rising horizon along the bottom, all in proportion to
// the picture's size.
void drawBackdrop(cairo_t* cr, double w, double h, const Rgb& base)
{
    const Rgb light = mix(base, hex(0xffffff), 0.14);
    const Rgb deep = mix(base, hex(0x000000), 0.62);
    paintVerticalGradient(cr, h, light, 0.45, base, deep);

    const double gx = 0.74 * w, gy = 0.3 * h;
    cairo_pattern_t* glow = cairo_pattern_create_radial(gx, gy, 0, gx, gy, 0.55 * w);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);

    // Beams: parallelograms leaning right, each a little fainter.
    const double beams[][2] = {{0.08, 0.10}, {0.30, 0.05}, {0.47, 0.16}, {0.78, 0.07}};
    for (int i = 0; i < 4; ++i) {
        const double x = beams[i][0] * w, width = beams[i][1] * w;
        cairo_move_to(cr, x + 0.25 * w, 0);
        cairo_line_to(cr, x + 0.25 * w + width, 0);
        cairo_line_to(cr, x + width, h);
        cairo_line_to(cr, x, h);
        cairo_close_path(cr);
        setColor(cr, hex(0xffffff), 0.055 - 0.008 * i);
        cairo_fill(cr);
    }

    // The horizon: wide arcs centred below the picture.
    cairo_set_line_width(cr, 0.004 * h);
    for (int i = 0; i < 5; ++i) {
        const double radius = (0.9 + 0.12 * i) * w;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.5 * w, h + radius - (0.16 + 0.05 * i) * h, radius, M_PI, 2 * M_PI);
        setColor(cr, hex(0xffffff), 0.10 - 0.015 * i);
        cairo_stroke(cr);
    }

    // Darker corners keep the eye on the middle.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(0.5 * w, 0.5 * h, 0.3 * w, 0.5 * w, 0.5 * h, 0.8 * w);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
}

// The horizon line along the top edge: a bright rule, strongest a third of
// the way in, with a glow fading down beneath it.
void drawHorizonLine(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(across, 0, 1, 1, 1, 0.15);
    cairo_pattern_add_color_stop_rgba(across, 0.35, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(across, 1, 1, 1, 1, 0.1);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, 0, 0, w, 0.15 * h);
    cairo_fill(cr);
    cairo_pattern_destroy(across);

    cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0.15 * h, 0, h);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 0, 0.15 * h, w, 0.85 * h);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// The corner logo: the sun beside "ORVANDELYTE" over a spaced "CHANNEL",
// white, drawn in the screen logo's points and scaled.
void drawCornerLogo(cairo_t* cr, double scale)
{
    cairo_scale(cr, scale, scale);
    setColor(cr, hex(0xffffff), 0.92);
    sunShape(cr, 15, 15, 6.5, 9, 14, 10, 0.18);
    cairo_fill(cr);
    drawText(cr, "ORVANDELYTE", 35, 2.5, TextStyle{"Gotham-Medium", 13, 1.1, Align::Left});
    setColor(cr, hex(0xffffff), 0.75);
    drawText(cr, "CHANNEL", 35.5, 18, TextStyle{"Gotham-Book", 7.5, 4.4, Align::Left});
}

}  // namespace

std::vector<Picture> interstitialPictures()
{
    std::vector<Picture> pictures;
    for (const auto& category : kCategories) {
        const Rgb base = category.base;
        const std::string name = std::string("OVL_background_") + category.colour;
        pictures.push_back({name, kPhoneWidth, kPhoneHeight,
                            [base](cairo_t* cr) { drawBackdrop(cr, kPhoneWidth, kPhoneHeight, base); }});
        pictures.push_back({name + "~ipad", kTabletWidth, kTabletHeight,
                            [base](cairo_t* cr) { drawBackdrop(cr, kTabletWidth, kTabletHeight, base); }});
        Picture movie{name + "_1080", kMovieWidth, kMovieHeight,
                      [base](cairo_t* cr) { drawBackdrop(cr, kMovieWidth, kMovieHeight, base); }};
        movie.singleScale = true;
        pictures.push_back(std::move(movie));
    }
    pictures.push_back({"OVL_horizonline", kPhoneWidth, 8, [](cairo_t* cr) { drawHorizonLine(cr, kPhoneWidth, 8); }});
    pictures.push_back({"OVL_horizonline~ipad", kTabletWidth, 14, [](cairo_t* cr) { drawHorizonLine(cr, kTabletWidth, 14); }});
    pictures.push_back({"OVL_horizonline_1080", kMovieWidth, 26, [](cairo_t* cr) { drawHorizonLine(cr, kMovieWidth, 26); }});
    pictures.push_back({"logo_interstitial", kLogoWidth, kLogoHeight, [](cairo_t* cr) { drawCornerLogo(cr, 1); }});
    pictures.push_back({"logo_interstitial_1080", kLogoWidth * kMovieLogoScale, kLogoHeight * kMovieLogoScale,
                        [](cairo_t* cr) { drawCornerLogo(cr, kMovieLogoScale); }});
    return pictures;
}

}  // namespace artwork
