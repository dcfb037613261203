/*
 * Draws the shared loading and notice artwork onto a cairo context, in points. Later shapes cover
 * earlier ones, so the order of the calls is the order of the layers. drawNotice receives its
 * pictogram as a function pointer and hands it an empty path and a centre; the pictograms here are
 * written to that signature and reuse the notice's colours. Nothing is remembered between calls,
 * but settings such as the colour and the line width mostly stay on the context after a function
 * returns.
 */
#include "tools/artwork/loading_drawings.h"

#include <cmath>

namespace artwork {

namespace {

// Used twice: as the top of the notice's ground and as the gap cut around the cross in
// noConnectionPictogram, which blends in only while the two stay alike.
const Rgb kNoticeTop = hex(0x17273f);
const Rgb kNoticeBottom = hex(0x080d16);
const Rgb kAccent = hex(0xf0b41c);

}  // namespace

void drawNotice(cairo_t* cr, const char* title, const char* body, Pictogram pictogram, NoticeFrame frame)
{
    const double w = frame.width, h = frame.height, top = frame.top;
    // The gradient spans the full height and ignores `top`, so a shifted notice still has its
    // ground from edge to edge.
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(ground, 0, kNoticeTop.r, kNoticeTop.g, kNoticeTop.b);
    cairo_pattern_add_color_stop_rgb(ground, 1, kNoticeBottom.r, kNoticeBottom.g, kNoticeBottom.b);
    cairo_set_source(cr, ground);
    cairo_paint(cr);
    cairo_pattern_destroy(ground);

    setColor(cr, kAccent);
    sunShape(cr, w / 2, top + 74, 9, 12, 22, 12, 0.17);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff), 0.75);
    drawText(cr, "ORVANDELYTE CHANNEL", w / 2, top + 106, TextStyle{"Gotham-Medium", 11, 3, Align::Center});

    // The text leaves a current point behind: the pictogram starts afresh.
    cairo_new_path(cr);
    pictogram(cr, w / 2, top + 226);

    setColor(cr, hex(0xffffff));
    // The rule and the body hang from the measured title height, so a taller title pushes both
    // down. A height of 25 puts the rule at top + 335 and the body at top + 351.
    const double titleHeight = drawText(cr, title, w / 2, top + 300, TextStyle{"Gotham-Medium", 21, 2, Align::Center});
    setColor(cr, kAccent);
    cairo_rectangle(cr, w / 2 - 24, top + 300 + titleHeight + 10, 48, 2);
    cairo_fill(cr);
    setColor(cr, hex(0xd9dee8));
    drawText(cr, body, w / 2, top + 300 + titleHeight + 26, TextStyle{"Gotham-Book", 14, 0, Align::Center, 250});
}

void noConnectionPictogram(cairo_t* cr, double cx, double cy)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 7);
    // Angles grow clockwise because y points down, so negative ones lie above the centre. Each arc
    // spans 0.56 pi, about 101 degrees, evenly about straight up.
    for (double r : {22.0, 40.0, 58.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + 24, r, -M_PI * 0.78, -M_PI * 0.22);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy + 24, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    // The same diagonal is drawn twice: 14 wide in the ground's colour, then 7 wide in red. That
    // leaves a gap of 3.5 points on either side of the red line, which parts it from the arcs.
    setColor(cr, kNoticeTop);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, cx - 46, cy - 40);
    cairo_line_to(cr, cx + 46, cy + 44);
    cairo_stroke(cr);
    setColor(cr, hex(0xe2483d));
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, cx - 46, cy - 40);
    cairo_line_to(cr, cx + 46, cy + 44);
    cairo_stroke(cr);
}

void updatePictogram(cairo_t* cr, double cx, double cy)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 5);
    // Expects an empty path: cairo_arc would otherwise draw a line from the current point to the
    // ring. drawNotice clears the path before the call.
    cairo_arc(cr, cx, cy, 58, 0, 2 * M_PI);
    cairo_stroke(cr);
    setColor(cr, kAccent);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, cx, cy - 30);
    cairo_line_to(cr, cx, cy + 14);
    // The head's sides run 18 points across and 18 up from the tip, so they stand at 45 degrees.
    cairo_move_to(cr, cx - 18, cy - 4);
    cairo_line_to(cr, cx, cy + 14);
    cairo_line_to(cr, cx + 18, cy - 4);
    cairo_stroke(cr);
    setColor(cr, hex(0xffffff));
    cairo_move_to(cr, cx - 28, cy + 18);
    cairo_line_to(cr, cx - 28, cy + 30);
    cairo_line_to(cr, cx + 28, cy + 30);
    cairo_line_to(cr, cx + 28, cy + 18);
    cairo_stroke(cr);
}

void drawLoadingBackground(cairo_t* cr, const Rgb& base, double width, double height, SunSpot sun)
{
    const double w = width, h = height;
    const Rgb light = mix(base, hex(0xffffff), 0.22);
    const Rgb deep = mix(base, hex(0x000000), 0.45);
    paintVerticalGradient(cr, h, light, 0.55, base, deep);

    const double cx = sun.x, cy = sun.y;
    cairo_save(cr);
    for (int i = 0; i < 24; ++i) {
        // One ray every 15 degrees, each 0.1 radian or about 5.7 degrees wide, all gathered in one
        // path and filled once.
        const double a = 2 * M_PI * i / 24;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 900 * std::cos(a - 0.05), cy + 900 * std::sin(a - 0.05));
        cairo_line_to(cr, cx + 900 * std::cos(a + 0.05), cy + 900 * std::sin(a + 0.05));
        cairo_close_path(cr);
    }
    // The rays fade to nothing 420 points out, well before the wedges end at 900, so their cut
    // ends don't show.
    cairo_pattern_t* rays = cairo_pattern_create_radial(cx, cy, 20, cx, cy, 420);
    cairo_pattern_add_color_stop_rgba(rays, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(rays, 1, 1, 1, 1, 0);
    cairo_set_source(cr, rays);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(rays);
    cairo_restore(cr);

    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 170);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.30);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);

    // Two ranges of hills, the nearer one darker.
    const struct {
        // Measured in points up from the bottom edge, not in proportion to the height. The two
        // sines together swing at most 1.5 times the amplitude: the far crest stays between h -
        // 144 and h - 96, the near one between h - 96 and h - 60, so the far range never dips
        // below the near one's crest.
        double top, amplitude, phase, shade, alpha;
    } ranges[] = {{h - 120, 16, 0.6, 0.30, 0.55}, {h - 78, 12, 2.1, 0.55, 0.8}};
    for (const auto& range : ranges) {
        cairo_move_to(cr, 0, h);
        // Steps of 4 land exactly on the right edge when the width is a multiple of 4, as 320 is.
        for (double x = 0; x <= w; x += 4)
            cairo_line_to(cr, x, range.top + range.amplitude * std::sin(x / 53.0 + range.phase) +
                                     range.amplitude * 0.5 * std::sin(x / 23.0 + range.phase * 2));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        setColor(cr, mix(base, hex(0x000000), range.shade), range.alpha);
        cairo_fill(cr);
    }
}

void drawWordMark(cairo_t* cr, const Rgb& word, const Rgb& channel, bool channelOnBar)
{
    const double w = kWordMarkWidth;
    TextStyle wordStyle{"Gotham-Medium", 31, 1.5, Align::Center};
    setColor(cr, word);
    drawText(cr, "ORVANDELYTE", w / 2, 0, wordStyle);
    TextStyle channelStyle{"Gotham-Book", 12, 6, Align::Center};
    // Measured before anything is drawn around it, since the bar and the rules both take their
    // ends from it. At a width of 100 the bar runs from 63 to 187, and the rules from 18 to 65 and
    // from 185 to 232.
    const double channelWidth = textWidth(cr, "CHANNEL", channelStyle);
    const double y = 44;
    if (channelOnBar) {
        // The bar takes the word's colour and "CHANNEL" is drawn over it, so `word` and `channel`
        // must differ for the lettering to show.
        setColor(cr, word);
        roundedRectangle(cr, w / 2 - channelWidth / 2 - 12, y - 3, channelWidth + 24, 20, 3);
        cairo_fill(cr);
    } else {
        setColor(cr, channel, 0.85);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 18, y + 7.5);
        cairo_line_to(cr, w / 2 - channelWidth / 2 - 10, y + 7.5);
        cairo_move_to(cr, w / 2 + channelWidth / 2 + 10, y + 7.5);
        cairo_line_to(cr, w - 18, y + 7.5);
        cairo_stroke(cr);
    }
    setColor(cr, channel);
    // Letter spacing adds space after the last letter too: shift by half of it.
    drawText(cr, "CHANNEL", w / 2 + channelStyle.letterSpacing / 2, y, channelStyle);
}

}  // namespace artwork
