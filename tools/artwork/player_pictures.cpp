/*
 * Draws the player's controls and lists them as pictures. Each symbol function builds a path in
 * the fixed coordinates of its picture, centred on (22, 22) for the 44-point buttons, and then
 * fills it or hands it to stroke(). Both fill and stroke empty the path, so every part is finished
 * before the next one starts unless the path is deliberately kept. The list at the end binds each
 * symbol to a colour, mostly as a white picture and a gold "_active" one.
 */
#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"
#include "tools/artwork/player_symbols.h"

namespace artwork {

namespace {

// The player's buttons: white line pictures on the dark bar, gold while
// pressed or on. Each button picture is 44 points square with the symbol in
// the middle.
constexpr double kSide = 44;
// The width stroke() applies; drawArrow and drawHandle set their own.
constexpr double kLine = 2;
const Rgb kWhite = hex(0xffffff);
const Rgb kGold = hex(0xf0b41c);

}  // namespace

// Strokes the path the caller has built and leaves it empty. Width, caps and joins are set on each
// call, so the result doesn't depend on what an earlier drawing left on the context. This function
// and the five symbols after it lie outside the unnamed namespace, so other source files can link
// to them.
void stroke(cairo_t* cr, const Rgb& colour)
{
    setColor(cr, colour);
    cairo_set_line_width(cr, kLine);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void drawPlay(cairo_t* cr, const Rgb& colour)
{
    cairo_move_to(cr, 16, 12);
    cairo_line_to(cr, 31, 22);
    cairo_line_to(cr, 16, 32);
    cairo_close_path(cr);
    setColor(cr, colour);
    cairo_fill(cr);
}

void drawPause(cairo_t* cr, const Rgb& colour)
{
    setColor(cr, colour);
    // The bars cover 15 to 20 and 24 to 29, mirrored about x = 22 with a gap of 4.
    roundedRectangle(cr, 15, 13, 5, 18, 1.5);
    roundedRectangle(cr, 24, 13, 5, 18, 1.5);
    cairo_fill(cr);
}

void drawSkipBack(cairo_t* cr, const Rgb& colour)
{
    // Runs clockwise through 1.7 pi, or 306 degrees, leaving the ring open at the lower left.
    cairo_arc(cr, 22, 23, 10, M_PI * 0.9, M_PI * 2.6);
    stroke(cr, colour);
    // The arrowhead's tip is the middle point, (12.4, 21.5), on the left of the ring. Both wings
    // lie above it, so it points downwards, against the clock.
    cairo_move_to(cr, 10, 15);
    cairo_line_to(cr, 12.4, 21.5);
    cairo_line_to(cr, 18, 17.5);
    stroke(cr, colour);
    TextStyle style;
    style.size = 8;
    setColor(cr, colour);
    drawText(cr, "15", 22, 18.5, style);
}

void drawCaptions(cairo_t* cr, const Rgb& colour)
{
    // Spans 10 to 34 across and 13 to 31 down, so its centre is the button's.
    roundedRectangle(cr, 10, 13, 24, 18, 3);
    stroke(cr, colour);
    TextStyle style;
    style.size = 9;
    setColor(cr, colour);
    drawText(cr, "CC", 22, 16.5, style);
}

void drawSpeaker(cairo_t* cr, const Rgb& colour, bool muted)
{
    cairo_move_to(cr, 11, 18);
    cairo_line_to(cr, 16, 18);
    cairo_line_to(cr, 22, 12);
    cairo_line_to(cr, 22, 32);
    cairo_line_to(cr, 16, 26);
    cairo_line_to(cr, 11, 26);
    cairo_close_path(cr);
    setColor(cr, colour);
    cairo_fill(cr);
    // The cross takes the place of the sound waves, hence the early return.
    if (muted) {
        cairo_move_to(cr, 26, 18);
        cairo_line_to(cr, 33, 26);
        cairo_move_to(cr, 33, 18);
        cairo_line_to(cr, 26, 26);
        stroke(cr, colour);
        return;
    }
    for (double r : {5.0, 9.5}) {
        // Without a new sub-path, a line would join the end of the first wave to the start of the
        // second, as both are stroked together.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 22, 22, r, -M_PI / 4, M_PI / 4);
    }
    stroke(cr, colour);
}

namespace {

void drawAirplay(cairo_t* cr, const Rgb& colour)
{
    // The screen's outline stays open from x = 16 to 28 along the bottom, where the triangle rises
    // into it.
    cairo_move_to(cr, 16, 27);
    cairo_line_to(cr, 10, 27);
    cairo_line_to(cr, 10, 12);
    cairo_line_to(cr, 34, 12);
    cairo_line_to(cr, 34, 27);
    cairo_line_to(cr, 28, 27);
    stroke(cr, colour);
    cairo_move_to(cr, 22, 23);
    cairo_line_to(cr, 29, 32);
    cairo_line_to(cr, 15, 32);
    cairo_close_path(cr);
    setColor(cr, colour);
    cairo_fill(cr);
}

void drawClose(cairo_t* cr, const Rgb& colour)
{
    // The disc is black at 45 percent whatever the symbol's colour, and is drawn first so that the
    // cross lies on top.
    cairo_arc(cr, 22, 22, 13, 0, 2 * M_PI);
    setColor(cr, hex(0x000000), 0.45);
    cairo_fill(cr);
    cairo_move_to(cr, 17, 17);
    cairo_line_to(cr, 27, 27);
    cairo_move_to(cr, 27, 17);
    cairo_line_to(cr, 17, 27);
    stroke(cr, colour);
}

void drawHeart(cairo_t* cr, const Rgb& colour, bool filled)
{
    // Starts at the bottom tip, climbs the left side to the notch at (22, 17) and comes back down
    // the right. The right half mirrors the left: each x becomes 44 - x, so 8 pairs with 36.
    // Change both halves together.
    cairo_move_to(cr, 22, 32);
    cairo_curve_to(cr, 8, 23, 10, 11, 17, 12.5);
    cairo_curve_to(cr, 19.5, 13, 21, 15, 22, 17);
    cairo_curve_to(cr, 23, 15, 24.5, 13, 27, 12.5);
    cairo_curve_to(cr, 34, 11, 36, 23, 22, 32);
    cairo_close_path(cr);
    if (filled) {
        setColor(cr, colour);
        // Keeps the path for the stroke below; a plain fill would empty it and the outline would
        // be lost.
        cairo_fill_preserve(cr);
    }
    stroke(cr, colour);
}

void drawShare(cairo_t* cr, const Rgb& colour)
{
    // Three separate lines in one stroke: the box, open from 17 to 27 at the top, the shaft rising
    // through that opening, and the arrowhead at its end.
    cairo_move_to(cr, 17, 20);
    cairo_line_to(cr, 13, 20);
    cairo_line_to(cr, 13, 33);
    cairo_line_to(cr, 31, 33);
    cairo_line_to(cr, 31, 20);
    cairo_line_to(cr, 27, 20);
    cairo_move_to(cr, 22, 26);
    cairo_line_to(cr, 22, 10);
    cairo_move_to(cr, 17, 15);
    cairo_line_to(cr, 22, 10);
    cairo_line_to(cr, 27, 15);
    stroke(cr, colour);
}

void drawInfo(cairo_t* cr, const Rgb& colour)
{
    cairo_arc(cr, 22, 22, 11, 0, 2 * M_PI);
    stroke(cr, colour);
    cairo_move_to(cr, 22, 20);
    cairo_line_to(cr, 22, 28);
    stroke(cr, colour);
    // The stem has been stroked by now, so the dot starts from an empty path and no line runs to
    // it.
    cairo_arc(cr, 22, 16, 1.5, 0, 2 * M_PI);
    setColor(cr, colour);
    cairo_fill(cr);
}

void drawArrow(cairo_t* cr, bool left)
{
    // The two directions mirror each other in the 40-point width: 8 pairs with 32 and 30 with 10.
    // With half the 5-point line added, the tip still stays 5.5 points from the edge.
    const double tip = left ? 8 : 32;
    const double back = left ? 30 : 10;
    cairo_move_to(cr, back, 8);
    cairo_line_to(cr, tip, 32);
    cairo_line_to(cr, back, 56);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A track of the scrub or volume slider: a thin rounded bar, lit from above.
void drawTrack(cairo_t* cr, double width, double height, const Rgb& colour, double alpha)
{
    // Three points high and centred, with a radius of half that for round ends: in a height of 8
    // it runs from 2.5 to 5.5. The gradient below uses the same two edges, so they must move
    // together.
    roundedRectangle(cr, 0, height / 2 - 1.5, width, 3, 1.5);
    cairo_pattern_t* light = cairo_pattern_create_linear(0, height / 2 - 1.5, 0, height / 2 + 1.5);
    cairo_pattern_add_color_stop_rgba(light, 0, colour.r, colour.g, colour.b, alpha);
    // The lower edge is darker and more transparent: an alpha of 0.35 falls to 0.28.
    cairo_pattern_add_color_stop_rgba(light, 1, colour.r * 0.75, colour.g * 0.75, colour.b * 0.75, alpha * 0.8);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void drawHandle(cairo_t* cr)
{
    cairo_arc(cr, 11, 11, 8, 0, 2 * M_PI);
    setColor(cr, kWhite);
    // The path is kept so that the faint rim follows the same circle, half inside and half outside
    // the disc.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x000000), 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Fixes the size at 44 by 44 and leaves singleScale at false.
Picture button(const std::string& name, std::function<void(cairo_t*)> draw) { return {name, kSide, kSide, std::move(draw)}; }

}  // namespace

// The callbacks capture nothing: colours and flags are written into each one. "button_pause" has
// no gold partner, and the active heart is filled as well as gold.
std::vector<Picture> playerPictures()
{
    return {
        button("button_play", [](cairo_t* cr) { drawPlay(cr, kWhite); }),
        button("button_play_active", [](cairo_t* cr) { drawPlay(cr, kGold); }),
        button("button_pause", [](cairo_t* cr) { drawPause(cr, kWhite); }),
        button("button_skipback", [](cairo_t* cr) { drawSkipBack(cr, kWhite); }),
        button("button_skipback_active", [](cairo_t* cr) { drawSkipBack(cr, kGold); }),
        button("button_cc", [](cairo_t* cr) { drawCaptions(cr, kWhite); }),
        button("button_cc_active", [](cairo_t* cr) { drawCaptions(cr, kGold); }),
        button("button_audio", [](cairo_t* cr) { drawSpeaker(cr, kWhite, false); }),
        button("button_audio_active", [](cairo_t* cr) { drawSpeaker(cr, kGold, false); }),
        button("button_audio_mute", [](cairo_t* cr) { drawSpeaker(cr, kWhite, true); }),
        button("button_audio_muteactive", [](cairo_t* cr) { drawSpeaker(cr, kGold, true); }),
        button("button_airplay", [](cairo_t* cr) { drawAirplay(cr, kWhite); }),
        button("button_airplay_active", [](cairo_t* cr) { drawAirplay(cr, kGold); }),
        button("button_close", [](cairo_t* cr) { drawClose(cr, kWhite); }),
        button("button_close_active", [](cairo_t* cr) { drawClose(cr, kGold); }),
        button("button_favorite", [](cairo_t* cr) { drawHeart(cr, kWhite, false); }),
        button("button_favorite_active", [](cairo_t* cr) { drawHeart(cr, kGold, true); }),
        button("button_share", [](cairo_t* cr) { drawShare(cr, kWhite); }),
        button("button_share_active", [](cairo_t* cr) { drawShare(cr, kGold); }),
        button("button_info", [](cairo_t* cr) { drawInfo(cr, kWhite); }),
        button("button_info_active", [](cairo_t* cr) { drawInfo(cr, kGold); }),
        {"swipe_arrow_left", 40, 64, [](cairo_t* cr) { drawArrow(cr, true); }},
        {"swipe_arrow_right", 40, 64, [](cairo_t* cr) { drawArrow(cr, false); }},
        {"slider_playerMinimumSliderImage", 8, 8, [](cairo_t* cr) { drawTrack(cr, 8, 8, kGold, 1); }},
        {"slider_playerMaximumSliderImage", 8, 8, [](cairo_t* cr) { drawTrack(cr, 8, 8, kWhite, 0.35); }},
        {"slider_playerMinimumVolumeSliderImage", 8, 8, [](cairo_t* cr) { drawTrack(cr, 8, 8, kGold, 1); }},
        {"slider_playerMaximumVolumeSliderImage", 8, 8, [](cairo_t* cr) { drawTrack(cr, 8, 8, kWhite, 0.35); }},
        {"volume_handle", 22, 22, drawHandle},
    };
}

}  // namespace artwork
