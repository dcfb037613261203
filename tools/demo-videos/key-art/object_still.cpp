/*
 * Paints a single object in the middle of a plain tinted ground. paintObject looks for a known
 * word in the object's name, then moves and scales the context so that the chosen drawing can work
 * in small units round (0, 0), with line widths and radii as fractions of the object's size. A
 * name without a known word gets the glass float, and objectKnown tells a caller beforehand
 * whether that will happen. The drawings may leave rotations and line settings changed, because
 * paintObject saves and restores the context round them.
 */
#include <cmath>
#include <functional>
#include <string>

#include "tools/demo-videos/key-art/scenes.h"

namespace key_art {

namespace {

// Every drawing is centred on (0, 0) and about one unit across.
using Drawing = std::function<void(cairo_t*, Dice&)>;

// The highlight is centred about half a radius up and left of the middle. It brightens the colour
// by 1.3 and is capped at 1, as with the compass's red: 0.78 * 1.3 = 1.014 becomes 1.
void shadedDisc(cairo_t* cr, double x, double y, double r, Colour colour)
{
    cairo_pattern_t* shade = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, r * 0.05, x, y, r);
    const Colour dark = scaled(colour, 0.45);
    cairo_pattern_add_color_stop_rgb(shade, 0, std::min(1.0, colour.r * 1.3), std::min(1.0, colour.g * 1.3), std::min(1.0, colour.b * 1.3));
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void compass(cairo_t* cr, Dice& dice)
{
    shadedDisc(cr, 0, 0, 0.48, {0.78, 0.6, 0.28});
    setColour(cr, {0.95, 0.92, 0.82});
    cairo_arc(cr, 0, 0, 0.38, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.01);
    setColour(cr, {0.2, 0.15, 0.1});
    for (int i = 0; i < 16; ++i) {
        // Sixteen ticks stand 22.5 degrees apart, and each fourth one starts further in, which
        // marks the four main directions.
        const double a = i * M_PI / 8, inner = i % 4 ? 0.33 : 0.28;
        cairo_move_to(cr, std::cos(a) * inner, std::sin(a) * inner);
        cairo_line_to(cr, std::cos(a) * 0.37, std::sin(a) * 0.37);
    }
    cairo_stroke(cr);
    const double heading = dice.uniform(-0.5, 0.5);
    // The needle is drawn upright in a turned space. The turn is undone by hand afterwards, so the
    // small knob above the case stays at the top whatever the heading.
    cairo_rotate(cr, heading);
    setColour(cr, {0.7, 0.1, 0.08});
    cairo_move_to(cr, 0, -0.3);
    cairo_line_to(cr, 0.04, 0);
    cairo_line_to(cr, -0.04, 0);
    cairo_fill(cr);
    setColour(cr, {0.2, 0.2, 0.25});
    cairo_move_to(cr, 0, 0.3);
    cairo_line_to(cr, 0.04, 0);
    cairo_line_to(cr, -0.04, 0);
    cairo_fill(cr);
    cairo_rotate(cr, -heading);
    shadedDisc(cr, 0, -0.53, 0.06, {0.78, 0.6, 0.28});
}

void oar(cairo_t* cr, Dice& dice)
{
    // The oar is laid out along the x axis and turned as a whole by about 40 degrees, blade end
    // up.
    cairo_rotate(cr, -0.7);
    setColour(cr, {0.72, 0.52, 0.3});
    cairo_rectangle(cr, -0.6, -0.025, 0.9, 0.05);
    cairo_fill(cr);
    const Colour paint = hsv(dice.pick(std::vector<double>{5, 210, 50, 140}), 0.7, 0.75);
    // The blade starts at 0.28 while the shaft ends at -0.6 + 0.9 = 0.3, so the two overlap and
    // leave no gap.
    cairo_move_to(cr, 0.28, -0.03);
    cairo_curve_to(cr, 0.4, -0.1, 0.62, -0.1, 0.66, 0);
    cairo_curve_to(cr, 0.62, 0.1, 0.4, 0.1, 0.28, 0.03);
    cairo_close_path(cr);
    setColour(cr, paint);
    cairo_fill(cr);
    setColour(cr, {0.96, 0.94, 0.88});
    cairo_rectangle(cr, 0.36, -0.08, 0.05, 0.16);
    cairo_fill(cr);
    setColour(cr, {0.4, 0.26, 0.15});
    cairo_rectangle(cr, -0.66, -0.03, 0.1, 0.06);
    cairo_fill(cr);
}

void lantern(cairo_t* cr, Dice&)
{
    // glow takes a Canvas, but a drawing is given only the context, so one of size 1 by 1 is made
    // on the spot. The light goes down first and the body then covers its middle.
    glow({cr, 1, 1}, 0, 0.05, 0.35, {1.0, 0.75, 0.35}, 0.6);
    setColour(cr, {0.6, 0.32, 0.2});
    cairo_move_to(cr, -0.22, 0.35);
    cairo_curve_to(cr, -0.32, 0.1, -0.25, -0.2, -0.08, -0.3);
    cairo_line_to(cr, 0.08, -0.3);
    cairo_curve_to(cr, 0.25, -0.2, 0.32, 0.1, 0.22, 0.35);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, {1.0, 0.82, 0.4});
    for (double x : {-0.12, 0.0, 0.12}) {
        cairo_arc(cr, x, 0.02, 0.035, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    setColour(cr, {0.45, 0.24, 0.15});
    cairo_rectangle(cr, -0.1, -0.38, 0.2, 0.08);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.025);
    cairo_arc(cr, 0, -0.38, 0.09, M_PI, 2 * M_PI);
    cairo_stroke(cr);
}

void seaChart(cairo_t* cr, Dice& dice)
{
    cairo_rotate(cr, dice.uniform(-0.15, 0.15));
    const Colour paper{0.92, 0.86, 0.7};
    // The panels start at -0.45, -0.15 and 0.15 and are 0.3 wide, so they meet without a gap. The
    // darker middle one makes the sheet look folded, and the lines drawn last at -0.15 and 0.15
    // lie on the seams.
    for (int panel = 0; panel < 3; ++panel) {
        setColour(cr, scaled(paper, panel == 1 ? 0.92 : 1.0));
        cairo_rectangle(cr, -0.45 + panel * 0.3, -0.3, 0.3, 0.6);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 0.008);
    setColour(cr, {0.3, 0.4, 0.55}, 0.7);
    cairo_move_to(cr, -0.4, 0.1);
    cairo_curve_to(cr, -0.2, -0.2, 0.1, 0.25, 0.4, -0.15);
    cairo_stroke(cr);
    setColour(cr, {0.6, 0.15, 0.1});
    cairo_arc(cr, 0.2, -0.12, 0.05, 0, 2 * M_PI);
    cairo_stroke(cr);
    setColour(cr, {0.35, 0.25, 0.15}, 0.5);
    for (double x : {-0.15, 0.15}) {
        cairo_move_to(cr, x, -0.3);
        cairo_line_to(cr, x, 0.3);
    }
    cairo_stroke(cr);
}

void kettle(cairo_t* cr, Dice&)
{
    const Colour copper{0.78, 0.42, 0.22};
    setColour(cr, scaled(copper, 0.8));
    cairo_set_line_width(cr, 0.05);
    cairo_arc(cr, 0, -0.2, 0.25, M_PI * 1.1, M_PI * 1.9);
    cairo_stroke(cr);
    // The root of the spout, at 0.22 to 0.24, lies inside the body, which reaches about 0.33. The
    // body is painted later and hides the join.
    cairo_move_to(cr, 0.22, 0.05);
    cairo_curve_to(cr, 0.35, 0.0, 0.42, -0.15, 0.5, -0.2);
    cairo_line_to(cr, 0.5, -0.14);
    cairo_curve_to(cr, 0.42, -0.05, 0.36, 0.12, 0.24, 0.18);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_save(cr);
    // The scale flattens the centre's position as well as the disc: 0.12 becomes 0.096, and the
    // height from the centre is 0.33 * 0.8 = 0.264.
    cairo_scale(cr, 1, 0.8);
    shadedDisc(cr, 0, 0.12, 0.33, copper);
    cairo_restore(cr);
    setColour(cr, scaled(copper, 0.6));
    cairo_rectangle(cr, -0.1, -0.2, 0.2, 0.05);
    cairo_fill(cr);
}

void basket(cairo_t* cr, Dice& dice)
{
    const Colour straw = hsv(dice.uniform(35, 45), 0.55, 0.78);
    cairo_move_to(cr, -0.42, -0.15);
    cairo_line_to(cr, 0.42, -0.15);
    cairo_line_to(cr, 0.32, 0.3);
    cairo_line_to(cr, -0.32, 0.3);
    cairo_close_path(cr);
    setColour(cr, straw);
    // The outline is kept after the fill because the clip below uses it again. The weave lines can
    // then run past the sides and are trimmed to the basket.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.02);
    setColour(cr, scaled(straw, 0.6));
    for (double y = -0.12; y < 0.3; y += 0.06) {
        cairo_move_to(cr, -0.45, y);
        cairo_line_to(cr, 0.45, y);
    }
    for (double x = -0.4; x <= 0.4; x += 0.08) {
        cairo_move_to(cr, x, -0.15);
        // The uprights lean inward to follow the sides: one that starts at -0.4 on the rim ends at
        // -0.312 at the foot.
        cairo_line_to(cr, x * 0.78, 0.3);
    }
    cairo_stroke(cr);
    // The clip has to go before the handle is drawn, since the handle rises above the rim and
    // would be cut away.
    cairo_restore(cr);
    cairo_set_line_width(cr, 0.05);
    setColour(cr, scaled(straw, 0.75));
    cairo_save(cr);
    cairo_scale(cr, 1, 0.9);
    cairo_arc(cr, 0, -0.17, 0.36, M_PI, 2 * M_PI);
    // The path keeps its flattened shape, while restoring before the stroke gives the handle the
    // same thickness all along.
    cairo_restore(cr);
    cairo_stroke(cr);
}

void whistle(cairo_t* cr, Dice&)
{
    cairo_rotate(cr, -0.25);
    const Colour wood{0.62, 0.42, 0.24};
    cairo_move_to(cr, -0.45, -0.07);
    cairo_line_to(cr, 0.2, -0.1);
    cairo_curve_to(cr, 0.45, -0.12, 0.45, 0.12, 0.2, 0.1);
    cairo_line_to(cr, -0.45, 0.07);
    cairo_close_path(cr);
    setColour(cr, wood);
    cairo_fill(cr);
    setColour(cr, scaled(wood, 0.7));
    cairo_set_line_width(cr, 0.012);
    for (double x = -0.35; x < 0.15; x += 0.08) {
        cairo_move_to(cr, x, -0.08);
        cairo_line_to(cr, x + 0.03, 0.08);
    }
    cairo_stroke(cr);
    setColour(cr, {0.15, 0.1, 0.06});
    cairo_rectangle(cr, -0.25, -0.09, 0.07, 0.035);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.02);
    cairo_arc(cr, 0.3, 0.0, 0.04, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void glassFloat(cairo_t* cr, Dice& dice)
{
    const Colour glass = hsv(dice.uniform(150, 200), 0.45, 0.8);
    shadedDisc(cr, 0, 0, 0.4, glass);
    glow({cr, 1, 1}, -0.14, -0.16, 0.12, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 0.018);
    setColour(cr, {0.45, 0.35, 0.22});
    for (double y : {-0.2, 0.0, 0.2}) {
        // 0.16 is the square of the disc's radius of 0.4, so this is half the chord at height y:
        // 0.4 in the middle and about 0.346 at 0.2. The cords thus end on the rim; a new radius
        // needs a new number here and in the loop below.
        const double half = std::sqrt(0.16 - y * y);
        cairo_move_to(cr, -half, y);
        cairo_curve_to(cr, -half * 0.5, y + 0.05, half * 0.5, y + 0.05, half, y);
    }
    for (double x : {-0.2, 0.0, 0.2}) {
        const double half = std::sqrt(0.16 - x * x);
        cairo_move_to(cr, x, -half);
        cairo_curve_to(cr, x + 0.05, -half * 0.5, x + 0.05, half * 0.5, x, half);
    }
    cairo_stroke(cr);
}

// The table is built on the first call and lives until the program ends, which keeps the pointers
// that drawingFor returns valid. Its order counts, because the first word found wins.
const std::vector<std::pair<std::string, Drawing>>& drawings()
{
    static const std::vector<std::pair<std::string, Drawing>> known{
        {"compass", compass}, {"oar", oar},       {"lantern", lantern}, {"chart", seaChart},
        {"kettle", kettle},   {"basket", basket}, {"whistle", whistle}, {"float", glassFloat},
    };
    return known;
}

// Looks for each word anywhere in the name, with case taken into account. "floating lantern" gives
// the lantern, since that entry comes before "float". An empty name matches nothing and gives
// null.
const Drawing* drawingFor(std::string_view object)
{
    for (const auto& [word, drawing] : drawings())
        if (object.find(word) != std::string_view::npos) return &drawing;
    return nullptr;
}

}  // namespace

// Uses the same lookup as paintObject, so the answer can't drift away from what will be painted.
bool objectKnown(std::string_view object) { return drawingFor(object) != nullptr; }

void paintObject(const Canvas& c, Dice& dice, std::string_view object)
{
    cairo_t* cr = c.cr;
    // A plain ground, lighter where the light falls, and the object's shadow on it.
    const Colour ground = hsv(dice.uniform(0, 360), dice.uniform(0.08, 0.2), dice.uniform(0.82, 0.92));
    verticalGradient(c, 0, c.h, {{0, ground}, {1, scaled(ground, 0.8)}});
    const double size = c.unit() * 0.72, x = c.w / 2, y = c.h / 2;
    cairo_save(cr);
    // The shadow is a round black glow squashed to 0.16 of its height, set 0.42 of the size below
    // the centre. It is painted before the object, which then stands on top of it.
    cairo_translate(cr, x, y + size * 0.42);
    cairo_scale(cr, 1, 0.16);
    glow(c, 0, 0, size * 0.5, {0, 0, 0}, 0.45);
    cairo_restore(cr);
    const Drawing* drawing = drawingFor(object);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // From here one unit is the object's full size: with c.unit() at 1000 that is 720, and the
    // compass's radius of 0.48 comes to about 346.
    cairo_scale(cr, size, size);
    (drawing ? *drawing : glassFloat)(cr, dice);
    // This also undoes the turns that the oar, the chart and the whistle leave behind.
    cairo_restore(cr);
}

}  // namespace key_art
