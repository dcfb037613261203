/*
 * Lists the pictures shared by the tablet's scenes, such as the title band, logo, back arrow and
 * share bar icons, each with its size and the function that paints it. Looks that differ only by
 * state come from one function with a flag or a colour, so both states have the same size and
 * outline. The shapes use fixed coordinates fitted to their picture sizes, so a change of size
 * needs new coordinates too.
 */
#include <cmath>
#include <utility>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

const Rgb kWhite = hex(0xffffff);
const Rgb kYellow = hex(0xfdb715);
const Rgb kShadow = hex(0x05070b);
const Rgb kBlue = hex(0x3996bd);

constexpr double kLogoWidth = 150;
constexpr double kLogoHeight = 40;
constexpr double kCircle = 53;
constexpr double kIcon = 27;

// The dark band behind every scene's title: near black at the top, clear at the bottom.
void drawTopGradient(cairo_t* cr)
{
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, 170);
    // Every stop has the same colour and only the opacity falls: 0.88 at the top, 0.55 at y 76.5
    // and 0 at 170. The band thus fades out without changing its tint.
    cairo_pattern_add_color_stop_rgba(band, 0, kShadow.r, kShadow.g, kShadow.b, 0.88);
    cairo_pattern_add_color_stop_rgba(band, 0.45, kShadow.r, kShadow.g, kShadow.b, 0.55);
    cairo_pattern_add_color_stop_rgba(band, 1, kShadow.r, kShadow.g, kShadow.b, 0);
    cairo_set_source(cr, band);
    cairo_paint(cr);
    cairo_pattern_destroy(band);
}

// The channel's mark: the sun and the two-line word mark, white; the pressed
// look lays a warm glow behind it.
void drawLogo(cairo_t* cr, bool glow)
{
    if (glow) {
        // Six rounded plates lie on one another, from the full 150 by 40 picture at ring 6 down to
        // 140 by 30 at ring 1. Each adds 7 percent, so the glow grows from 0.07 at the rim to
        // about 0.35 inside, 1 - 0.93^6.
        for (int ring = 6; ring >= 1; --ring) {
            setColor(cr, kYellow, 0.07);
            roundedRectangle(cr, 6 - ring, 6 - ring, kLogoWidth - 12 + 2 * ring, kLogoHeight - 12 + 2 * ring,
                             8 + ring);
            cairo_fill(cr);
        }
    }
    // The sun changes colour with the glow; the words stay white in both looks.
    setColor(cr, glow ? kYellow : kWhite);
    sunShape(cr, 20, 20, 6.5, 9, 15, 12, 0.16);
    cairo_fill(cr);
    setColor(cr, kWhite);
    drawText(cr, "ORVANDELYTE", 40, 8, TextStyle{"Gotham-Medium", 12, 1.6, Align::Left});
    setColor(cr, kWhite, 0.8);
    drawText(cr, "CHANNEL", 40, 23, TextStyle{"Gotham-Book", 9, 3.2, Align::Left});
}

// A chevron pointing left; the back button tints it.
void drawBackArrow(cairo_t* cr, const Rgb& colour)
{
    setColor(cr, colour);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // With half the line width, 1.5, added at the rounded ends and the tip, the mark covers x 1 to
    // 12 and y 1 to 19 of its 13 by 20 picture.
    cairo_move_to(cr, 10.5, 2.5);
    cairo_line_to(cr, 2.5, 10);
    cairo_line_to(cr, 10.5, 17.5);
    cairo_stroke(cr);
}

// The round ground of a share button: dark glass with a thin ring, or the accent when highlighted.
void drawCircle(cairo_t* cr, bool active)
{
    const double c = kCircle / 2;
    // Radius 25 around 26.5; the ring's outer edge reaches 25.75 and stays inside the picture.
    cairo_arc(cr, c, c, c - 1.5, 0, 2 * M_PI);
    if (active) {
        setColor(cr, kYellow);
        cairo_fill(cr);
        // The highlighted look is a plain disc; returning here leaves out the glass and the ring.
        return;
    }
    setColor(cr, kShadow, 0.55);
    cairo_fill_preserve(cr);
    setColor(cr, kWhite, 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Leaves the closed outline as the current path for the caller to fill or stroke. It runs from the
// foot up the left side to the notch at y 9 and back down the right, with control points mirrored
// about x 13.5, such as 1 and 26.
void heartPath(cairo_t* cr)
{
    const double c = kIcon / 2;
    cairo_move_to(cr, c, 22);
    cairo_curve_to(cr, 1, 14, 2, 4, 8, 4.5);
    cairo_curve_to(cr, 11, 4.8, 12.8, 7, c, 9);
    cairo_curve_to(cr, 14.2, 7, 16, 4.8, 19, 4.5);
    cairo_curve_to(cr, 25, 4, 26, 14, c, 22);
    cairo_close_path(cr);
}

void drawHeart(cairo_t* cr, bool filled)
{
    heartPath(cr);
    if (filled) {
        setColor(cr, kYellow);
        cairo_fill(cr);
        return;
    }
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Centres the letter across the icon; the face is a parameter, so another mark can use a different
// font.
void drawLetterIcon(cairo_t* cr, const char* letter, const char* face)
{
    setColor(cr, kWhite);
    drawText(cr, letter, kIcon / 2, 2, TextStyle{face, 19, 0, Align::Center});
}

void drawMail(cairo_t* cr)
{
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    roundedRectangle(cr, 3, 7, 21, 14, 2);
    cairo_stroke(cr);
    // The flap is a second stroke that meets in the middle at y 15.5; the width and round joins
    // set above still apply to it.
    cairo_move_to(cr, 4, 8.5);
    cairo_line_to(cr, kIcon / 2, 15.5);
    cairo_line_to(cr, 23, 8.5);
    cairo_stroke(cr);
}

// Three linked nodes: the share toggle.
void drawShare(cairo_t* cr)
{
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 19, 7);
    cairo_line_to(cr, 8, 13.5);
    cairo_line_to(cr, 19, 20);
    cairo_stroke(cr);
    // The discs are painted after the lines, so they cover the line ends and the bend.
    for (const auto& [x, y] : {std::pair{19.0, 7.0}, std::pair{8.0, 13.5}, std::pair{19.0, 20.0}}) {
        cairo_arc(cr, x, y, 3.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace

// The sizes given here are the ones the drawing functions assume: the band's gradient ends at 170,
// and the icons are laid out on a 27-point square.
std::vector<Picture> tabletScenePictures()
{
    return {
        {"1_Global/gradient_top", 1024, 170, drawTopGradient},
        {"1_Global/orvandelyte-logo", kLogoWidth, kLogoHeight, [](cairo_t* cr) { drawLogo(cr, false); }},
        {"1_Global/orvandelyte-logo-glow", kLogoWidth, kLogoHeight, [](cairo_t* cr) { drawLogo(cr, true); }},
        {"1_Global/back-arrow", 13, 20, [](cairo_t* cr) { drawBackArrow(cr, kWhite); }},
        {"1_Global/back-arrow-blue", 13, 20, [](cairo_t* cr) { drawBackArrow(cr, kBlue); }},
        {"1_Global/share-circle", kCircle, kCircle, [](cairo_t* cr) { drawCircle(cr, false); }},
        {"1_Global/share-circle-active", kCircle, kCircle, [](cairo_t* cr) { drawCircle(cr, true); }},
        {"1_Global/favorite-inactive", kIcon, kIcon, [](cairo_t* cr) { drawHeart(cr, false); }},
        {"1_Global/favorite-active", kIcon, kIcon, [](cairo_t* cr) { drawHeart(cr, true); }},
        {"1_Global/share-facebook", kIcon, kIcon, [](cairo_t* cr) { drawLetterIcon(cr, "f", "Gotham-Medium"); }},
        {"1_Global/share-twitter", kIcon, kIcon, [](cairo_t* cr) { drawLetterIcon(cr, "t", "Gotham-Medium"); }},
        {"1_Global/share-mail", kIcon, kIcon, drawMail},
        {"1_Global/share", kIcon, kIcon, drawShare},
    };
}

}  // namespace artwork
