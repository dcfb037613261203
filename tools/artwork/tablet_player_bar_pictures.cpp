/*
 * Builds the list of pictures for the tablet player's control bar, each a name, a size in points
 * and a function that paints it with cairo. Nothing is painted while the list is made; the
 * functions are kept in the returned entries. Pictures that are laid over one another share their
 * measurements through the constants below, so the progress fill matches the groove of its track
 * and the volume fill matches the channel in its pop-up. The track and its fill come in five
 * widths, computed from the screen width in a loop at the end.
 */
#include <cmath>
#include <string>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"
#include "tools/artwork/player_symbols.h"

namespace artwork {

namespace {

// The tablet player's control bar across the 1024-point screen: a 45-point
// row of dark plates (the button background, 62 points wide), the progress
// track after the play button in the width the optional buttons leave, the
// volume pop-up above the volume button.
constexpr double kSymbolSide = 44;
constexpr double kPlateWidth = 62;
constexpr double kPlateHeight = 45;
// As tall as the buttons; the groove is centred on the knob's track at y 19.5.
constexpr double kTrackHeight = kPlateHeight;
// The groove spans y 3 to 36, so its middle is 3 + 33 / 2 = 19.5. Its height equals the scrubber's
// 33 points; change the two together.
constexpr double kGrooveTop = 3;
constexpr double kGrooveHeight = 33;
constexpr double kScreenWidth = 1024;
constexpr double kTrackX = 44;
constexpr double kVolumeWidth = 62;
constexpr double kVolumeHeight = 160;
// Centres the channel in the pop-up: (62 - 12) / 2 = 25. The 13 points above and below leave a
// channel of 160 - 26 = 134 points.
constexpr double kVolumeFillX = 25;
constexpr double kVolumeFillY = 13;
constexpr double kVolumeFillWidth = 12;
constexpr double kVolumeFillHeight = kVolumeHeight - 2 * kVolumeFillY;
const Rgb kWhite = hex(0xffffff);
const Rgb kGold = hex(0xf0b41c);
const Rgb kBlue = hex(0x2a8fe0);
const Rgb kPlate = hex(0x0b0f16);

void drawPlate(cairo_t* cr, double width, double height)
{
    cairo_rectangle(cr, 0, 0, width, height);
    const Rgb top = mix(kPlate, kWhite, 0.12);
    // The gradient runs over the given height, so the shade fits a plate of another size. The
    // context holds its own reference to the pattern, which is why it can be destroyed after the
    // fill.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgba(shade, 0, top.r, top.g, top.b, 0.8);
    cairo_pattern_add_color_stop_rgba(shade, 1, kPlate.r, kPlate.g, kPlate.b, 0.8);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // A faint line one point wide on the left edge, which separates plates set side by side.
    cairo_rectangle(cr, 0, 0, 1, height);
    setColor(cr, kWhite, 0.12);
    cairo_fill(cr);
}

// Four corner arrows pointing out (expand) or in (contract).
void drawFullScreen(cairo_t* cr, const Rgb& colour, bool expand)
{
    const double c = kSymbolSide / 2;
    for (double sx : {-1.0, 1.0}) {
        for (double sy : {-1.0, 1.0}) {
            // Offsets from the centre at 22. Expanding, the lower right shaft runs from 26 to 33
            // on both axes, and the arm of -6 turns the head's strokes back towards the centre.
            // Contracting, it runs from 32 to 25 with the arms reaching outwards.
            const double tip = expand ? 11 : 3;
            const double base = expand ? 4 : 10;
            const double ax = c + sx * tip, ay = c + sy * tip;
            const double arm = expand ? -6 : 6;
            cairo_move_to(cr, c + sx * base, c + sy * base);
            cairo_line_to(cr, ax, ay);
            cairo_move_to(cr, ax + sx * arm, ay);
            cairo_line_to(cr, ax, ay);
            cairo_line_to(cr, ax, ay + sy * arm);
        }
    }
    // All four arrows gather in one path and are stroked once.
    stroke(cr, colour);
}

// A screen with a small inner screen in its corner; the inner one filled
// while picture in picture runs.
void drawPictureInPicture(cairo_t* cr, const Rgb& colour, bool active)
{
    roundedRectangle(cr, 9, 12, 26, 20, 2);
    stroke(cr, colour);
    // Ends at x 32 and y 29, three points inside the outer frame's right and bottom edges.
    roundedRectangle(cr, 21, 21, 11, 8, 1);
    if (active) {
        setColor(cr, colour);
        cairo_fill(cr);
    } else {
        stroke(cr, colour);
    }
}

void drawTrack(cairo_t* cr, double width)
{
    drawPlate(cr, width, kTrackHeight);
    // The groove runs from x 2 to width - 3, clear of the plate's light left edge. drawTrackFill
    // repeats these numbers and must change with them.
    roundedRectangle(cr, 2, kGrooveTop, width - 5, kGrooveHeight, 4);
    setColor(cr, kWhite, 0.1);
    cairo_fill(cr);
}

// Paints the groove's shape alone, without a plate, in a picture as large as the track's, so the
// two line up when placed at the same origin.
void drawTrackFill(cairo_t* cr, double width)
{
    roundedRectangle(cr, 2, kGrooveTop, width - 5, kGrooveHeight, 4);
    setColor(cr, kBlue, 0.55);
    cairo_fill(cr);
}

// A white pill with a thin shadow line, inset by a point in its picture.
void drawKnob(cairo_t* cr, double width, double height)
{
    roundedRectangle(cr, 1, 1, width - 2, height - 2, 5);
    setColor(cr, kWhite);
    // Keeps the path for the outline. Centred on an edge one point in, that line reaches only to
    // 0.5 and is not cut off by the picture's border.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x000000), 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void drawScrubber(cairo_t* cr)
{
    drawKnob(cr, 12, 33);
    // The blue mark is centred in the 12 by 33 knob: 5 + 2 + 5 across and 9 + 15 + 9 down.
    cairo_rectangle(cr, 5, 9, 2, 15);
    setColor(cr, kBlue);
    cairo_fill(cr);
}

void drawVolumePopup(cairo_t* cr)
{
    roundedRectangle(cr, 0, 0, kVolumeWidth, kVolumeHeight, 4);
    setColor(cr, kPlate, 0.85);
    cairo_fill(cr);
    roundedRectangle(cr, kVolumeFillX, kVolumeFillY, kVolumeFillWidth, kVolumeFillHeight, 3);
    setColor(cr, kWhite, 0.15);
    cairo_fill(cr);
}

// Starts at its own origin, so it covers the pop-up's channel when placed at (25, 13) in it.
void drawVolumeFill(cairo_t* cr)
{
    roundedRectangle(cr, 0, 0, kVolumeFillWidth, kVolumeFillHeight, 3);
    setColor(cr, kBlue);
    cairo_fill(cr);
}

void drawVolumeKnob(cairo_t* cr) { drawKnob(cr, 36, 12); }

// Puts the folder before the name and gives the picture the common square size. The picture in
// picture entries have no folder in their names and are therefore written out in full.
Picture symbol(const std::string& name, std::function<void(cairo_t*)> draw)
{
    return {"8_VideoPlayer/" + name, kSymbolSide, kSymbolSide, std::move(draw)};
}

}  // namespace

std::vector<Picture> tabletPlayerBarPictures()
{
    std::vector<Picture> pictures{
        symbol("play", [](cairo_t* cr) { drawPlay(cr, kWhite); }),
        symbol("pause", [](cairo_t* cr) { drawPause(cr, kWhite); }),
        symbol("closed-caption", [](cairo_t* cr) { drawCaptions(cr, kWhite); }),
        symbol("closed-caption_active", [](cairo_t* cr) { drawCaptions(cr, kGold); }),
        symbol("volume", [](cairo_t* cr) { drawSpeaker(cr, kWhite, false); }),
        symbol("volume_active", [](cairo_t* cr) { drawSpeaker(cr, kGold, false); }),
        symbol("fullscreen", [](cairo_t* cr) { drawFullScreen(cr, kWhite, true); }),
        symbol("fullscreen_off", [](cairo_t* cr) { drawFullScreen(cr, kWhite, false); }),
        symbol("fullscreen_active", [](cairo_t* cr) { drawFullScreen(cr, kGold, true); }),
        {"button_pipActivate", kSymbolSide, kSymbolSide, [](cairo_t* cr) { drawPictureInPicture(cr, kWhite, false); }},
        {"button_pipDeactivate", kSymbolSide, kSymbolSide, [](cairo_t* cr) { drawPictureInPicture(cr, kGold, true); }},
        {"8_VideoPlayer/rectangle-mid", kPlateWidth, kPlateHeight, [](cairo_t* cr) { drawPlate(cr, kPlateWidth, kPlateHeight); }},
        {"8_VideoPlayer/videoscrub", 12, 33, drawScrubber},
        {"8_VideoPlayer/rectangle-volume", kVolumeWidth, kVolumeHeight, drawVolumePopup},
        {"8_VideoPlayer/rectangle-volume-blue", kVolumeFillWidth, kVolumeFillHeight, drawVolumeFill},
        {"8_VideoPlayer/rectangle-volume-button", 36, 12, drawVolumeKnob},
    };
    // The track leaves room for the volume and full-screen buttons and for
    // each optional button shown.
    const char* lengths[] = {"long", "med", "short", "extra_short", "tiny"};
    for (int count = 0; count < 5; ++count) {
        // From 856 points with no optional button, 1024 - 44 - 2 * 62, each further one takes 62:
        // 794, 732, 670 and 608 for "tiny".
        const double width = kScreenWidth - kTrackX - (2 + count) * kPlateWidth;
        const std::string length = lengths[count];
        // The width is captured by value because the function outlives this turn of the loop.
        pictures.push_back({"8_VideoPlayer/videobar-" + length, width, kTrackHeight,
                            [width](cairo_t* cr) { drawTrack(cr, width); }});
        pictures.push_back({"8_VideoPlayer/videobarblue-" + length, width, kTrackHeight,
                            [width](cairo_t* cr) { drawTrackFill(cr, width); }});
    }
    return pictures;
}

}  // namespace artwork
