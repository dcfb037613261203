/*
 * Draws the menu button in two colours from one function that takes the colour as a parameter.
 */
#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// Three rounded bars, the middle one shorter, in the colour.
void drawMenuButton(cairo_t* cr, const Rgb& color)
{
    setColor(cr, color);
    const double barHeight = 2.5;
    for (int i = 0; i < 3; ++i) {
        // Only the left end moves: the middle bar runs from x 11 to 28, the others from 6 to 28. A
        // radius of half the height makes the ends semicircles.
        const double inset = i == 1 ? 5 : 0;
        roundedRectangle(cr, 6 + inset, 8 + i * 7, 22 - inset, barHeight, barHeight / 2);
        cairo_fill(cr);
    }
}

}  // namespace

std::vector<Picture> controlPictures()
{
    return {
        {"button_menu", 34, 32, [](cairo_t* cr) { drawMenuButton(cr, hex(0xffffff)); }},
        {"button_menu_active", 34, 32, [](cairo_t* cr) { drawMenuButton(cr, hex(0xf0b41c)); }},
    };
}

}  // namespace artwork
