/*
 * Builds the list of pictures for the home page: three large buttons, each at rest and pressed,
 * and a few small marks. A button is described by a small record whose icon is itself a function,
 * so one routine paints the panel and text and calls the icon in between. The icons draw in
 * whatever colour is current, which is how the same icon serves both states. The finished entries
 * hold their own copies of the records, because drawing happens after the building function has
 * returned.
 */
#include <cmath>
#include <functional>
#include <string>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

const Rgb kYellow = hex(0xfdb715);
const Rgb kWhite = hex(0xffffff);
const Rgb kCharcoal = hex(0x1e1e1e);
const Rgb kOnAirRed = hex(0xd1342b);

constexpr double kButtonHeight = 136;
constexpr double kButtonRadius = 6;

using Icon = std::function<void(cairo_t*, double cx, double cy)>;

// A play triangle in a ring.
void watchIcon(cairo_t* cr, double cx, double cy)
{
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, cx, cy, 20, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The triangle reaches 11 right and 6 left of the centre, which puts its centre of gravity
    // almost exactly in the middle of the ring.
    cairo_move_to(cr, cx - 6, cy - 10);
    cairo_line_to(cr, cx + 11, cy);
    cairo_line_to(cr, cx - 6, cy + 10);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A magnifying glass.
void findIcon(cairo_t* cr, double cx, double cy)
{
    cairo_set_line_width(cr, 3.5);
    // The lens sits up and to the left of the given point and the handle runs down to the right,
    // so the whole glass is roughly centred there.
    cairo_arc(cr, cx - 4, cy - 4, 13, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, cx + 6, cy + 6);
    cairo_line_to(cr, cx + 17, cy + 17);
    cairo_stroke(cr);
}

// Three stacked tiles and a plus: a line-up of one's own.
void createIcon(cairo_t* cr, double cx, double cy)
{
    for (int i = 0; i < 3; ++i) {
        // Tiles 9 high at steps of 12 leave gaps of 3. They end 8 to the right of the centre, and
        // the plus begins at 10, so the two do not touch.
        roundedRectangle(cr, cx - 20, cy - 17 + i * 12, 28, 9, 2);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 3.5);
    cairo_move_to(cr, cx + 18, cy - 8);
    cairo_line_to(cr, cx + 18, cy + 8);
    cairo_move_to(cr, cx + 10, cy);
    cairo_line_to(cr, cx + 26, cy);
    cairo_stroke(cr);
}

// A home button: a dark glass panel with a yellow rule at its foot, the
// pictogram and the title; pressed, the panel turns yellow and the
// pictogram and the title dark.
void drawHomeButton(cairo_t* cr, double width, const std::string& title, const std::string& line, const Icon& icon,
                    bool pressed)
{
    roundedRectangle(cr, 0, 0, width, kButtonHeight, kButtonRadius);
    // At rest the panel is see-through at 72 %; pressed, it is solid, so the background does not
    // dull the yellow.
    setColor(cr, pressed ? kYellow : kCharcoal, pressed ? 1.0 : 0.72);
    cairo_fill_preserve(cr);
    // The pressed outline is fully transparent, yet the stroke still has a job: it clears the path
    // kept by the fill, which would otherwise be painted again by the next one.
    setColor(cr, kWhite, pressed ? 0.0 : 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (!pressed) {
        setColor(cr, kYellow);
        // The rule keeps the text's margin of 18 on both sides and lies from 10 to 7 units above
        // the foot.
        cairo_rectangle(cr, 18, kButtonHeight - 10, width - 36, 3);
        cairo_fill(cr);
    }
    const Rgb ink = pressed ? kCharcoal : kWhite;
    // Has to come before the icon is called, since the icons set line widths and shapes but no
    // colour.
    setColor(cr, pressed ? kCharcoal : kYellow);
    icon(cr, 42, 44);
    setColor(cr, ink);
    drawText(cr, title, 18, 76, TextStyle{"Gotham-Medium", 20, 0.2, Align::Left});
    setColor(cr, ink, 0.75);
    drawText(cr, line, 18, 102, TextStyle{"Gotham-Book", 12, 0.2, Align::Left});
}

// The gear of the settings button, in white.
void drawGear(cairo_t* cr, double side)
{
    const double c = side / 2;
    const int teeth = 8;
    setColor(cr, kWhite);
    for (int i = 0; i < teeth; ++i) {
        const double angle = 2 * M_PI * i / teeth;
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, angle);
        // A tooth pointing up, turned into place by the rotation. With side 26, it spans radii 8
        // to 13 and the disc has radius 9.5, so tooth and disc overlap and leave no gap.
        cairo_rectangle(cr, -2.6, -c, 5.2, 5);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // Makes the inner circle a hole. Both circles run the same way round, so under Cairo's default
    // winding rule the middle would be filled in.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, c, c, c - 3.5, 0, 2 * M_PI);
    // Keeps a line from being drawn between the two circles.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, c * 0.36, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace

std::vector<Picture> tabletHomePictures()
{
    struct HomeButton {
        // The text pointers refer to string literals, which live as long as the program, so copies
        // of the record stay valid after the function returns.
        const char* name;
        double width;
        const char* title;
        const char* line;
        Icon icon;
    };
    const HomeButton buttons[] = {
        {"watch", 250, "Watch our videos", "Full episodes, clips and premieres", watchIcon},
        {"find", 263, "Find a show", "Browse the line-up by topic", findIcon},
        {"create", 250, "Create your channel", "Pick the shows you love", createIcon},
    };
    std::vector<Picture> pictures;
    for (const HomeButton& button : buttons) {
        for (bool pressed : {false, true}) {
            // Gives names such as button-watch and button-watch_down.
            const std::string name = std::string("3_Homepage/button-") + button.name + (pressed ? "_down" : "");
            // The array is local and gone by the time a picture is drawn, so the function keeps a
            // whole record by value.
            const HomeButton copy = button;
            pictures.push_back({name, button.width, kButtonHeight, [copy, pressed](cairo_t* cr) {
                                    drawHomeButton(cr, copy.width, copy.title, copy.line, copy.icon, pressed);
                                }});
        }
    }
    pictures.push_back({"3_Homepage/settings-gear", 26, 26, [](cairo_t* cr) { drawGear(cr, 26); }});
    pictures.push_back({"3_Homepage/onair_down", 52, 20, [](cairo_t* cr) {
                            roundedRectangle(cr, 0, 1, 52, 18, 3);
                            setColor(cr, kOnAirRed);
                            cairo_fill(cr);
                            setColor(cr, kWhite);
                            drawText(cr, "ON AIR", 26, 3.5, TextStyle{"Gotham-Medium", 10, 1.0, Align::Center});
                        }});
    // Drawn white: the background tints the arrow beside a show's title.
    pictures.push_back({"1_Global/forward-arrow", 9, 14, [](cairo_t* cr) {
                            setColor(cr, kWhite);
                            cairo_set_line_width(cr, 2.4);
                            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                            // The arrow mirrors itself about y = 7, the middle of its height. The
                            // round ends add 1.2 around the points, so it spans 0.6 to 8.2 across
                            // and is not cut off at the 9-unit width.
                            cairo_move_to(cr, 1.8, 1.8);
                            cairo_line_to(cr, 7, 7);
                            cairo_line_to(cr, 1.8, 12.2);
                            cairo_stroke(cr);
                        }});
    // The channel's sun mark, muted, shown in an empty picture frame.
    pictures.push_back({"1_Global/placeholder_bug", 48, 48, [](cairo_t* cr) {
                            setColor(cr, hex(0x6b6b6b));
                            sunShape(cr, 24, 24, 10, 13.5, 23, 12, 0.16);
                            cairo_fill(cr);
                        }});
    return pictures;
}

}  // namespace artwork
