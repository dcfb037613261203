// The tablet player's hints: a dark bubble hanging below the share bar's
// heart, its tip 178 points from the left, with the button that leads to the
// Favorites row; the prompt that shows the sideways swipe at the first video
// of a lineup, and the arrows beside the video while it is dragged.
#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

constexpr double kWidth = 240;
constexpr double kHeight = 134;
constexpr double kTip = 178;
constexpr double kTop = 14;

constexpr double kPromptWidth = 420;
constexpr double kPromptHeight = 112;
constexpr double kArrowWidth = 44;
constexpr double kArrowHeight = 88;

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

// A chevron pointing left or right, centred on (cx, cy), half as wide as it is tall.
void chevron(cairo_t* cr, double cx, double cy, double height, bool left, double lineWidth)
{
    const double half = height / 2;
    const double reach = half / 2;
    const double tip = left ? cx - reach : cx + reach;
    const double back = left ? cx + reach : cx - reach;
    cairo_move_to(cr, back, cy - half);
    cairo_line_to(cr, tip, cy);
    cairo_line_to(cr, back, cy + half);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A hand's fingertip between two chevrons over the words of the gesture.
void swipePrompt(cairo_t* cr)
{
    setColor(cr, hex(0x000000), 0.6);
    roundedRectangle(cr, 0, 0, kPromptWidth, kPromptHeight, 14);
    cairo_fill(cr);
    const double cx = kPromptWidth / 2;
    setColor(cr, hex(0xfdb715));
    chevron(cr, cx - 58, 34, 26, true, 4);
    chevron(cr, cx + 58, 34, 26, false, 4);
    setColor(cr, hex(0xffffff), 0.35);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx - 38, 34);
    cairo_line_to(cr, cx + 38, 34);
    cairo_stroke(cr);
    setColor(cr, hex(0xffffff));
    cairo_arc(cr, cx, 34, 13, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff));
    drawText(cr, "SWIPE THE VIDEO", cx, 60, TextStyle{"Gotham-Medium", 17, 1.2, Align::Center});
    setColor(cr, hex(0xc8c9cc));
    drawText(cr, "Left for the next video, right for the one before", cx, 84,
             TextStyle{"Gotham-Book", 12, 0, Align::Center});
}

// A swipe arrow: a gold chevron on a dark rounded plate.
void swipeArrow(cairo_t* cr, bool left)
{
    setColor(cr, hex(0x000000), 0.55);
    roundedRectangle(cr, 0, 0, kArrowWidth, kArrowHeight, 8);
    cairo_fill(cr);
    setColor(cr, hex(0xfdb715));
    chevron(cr, kArrowWidth / 2, kArrowHeight / 2, 40, left, 5);
}

}  // namespace

std::vector<Picture> tabletPlayerHintPictures()
{
    return {
        {"8_VideoPlayer/favorite_popup", kWidth, kHeight, favouritesHint},
        {"8_VideoPlayer/skip_prompt", kPromptWidth, kPromptHeight, swipePrompt},
        {"8_VideoPlayer/arrow-next", kArrowWidth, kArrowHeight, [](cairo_t* cr) { swipeArrow(cr, false); }},
        {"8_VideoPlayer/arrow-previous", kArrowWidth, kArrowHeight, [](cairo_t* cr) { swipeArrow(cr, true); }},
    };
}

}  // namespace artwork
