/*
 * Builds the pictures of the settings pages: small marks, illustrations for the about pages and
 * six full-screen help pages. Every entry stores a painting function, so building the list paints
 * nothing. The help pages share one frame, which paints the background and words and then calls
 * the page's own diagram on top. Diagrams are put together from tiles plus a tap or swipe mark,
 * painted last so that it lies over what it points at. Positions are absolute points in each
 * picture, so a gesture has to be moved along with the tile it belongs to.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/artwork/drawing.h"
#include "tools/artwork/lumora_logo.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

const Rgb kWhite = hex(0xffffff);
const Rgb kYellow = hex(0xfdb715);
const Rgb kGrey = hex(0x999999);
const Rgb kPanel = hex(0x26292e);
const Rgb kNight = hex(0x101216);

// A tile of the help diagrams: a rounded panel with a yellow band at its foot.
void tile(cairo_t* cr, double x, double y, double width, double height, bool highlighted = false)
{
    // A highlighted tile changes in two ways: the panel is blended with yellow and its band
    // becomes fully opaque.
    setColor(cr, highlighted ? mix(kPanel, kYellow, 0.25) : kPanel);
    roundedRectangle(cr, x, y, width, height, 8);
    cairo_fill(cr);
    setColor(cr, kYellow, highlighted ? 1.0 : 0.5);
    // The band starts 12 points in, covers 45 percent of the width and ends 11 points above the
    // tile's foot, since 16 - 5 = 11.
    cairo_rectangle(cr, x + 12, y + height - 16, width * 0.45, 5);
    cairo_fill(cr);
}

// A fingertip with the way it moves: a ring at the start and an arrow to the end.
void swipe(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    setColor(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 4);
    // cairo_arc joins the new arc to a current point if there is one, so the path must be empty on
    // entry. A fill or stroke just before the call leaves it so.
    cairo_arc(cr, x0, y0, 22, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    // The head's two strokes lie 2.5 radians, about 143 degrees, either side of the direction of
    // travel, so they point back along the shaft whichever way it runs. For the swipe from (700,
    // 370) to (420, 370) the angle is pi, and they start near (432.8, 360.4) and (432.8, 379.6).
    // Start and end must differ for the direction to mean anything.
    const double angle = std::atan2(y1 - y0, x1 - x0);
    cairo_move_to(cr, x1 + 16 * std::cos(angle + 2.5), y1 + 16 * std::sin(angle + 2.5));
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x1 + 16 * std::cos(angle - 2.5), y1 + 16 * std::sin(angle - 2.5));
    cairo_stroke(cr);
}

// Marks a touch without movement: a strong ring of the same size as the one that starts a swipe,
// and a fainter, thinner one around it.
void tap(cairo_t* cr, double x, double y)
{
    setColor(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_arc(cr, x, y, 22, 0, 2 * M_PI);
    cairo_stroke(cr);
    setColor(cr, kWhite, 0.35);
    cairo_arc(cr, x, y, 34, 0, 2 * M_PI);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// One full-screen help page: a heading, two lines of explanation and a diagram.
Picture helpPicture(int number, const std::string& heading, const std::string& text,
                    std::function<void(cairo_t*)> diagram)
{
    // Heading, text and diagram are captured by value. The strings made from the literals at the
    // call are gone once that statement ends, while this function is kept in the list, so
    // references would dangle.
    return {"9_Settings/help_" + std::to_string(number), 1024, 768, [heading, text, diagram](cairo_t* cr) {
                paintVerticalGradient(cr, 768, hex(0x1c1f24), 0.5, hex(0x15171b), kNight);
                setColor(cr, kYellow);
                drawText(cr, heading, 512, 96, TextStyle{"Gotham-Light", 44, 1, Align::Center});
                setColor(cr, kGrey);
                drawText(cr, text, 512, 160, TextStyle{"Gotham-Book", 19, 0, Align::Center, 640});
                // Comes last, as the gradient would cover anything painted before it. The diagrams
                // start at y 280 or lower, leaving the space above to the heading and text.
                diagram(cr);
            }};
}

// A landscape of hills under a sky, for the about pages' photographs.
void landscape(cairo_t* cr, double width, double height, const Rgb& sky, const Rgb& hills, const Rgb& ground)
{
    paintVerticalGradient(cr, height, sky, 0.6, mix(sky, kWhite, 0.35), mix(sky, ground, 0.5));
    setColor(cr, hills);
    // The hills are one closed shape. It starts on the left edge, follows nine ridge points from i
    // = 0 to 8 and returns along the bottom. The sine keeps the ridge between 0.42 and 0.62 of the
    // height, so at 250 points it stays between y 105 and 155; the first ridge point is at 0.52,
    // or 130.
    cairo_move_to(cr, 0, height * 0.62);
    for (int i = 0; i <= 8; ++i)
        cairo_line_to(cr, width * i / 8.0, height * (0.52 + 0.1 * std::sin(i * 1.7)));
    cairo_line_to(cr, width, height);
    cairo_line_to(cr, 0, height);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The ground goes over the hills and hides their lowest fifth, from y 200 in a picture 250
    // points high.
    setColor(cr, ground);
    cairo_rectangle(cr, 0, height * 0.8, width, height * 0.2);
    cairo_fill(cr);
}

}  // namespace

// Returns the pictures in a fixed order, with the help pages last. The number given to helpPicture
// becomes part of the name, help_1 to help_6, so it must stay unique.
std::vector<Picture> tabletSettingsPictures()
{
    std::vector<Picture> pictures;
    pictures.push_back({"9_Settings/reviewapp_arrow", 7, 11, [](cairo_t* cr) {
                            setColor(cr, kWhite);
                            // The triangle keeps half a point from each edge of the 7 by 11
                            // picture, with its tip halfway down at 5.5.
                            cairo_move_to(cr, 0.5, 0.5);
                            cairo_line_to(cr, 6.5, 5.5);
                            cairo_line_to(cr, 0.5, 10.5);
                            cairo_close_path(cr);
                            cairo_fill(cr);
                        }});
    pictures.push_back({"9_Settings/about_graphic", 300, 420, [](cairo_t* cr) {
                            // The tablet held upright, showing the home scene's three buttons.
                            setColor(cr, hex(0x2b2e33));
                            roundedRectangle(cr, 10, 10, 280, 400, 24);
                            cairo_fill(cr);
                            // The screen ends at y 370 and the case at 410; the round button below
                            // is centred between them at 390.
                            setColor(cr, kNight);
                            cairo_rectangle(cr, 28, 40, 244, 330);
                            cairo_fill(cr);
                            setColor(cr, kYellow);
                            drawText(cr, "ORVANDELYTE", 150, 70, TextStyle{"Gotham-Medium", 18, 2, Align::Center});
                            setColor(cr, kWhite);
                            drawText(cr, "CHANNEL", 150, 94, TextStyle{"Gotham-Book", 11, 5, Align::Center});
                            // Three tiles at y 130, 206 and 282, 14 points apart, with the middle
                            // one highlighted. The last ends at 344, inside the screen.
                            for (int i = 0; i < 3; ++i) tile(cr, 48, 130 + i * 76, 204, 62, i == 1);
                            setColor(cr, hex(0x44484e));
                            cairo_arc(cr, 150, 390, 9, 0, 2 * M_PI);
                            cairo_fill(cr);
                        }});
    pictures.push_back({"9_Settings/AboutChannel_1.jpg", 332, 250, [](cairo_t* cr) {
                            landscape(cr, 332, 250, hex(0x6f93b3), hex(0x3d4c3f), hex(0x5b5238));
                            // Two explorers on the ridge.
                            setColor(cr, hex(0x1b1b1b));
                            // Each figure is a head of radius 5 whose lowest point, y 123, is
                            // where the body begins. The feet at 145 match the ridge that
                            // landscape draws, about 147 at x 190 and 144 at x 214. Other ridge
                            // numbers or another picture size would leave the figures floating or
                            // sunk.
                            for (double x : {190.0, 214.0}) {
                                cairo_arc(cr, x, 118, 5, 0, 2 * M_PI);
                                cairo_fill(cr);
                                cairo_rectangle(cr, x - 4, 123, 8, 22);
                                cairo_fill(cr);
                            }
                        }});
    pictures.push_back({"9_Settings/AboutChannel_2.jpg", 332, 250, [](cairo_t* cr) {
                            // A workshop bench under a warm lamp.
                            paintVerticalGradient(cr, 250, hex(0x3a2b1e), 0.55, hex(0x5a4128), hex(0x2a1d12));
                            // The lamp is a translucent disc, so the wall's gradient shows
                            // through; it ends at y 130, above the bench.
                            setColor(cr, hex(0xf3d7a0), 0.35);
                            cairo_arc(cr, 170, 40, 90, 0, 2 * M_PI);
                            cairo_fill(cr);
                            setColor(cr, hex(0x7a5532));
                            cairo_rectangle(cr, 0, 170, 332, 80);
                            cairo_fill(cr);
                            setColor(cr, hex(0xc9b27c));
                            cairo_set_line_width(cr, 6);
                            // Painted after the bench because the ring reaches below the bench's
                            // edge at 170: 150 + 26 + 3 = 179. The box beside it ends exactly on
                            // that edge.
                            cairo_arc(cr, 120, 150, 26, 0, 2 * M_PI);
                            cairo_stroke(cr);
                            cairo_rectangle(cr, 190, 130, 70, 40);
                            cairo_fill(cr);
                        }});
    pictures.push_back({"9_Settings/AboutLumora_logo_small", 160, 60, drawLumoraLogo});
    pictures.push_back({"9_Settings/AboutLumora_1.jpg", 332, 250, [](cairo_t* cr) {
                            // A touch table in a dark gallery.
                            paintVerticalGradient(cr, 250, hex(0x14161c), 0.6, hex(0x1d2230), hex(0x0c0d10));
                            setColor(cr, hex(0x2f6f9f), 0.9);
                            // The far edge is 212 points wide and the near one 292, both centred
                            // on x 166, which makes the flat shape look like a table top seen at a
                            // slant.
                            cairo_move_to(cr, 60, 150);
                            cairo_line_to(cr, 272, 150);
                            cairo_line_to(cr, 312, 205);
                            cairo_line_to(cr, 20, 205);
                            cairo_close_path(cr);
                            cairo_fill(cr);
                            setColor(cr, kYellow, 0.8);
                            // Five dots from x 90 to 242, centred on the same axis as the table.
                            for (int i = 0; i < 5; ++i) {
                                cairo_arc(cr, 90 + i * 38, 175, 7, 0, 2 * M_PI);
                                cairo_fill(cr);
                            }
                        }});
    pictures.push_back({"9_Settings/AboutLumora_2.jpg", 332, 250, [](cairo_t* cr) {
                            // The long studio room with its desks.
                            paintVerticalGradient(cr, 250, hex(0xd9d4c7), 0.6, hex(0xbdb6a6), hex(0x8c8576));
                            setColor(cr, hex(0x4a4640));
                            // Each desk stands 75 points further right and 12 higher, from y 150
                            // to 114, which gives the room its depth.
                            for (int i = 0; i < 4; ++i) {
                                cairo_rectangle(cr, 30 + i * 75, 150 - i * 12, 60, 8);
                                cairo_fill(cr);
                            }
                            setColor(cr, hex(0xf2efe7));
                            for (int i = 0; i < 3; ++i) {
                                cairo_rectangle(cr, 40 + i * 100, 30, 60, 70);
                                cairo_fill(cr);
                            }
                        }});
    pictures.push_back(helpPicture(1, "Welcome home",
                                   "The home screen rotates pictures of our shows. Tap one of the three buttons to "
                                   "watch videos, find a show or create your own channel.",
                                   [](cairo_t* cr) {
                                       // Three tiles of 210 with gaps of 25 span x 172 to 852,
                                       // which centres them on the 1024-point page.
                                       for (int i = 0; i < 3; ++i) tile(cr, 172 + i * 235, 330, 210, 150, i == 0);
                                       // The middle of the first, highlighted tile: 172 + 210 / 2
                                       // and 330 + 150 / 2.
                                       tap(cr, 277, 405);
                                   }));
    pictures.push_back(helpPicture(2, "Watch our videos",
                                   "Drag the rows up and down, and swipe a row sideways to see more. Tap a tile to "
                                   "play the row as a playlist.",
                                   [](cairo_t* cr) {
                                       // Two rows of four tiles stand for the scrolling rows, at y
                                       // 300 and 470.
                                       for (int row = 0; row < 2; ++row)
                                           for (int i = 0; i < 4; ++i) tile(cr, 112 + i * 205, 300 + row * 170, 190, 140);
                                       // Runs to the left along the middle of the upper row, 300 +
                                       // 140 / 2, the sideways movement the text describes.
                                       swipe(cr, 700, 370, 420, 370);
                                   }));
    pictures.push_back(helpPicture(3, "Find a show",
                                   "Browse the featured picks, choose a category or search by keyword. Tap a show "
                                   "to open its page with episodes, videos and airings.",
                                   [](cairo_t* cr) {
                                       // The column is centred on x 512 and ends at 662, so the
                                       // upward swipe at 760 runs beside the tiles without
                                       // covering them.
                                       for (int i = 0; i < 3; ++i) tile(cr, 362, 290 + i * 110, 300, 95, i == 1);
                                       swipe(cr, 760, 560, 760, 320);
                                   }));
    pictures.push_back(helpPicture(4, "Create your channel",
                                   "Drag topics out of the list. Shows that match gather on the screen, and your "
                                   "lineup is ready to play.",
                                   [](cairo_t* cr) {
                                       setColor(cr, kPanel);
                                       cairo_rectangle(cr, 0, 280, 180, 400);
                                       cairo_fill(cr);
                                       // The topics start at y 300, 70 points apart; the yellow
                                       // one, i = 2, covers y 440 to 484.
                                       for (int i = 0; i < 5; ++i) {
                                           setColor(cr, i == 2 ? kYellow : hex(0x3b7f4c));
                                           roundedRectangle(cr, 20, 300 + i * 70, 140, 44, 22);
                                           cairo_fill(cr);
                                       }
                                       // Steps of 1.6 radians are close to quarter turns, so the
                                       // four discs sit roughly right, below, left and above the
                                       // centre (520, 470), on an ellipse of 110 by 90.
                                       for (int i = 0; i < 4; ++i) {
                                           setColor(cr, hex(0x3a4250));
                                           cairo_arc(cr, 520 + 110 * std::cos(i * 1.6), 470 + 90 * std::sin(i * 1.6),
                                                     46, 0, 2 * M_PI);
                                           cairo_fill(cr);
                                       }
                                       // Starts inside the yellow topic at its middle height, 440
                                       // + 22 = 462, and ends at the rim of the left disc, showing
                                       // a topic being dragged out of the list.
                                       swipe(cr, 140, 462, 420, 420);
                                   }));
    pictures.push_back(helpPicture(5, "In the player",
                                   "Swipe sideways for the next or the previous video. Tap once to show the controls "
                                   "and your lineup.",
                                   [](cairo_t* cr) {
                                       setColor(cr, hex(0x000000));
                                       // 700 by 394 is a 16:9 picture, 162 points from either side
                                       // of the page.
                                       cairo_rectangle(cr, 162, 280, 700, 394);
                                       cairo_fill(cr);
                                       setColor(cr, kWhite, 0.25);
                                       // The control strip fills the last 34 points of the video,
                                       // 640 + 34 = 280 + 394. The progress line is centred in it
                                       // at y 657.
                                       cairo_rectangle(cr, 162, 640, 700, 34);
                                       cairo_fill(cr);
                                       setColor(cr, kYellow);
                                       cairo_rectangle(cr, 182, 654, 260, 6);
                                       cairo_fill(cr);
                                       swipe(cr, 640, 470, 380, 470);
                                   }));
    pictures.push_back(helpPicture(6, "Share and keep favourites",
                                   "On a show page or in the player, use the share bar to send a video by mail, "
                                   "Facebook or Twitter, and the star to keep it in your favourites.",
                                   [](cairo_t* cr) {
                                       setColor(cr, kPanel);
                                       roundedRectangle(cr, 356, 400, 312, 53, 26);
                                       cairo_fill(cr);
                                       // Discs 77 points apart from x 396 to 627; the last one, in
                                       // yellow, is the favourites button.
                                       for (int i = 0; i < 4; ++i) {
                                           setColor(cr, i == 3 ? kYellow : kWhite, 0.85);
                                           cairo_arc(cr, 396 + i * 77, 426, 18, 0, 2 * M_PI);
                                           cairo_fill(cr);
                                       }
                                       // Uses the centre of the last disc. The rings of 22 and 34
                                       // are larger than its radius of 18, so they surround the
                                       // button instead of hiding it.
                                       tap(cr, 627, 426);
                                   }));
    return pictures;
}

}  // namespace artwork
