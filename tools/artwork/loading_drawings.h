#pragma once

#include <cairo.h>

#include "tools/artwork/drawing.h"

namespace artwork {

// The drawings the loading screens of the phone and the tablet share.

// Where the screen's rotating sun sits on a background, in points.
struct SunSpot {
    double x, y;
};

// A loading background of width × height points: the channel's colour
// deepening towards the edges, a glow and faint rays behind the sun's spot,
// and rolling hills along the bottom.
void drawLoadingBackground(cairo_t* cr, const Rgb& base, double width, double height, SunSpot sun);

// The word mark, 250 × 66 points: "ORVANDELYTE" over "CHANNEL", the latter
// between two rules or, with channelOnBar, on a bar of the word's colour.
void drawWordMark(cairo_t* cr, const Rgb& word, const Rgb& channel, bool channelOnBar);
inline constexpr double kWordMarkWidth = 250;
inline constexpr double kWordMarkHeight = 66;

// A full-screen notice: a dark night-blue ground, the sun mark and word mark
// near the top, a pictogram, a title and a paragraph, centred across the
// width; `top` moves everything but the ground down.
struct NoticeFrame {
    double width, height, top;
};
using Pictogram = void (*)(cairo_t*, double cx, double cy);
void drawNotice(cairo_t* cr, const char* title, const char* body, Pictogram pictogram, NoticeFrame frame);
// Wi-Fi arcs crossed out.
void noConnectionPictogram(cairo_t* cr, double cx, double cy);
// A download arrow into a tray, in a ring.
void updatePictogram(cairo_t* cr, double cx, double cy);

}  // namespace artwork
