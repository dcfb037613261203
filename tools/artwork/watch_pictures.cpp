/*
 * Lists the small pictures for watching and sharing: loading tiles, play buttons, the watched
 * badge, the favourite heart, empty-state instructions and the share sheet's buttons. Helpers draw
 * with fixed coordinates that suit the size given in the list, except the loading tile, which
 * scales with its size. Some helpers prepare the ground for others: heartPath leaves a path for
 * its caller to paint, and drawChannelDisc leaves white as the colour for the sign drawn next. The
 * share buttons are appended in a loop, once plain and once active.
 */
#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

const Rgb kWhite = hex(0xffffff);
const Rgb kGold = hex(0xfdb715);
const Rgb kTileGrey = hex(0x2a2a2a);
const Rgb kText = hex(0x999999);

// A loading picture: the tile's grey with the channel's sun faint in the middle.
void drawLoadingPicture(cairo_t* cr, double width, double height)
{
    setColor(cr, kTileGrey);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    // The shorter side sets the sun's size, so it fits wide tiles too: 320 by 250 gives 250 * 0.16
    // = 40, and the other two radii follow as 52 and 76.
    const double r = std::min(width, height) * 0.16;
    setColor(cr, hex(0x3a3a3a));
    sunShape(cr, width / 2, height / 2, r, r * 1.3, r * 1.9, 12, 0.12);
    cairo_fill(cr);
}

// The play button: a ring around a triangle, over a dark disc.
void drawPlayButton(cairo_t* cr, const Rgb& color)
{
    const double c = 24;
    setColor(cr, hex(0x000000), 0.45);
    cairo_arc(cr, c, c, 21, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, c, c, 21, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The corners' x values average (19 + 34 + 19) / 3 = 24, so the triangle balances on the
    // ring's centre although its box lies to the right of it.
    cairo_move_to(cr, 19, 14);
    cairo_line_to(cr, 34, 24);
    cairo_line_to(cr, 19, 34);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Only adds the outline to the path, so the caller can fill it or stroke it. It runs from the foot
// up the left side to the notch and back down the mirrored right side. With size 90 and cy 58, s
// is 45, the foot lies at 98.5 and the notch at 37.75.
void heartPath(cairo_t* cr, double cx, double cy, double size)
{
    const double s = size / 2;
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.6, cy - s * 0.1, cx - s * 0.8, cy - s * 1.3, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.8, cy - s * 1.3, cx + s * 1.6, cy - s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void drawWatchedBadge(cairo_t* cr)
{
    setColor(cr, hex(0x000000), 0.7);
    roundedRectangle(cr, 0, 0, 72, 22, 4);
    cairo_fill(cr);
    setColor(cr, kGold);
    TextStyle style;
    style.size = 10;
    style.letterSpacing = 1;
    drawText(cr, "WATCHED", 36, 5, style);
}

// An empty-state picture: an emblem above a short instruction.
void drawInstructions(cairo_t* cr, const std::function<void(cairo_t*)>& emblem, const std::string& title,
                      const std::string& text)
{
    // The emblem picks its own colour and line width and has to stay above y 120, where the title
    // begins.
    emblem(cr);
    setColor(cr, kWhite);
    TextStyle heading;
    heading.face = "Gotham-Light";
    heading.size = 23;
    heading.wrapWidth = 260;
    // drawText returns the height it used, so the body starts 12 below the title however many
    // lines the title wraps to: a title 28 high puts it at 160.
    const double used = drawText(cr, title, 140, 120, heading);
    setColor(cr, kText);
    TextStyle body;
    body.face = "Gotham-Book";
    body.size = 15;
    body.wrapWidth = 250;
    drawText(cr, text, 140, 132 + used, body);
}

void drawClockEmblem(cairo_t* cr)
{
    setColor(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_arc(cr, 140, 60, 40, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 140, 60);
    cairo_line_to(cr, 140, 35);
    // Going back to the centre starts the second hand there; without it the line would run on from
    // the first hand's tip.
    cairo_move_to(cr, 140, 60);
    cairo_line_to(cr, 158, 70);
    cairo_stroke(cr);
}

// The share sheet's channel buttons: a disc with the channel's sign.
void drawChannelDisc(cairo_t* cr, const Rgb& disc, bool active)
{
    // The pressed look is the same disc darkened, so a channel needs just one colour.
    setColor(cr, active ? mix(disc, hex(0x000000), 0.3) : disc);
    cairo_arc(cr, 32, 32, 30, 0, 2 * M_PI);
    cairo_fill(cr);
    // The callers rely on this: they draw their sign without setting a colour.
    setColor(cr, kWhite);
}

void drawLetterButton(cairo_t* cr, const Rgb& disc, bool active, const std::string& letter)
{
    drawChannelDisc(cr, disc, active);
    TextStyle style;
    style.face = "Gotham-Medium";
    style.size = 30;
    drawText(cr, letter, 32, 13, style);
}

void drawEmailButton(cairo_t* cr, bool active)
{
    drawChannelDisc(cr, hex(0x3996bd), active);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_rectangle(cr, 17, 21, 30, 22);
    cairo_stroke(cr);
    // The flap starts and ends on the envelope's top corners and dips to y 34 in the middle.
    cairo_move_to(cr, 17, 21);
    cairo_line_to(cr, 32, 34);
    cairo_line_to(cr, 47, 21);
    cairo_stroke(cr);
}

void drawCopyLinkButton(cairo_t* cr, bool active)
{
    drawChannelDisc(cr, hex(0x15a666), active);
    cairo_set_line_width(cr, 3);
    // Draws two links of a chain, centred at (26, 38) and (38, 26), each turned by 45 degrees so
    // that they lie along the same diagonal and overlap in the middle.
    for (double shift : {-6.0, 6.0}) {
        cairo_save(cr);
        cairo_translate(cr, 32 + shift, 32 - shift);
        cairo_rotate(cr, -M_PI / 4);
        roundedRectangle(cr, -10, -6, 20, 12, 6);
        // Restoring keeps the path, which cairo stored already transformed, and resets the matrix
        // so that the next link starts from an unturned one.
        cairo_restore(cr);
        cairo_stroke(cr);
    }
}

}  // namespace

std::vector<Picture> watchPictures()
{
    std::vector<Picture> pictures = {
        {"loading_sunLarge", 320, 250, [](cairo_t* cr) { drawLoadingPicture(cr, 320, 250); }},
        {"loading_sunSmall", 159, 139, [](cairo_t* cr) { drawLoadingPicture(cr, 159, 139); }},
        {"loading_594x336", 297, 168, [](cairo_t* cr) { drawLoadingPicture(cr, 297, 168); }},
        {"loading_640x336", 320, 168, [](cairo_t* cr) { drawLoadingPicture(cr, 320, 168); }},
        {"button_playSmall", 48, 48, [](cairo_t* cr) { drawPlayButton(cr, kWhite); }},
        {"button_playSmall_active", 48, 48, [](cairo_t* cr) { drawPlayButton(cr, kGold); }},
        {"icon_watched", 72, 22, drawWatchedBadge},
        {"overlay_favoriteAdded", 120, 110,
         [](cairo_t* cr) {
             heartPath(cr, 60, 58, 90);
             setColor(cr, kGold);
             cairo_fill(cr);
         }},
        {"fav_instructions", 280, 300,
         [](cairo_t* cr) {
             drawInstructions(
                 cr,
                 [](cairo_t* c) {
                     heartPath(c, 140, 62, 80);
                     setColor(c, kGold);
                     cairo_set_line_width(c, 4);
                     cairo_stroke(c);
                 },
                 "No favorites yet", "Tap the heart on any video and it will wait for you here, ready to play.");
         }},
        {"recent_instructions", 280, 300,
         [](cairo_t* cr) {
             drawInstructions(cr, drawClockEmblem, "Nothing watched yet",
                              "The videos you start on this device appear here, newest first, so you can pick up "
                              "where you left off.");
         }},
    };
    // Adds four pictures in each pass, first the plain ones and then those ending in "_active".
    // The flag is captured by value because each drawing runs after the loop has ended.
    for (bool active : {false, true}) {
        const std::string suffix = active ? "_active" : "";
        pictures.push_back({"share_facebook" + suffix, 64, 64,
                            [active](cairo_t* cr) { drawLetterButton(cr, hex(0x3b5998), active, "f"); }});
        pictures.push_back({"share_twitter" + suffix, 64, 64,
                            [active](cairo_t* cr) { drawLetterButton(cr, hex(0x1da1f2), active, "t"); }});
        pictures.push_back({"share_email" + suffix, 64, 64, [active](cairo_t* cr) { drawEmailButton(cr, active); }});
        pictures.push_back(
            {"share_copyLink" + suffix, 64, 64, [active](cairo_t* cr) { drawCopyLinkButton(cr, active); }});
    }
    return pictures;
}

}  // namespace artwork
