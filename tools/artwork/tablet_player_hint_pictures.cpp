// The tablet player's favourites hint: a dark bubble hanging below the
// share bar's heart, its tip 178 points from the left, with the button that
// leads to the Favorites row.
#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

constexpr double kWidth = 240;
constexpr double kHeight = 134;
constexpr double kTip = 178;
constexpr double kTop = 14;

void favouritesHint(cairo_t* cr)
{
    setColor(cr, hex(0x000000), 0.35);
    roundedRectangle(cr, 2, kTop + 4, kWidth - 4, kHeight - kTop - 4, 10);
    cairo_fill(cr);
    setColor(cr, hex(0x2a2c30));
    roundedRectangle(cr, 0, kTop, kWidth - 4, kHeight - kTop - 4, 10);
    cairo_fill(cr);
    cairo_move_to(cr, kTip - 13, kTop + 1);
    cairo_line_to(cr, kTip, 0);
    cairo_line_to(cr, kTip + 13, kTop + 1);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, hex(0xfdb715));
    cairo_rectangle(cr, 0, kTop, kWidth - 4, 4);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff));
    drawText(cr, "Added to your favorites!", 18, kTop + 14, TextStyle{"Gotham-Medium", 14, 0, Align::Left});
    setColor(cr, hex(0xc8c9cc));
    drawText(cr, "Find it any time in Watch Our Videos.", 18, kTop + 36,
             TextStyle{"Gotham-Book", 11, 0, Align::Left, kWidth - 40});
    setColor(cr, hex(0xfdb715));
    roundedRectangle(cr, 27, 77, 187, 44, 6);
    cairo_fill(cr);
    setColor(cr, hex(0x1c1d20));
    drawText(cr, "GO TO FAVORITES", 27 + 187 / 2.0, 77 + 15, TextStyle{"Gotham-Medium", 13, 0.6, Align::Center});
}

}  // namespace

std::vector<Picture> tabletPlayerHintPictures() { return {{"8_VideoPlayer/favorite_popup", kWidth, kHeight, favouritesHint}}; }

}  // namespace artwork
