/*
 * Lists the loading screen's pictures, each as a name, a size in points and a callback that draws
 * it. Building the list draws nothing; the callbacks run later, after the local tables here are
 * gone, so they capture what they need by value. Backgrounds and word marks go to the shared
 * drawings, while the sun, the status lines and the loading caption are drawn here. The sizes come
 * mostly from the layout constants, which also place the background's glow.
 */
#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/loading_drawings.h"
#include "tools/artwork/loading_layout.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// The name becomes the end of the picture's name, as in "background_loading_blue"; the base colour
// is what the whole background is mixed from.
struct Look {
    const char* name;
    Rgb base;
};

// One status line: a small pictogram in a ring and a line of text.
void drawStatus(cairo_t* cr, int pictogram, const char* text)
{
    const double h = kStatusHeight;
    setColor(cr, hex(0x000000), 0.22);
    roundedRectangle(cr, 0, 0, kStatusWidth, h, h / 2);
    cairo_fill(cr);
    // With a height of 34 the ring's centre is at (19, 17) and its radius is 11, so it ends near x
    // = 31 and the text starts at 40.
    const double cx = h / 2 + 2, cy = h / 2;
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, cx, cy, h / 2 - 6, 0, 2 * M_PI);
    cairo_stroke(cr);
    switch (pictogram) {
    case 1:  // a television
        roundedRectangle(cr, cx - 7, cy - 5, 14, 10, 2);
        cairo_fill(cr);
        cairo_move_to(cr, cx - 3, cy - 9);
        cairo_line_to(cr, cx, cy - 5);
        cairo_line_to(cr, cx + 3, cy - 9);
        cairo_stroke(cr);
        break;
    case 2:  // play
        // Reaches further right than left of the centre, 6 against 3.5, which brings the
        // triangle's centre of area within about a third of a point of the ring's.
        cairo_move_to(cr, cx - 3.5, cy - 6);
        cairo_line_to(cr, cx + 6, cy);
        cairo_line_to(cr, cx - 3.5, cy + 6);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    default:  // a star
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart alternate between the radii 7.5 and 3.2, which gives
            // five points. The first, at -90 degrees, points straight up.
            const double r = i % 2 ? 3.2 : 7.5;
            const double a = -M_PI / 2 + i * M_PI / 5;
            if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    }
    drawText(cr, text, h + 6, h / 2 - 8.5, TextStyle{"Gotham-Book", 13, 0.2, Align::Left});
}

}  // namespace

std::vector<Picture> loadingScreenPictures()
{
    std::vector<Picture> pictures;
    const Look looks[] = {{"blue", hex(0x1d4f91)},
                          {"burgundy", hex(0x6e1a3a)},
                          {"green", hex(0x1e6b4c)},
                          {"red", hex(0xb8281f)},
                          {"yellow", hex(0xf0b41c)}};
    for (const auto& look : looks) {
        // Copied because `looks` ends with this function, while the callback runs later.
        const Rgb base = look.base;
        pictures.push_back({std::string("background_loading_") + look.name, kScreenWidth, kScreenHeight,
                            [base](cairo_t* cr) { drawLoadingBackground(cr, base, kScreenWidth, kScreenHeight, {kScreenWidth / 2, kSunCentreY}); }});
    }
    pictures.push_back({"logo_whiteWhite", kWordMarkWidth, kWordMarkHeight,
                        [](cairo_t* cr) { drawWordMark(cr, hex(0xffffff), hex(0xffffff), false); }});
    // The dark word colour also fills the bar, and "CHANNEL" stands on it in white.
    pictures.push_back({"logo_whiteBlack", kWordMarkWidth, kWordMarkHeight,
                        [](cairo_t* cr) { drawWordMark(cr, hex(0x1b1b1b), hex(0xffffff), true); }});
    // Drawn white: the screen shows it as a template tinted with the look's sun colour.
    pictures.push_back({"logo_loadingSun", kSunSize, kSunSize, [](cairo_t* cr) {
                            setColor(cr, hex(0xffffff));
                            sunShape(cr, kSunSize / 2, kSunSize / 2, 17, 23, kSunSize / 2 - 1, 12, 0.16);
                            cairo_fill(cr);
                        }});
    const char* lines[] = {"New episodes every night at 8/7c", "Full episodes of your favourite shows",
                           "Save favourites and pick up where you left off"};
    for (int i = 0; i < 3; ++i) {
        // Safe to capture as a pointer: the array is local, but the string literals it points to
        // last for the whole program. The number i + 1 serves both the name and the pictogram, so
        // "status_image3" falls to the default case, the star.
        const char* line = lines[i];
        pictures.push_back({"status_image" + std::to_string(i + 1), kStatusWidth, kStatusHeight,
                            [i, line](cairo_t* cr) { drawStatus(cr, i + 1, line); }});
    }
    pictures.push_back({"status_text_loading", kStatusWidth, 18, [](cairo_t* cr) {
                            setColor(cr, hex(0xffffff), 0.9);
                            drawText(cr, "LOADING TODAY'S LINE-UP", kStatusWidth / 2, 0,
                                     TextStyle{"Gotham-Medium", 11, 2.5, Align::Center});
                        }});
    return pictures;
}

}  // namespace artwork
