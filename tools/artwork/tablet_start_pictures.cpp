/*
 * Lists the pictures the tablet shows while it starts: the splash, a loading background for each
 * theme, the separate pieces of the loading scene, the full-screen notices and a plain dark
 * ground. Each entry holds a name, a size and a drawing function that is called later with a cairo
 * context. Because the functions outlive the call that builds the list, they capture local values
 * by copy. The stage size, the logo scale and the circle size are shared constants, so an entry's
 * size and its drawing stay in step.
 */
#include <cmath>
#include <string>

#include "tools/artwork/loading_drawings.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// The tablet's stage and where its loading scene puts the pieces drawn here.
constexpr double kStageWidth = 1024;
constexpr double kStageHeight = 768;
constexpr double kSunSide = 92;
// The sun's centre on the stage: its picture is 92 high with its top at 292, so the centre lies at
// 292 + 46 = 338. Every theme's background is drawn around this spot, so moving the sun means
// redrawing them all.
constexpr SunSpot kTabletSun = {616, 292 + kSunSide / 2};
// Used both for the logo pictures' sizes and for the drawing inside them; a different factor in
// one place would crop the word mark or leave a gap.
constexpr double kLogoScale = 1.3;
constexpr double kCircleSide = 26;
constexpr double kStepTextWidth = 300;
const Rgb kCharcoal = hex(0x353535);

// The still picture shown while the tablet starts: the charcoal ground of
// the root object, the sun mark and the word mark in the middle.
void drawSplash(cairo_t* cr)
{
    // The outer radius of 640 is the distance from the middle of the stage to a corner (512 and
    // 384 as the sides), so the darkest tone is reached just at the corners.
    cairo_pattern_t* ground = cairo_pattern_create_radial(kStageWidth / 2, kStageHeight / 2, 40, kStageWidth / 2,
                                                          kStageHeight / 2, 640);
    const Rgb centre = mix(kCharcoal, hex(0xffffff), 0.06);
    const Rgb edge = mix(kCharcoal, hex(0x000000), 0.55);
    cairo_pattern_add_color_stop_rgb(ground, 0, centre.r, centre.g, centre.b);
    cairo_pattern_add_color_stop_rgb(ground, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, ground);
    cairo_paint(cr);
    cairo_pattern_destroy(ground);

    setColor(cr, hex(0xfdb715));
    sunShape(cr, kStageWidth / 2, 300, 22, 29, 50, 12, 0.16);
    cairo_fill(cr);
    cairo_save(cr);
    // Moving comes before scaling, so the offset is in stage units. Half the scaled word mark is
    // taken off the middle, which centres it at any scale.
    cairo_translate(cr, kStageWidth / 2 - kWordMarkWidth * kLogoScale / 2, 376);
    cairo_scale(cr, kLogoScale, kLogoScale);
    drawWordMark(cr, hex(0xffffff), hex(0xffffff), false);
    cairo_restore(cr);
}

// A colour scheme of the loading scene: name becomes part of the picture's file name and base is
// the colour its background is built from.
struct Theme {
    const char* name;
    Rgb base;
};

// A step circle: the step's number on a white disc.
void drawStepCircle(cairo_t* cr, int step)
{
    setColor(cr, hex(0xffffff));
    // The disc's radius is 13 - 2 = 11, which is the inner edge of the ring in circle_empty, so a
    // filled step fits exactly where the empty ring's hole was.
    cairo_arc(cr, kCircleSide / 2, kCircleSide / 2, kCircleSide / 2 - 2, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, kCharcoal);
    drawText(cr, std::to_string(step), kCircleSide / 2, 5, TextStyle{"Gotham-Medium", 13, 0, Align::Center});
}

}  // namespace

std::vector<Picture> tabletStartPictures()
{
    std::vector<Picture> pictures;
    // The same drawing goes out under two names, so the two pictures cannot drift apart.
    pictures.push_back({"Default-Landscape~ipad", kStageWidth, kStageHeight, drawSplash});
    pictures.push_back({"2_Loading/splashscreen", kStageWidth, kStageHeight, drawSplash});
    const Theme themes[] = {{"blue", hex(0x1d4f91)},
                            {"red", hex(0xb8281f)},
                            {"yellow", hex(0xf0b41c)},
                            {"green", hex(0x1e6b4c)},
                            {"plum", hex(0x5b2a5e)}};
    for (const auto& theme : themes) {
        // A copy for the lambda to capture: the themes array is gone by the time the background is
        // drawn.
        const Rgb base = theme.base;
        pictures.push_back({std::string("2_Loading/OVL_background_") + theme.name + ".jpg", kStageWidth, kStageHeight,
                            [base](cairo_t* cr) {
                                drawLoadingBackground(cr, base, kStageWidth, kStageHeight, kTabletSun);
                            }});
    }
    // Drawn white: the scene fills the logo and the sun with the theme's colours.
    pictures.push_back({"2_Loading/logo_main", kWordMarkWidth * kLogoScale, kWordMarkHeight * kLogoScale,
                        [](cairo_t* cr) {
                            cairo_scale(cr, kLogoScale, kLogoScale);
                            drawWordMark(cr, hex(0xffffff), hex(0xffffff), false);
                        }});
    // As tall as logo_main, so the tag line's rows keep their place relative to the word mark when
    // the two pictures are set at the same height.
    pictures.push_back({"2_Loading/logo_tag", 300, kWordMarkHeight * kLogoScale, [](cairo_t* cr) {
                            setColor(cr, hex(0xffffff));
                            drawText(cr, "SCIENCE, NATURE", 0, 10, TextStyle{"Gotham-Medium", 17, 2.5, Align::Left});
                            drawText(cr, "& THE NIGHT SKY", 0, 34, TextStyle{"Gotham-Medium", 17, 2.5, Align::Left});
                            setColor(cr, hex(0xffffff), 0.8);
                            drawText(cr, "New episodes every night at 8/7c", 0, 62,
                                     TextStyle{"Gotham-Book", 12, 0.3, Align::Left});
                        }});
    pictures.push_back({"2_Loading/sun_1", kSunSide, kSunSide, [](cairo_t* cr) {
                            setColor(cr, hex(0xffffff));
                            sunShape(cr, kSunSide / 2, kSunSide / 2, 17, 23, kSunSide / 2 - 1, 12, 0.16);
                            cairo_fill(cr);
                        }});
    pictures.push_back({"2_Loading/lumora-credit", 170, 14, [](cairo_t* cr) {
                            // The text is right-aligned on x 170, the picture's full width, so a
                            // longer credit grows to the left and is cut there.
                            setColor(cr, hex(0xffffff), 0.7);
                            drawText(cr, "Design: Lumora Studio", 170, 0, TextStyle{"Gotham-Book", 11, 0.6, Align::Right});
                        }});
    pictures.push_back({"2_Loading/circle_empty", kCircleSide, kCircleSide, [](cairo_t* cr) {
                            setColor(cr, hex(0xffffff), 0.75);
                            cairo_set_line_width(cr, 2);
                            // A line of 2 centred on radius 12 covers 11 to 13, so the ring just
                            // touches the picture's edge without being clipped.
                            cairo_arc(cr, kCircleSide / 2, kCircleSide / 2, kCircleSide / 2 - 1, 0, 2 * M_PI);
                            cairo_stroke(cr);
                        }});
    const char* steps[] = {"Loading the line-up", "Building your guide", "Ready to watch"};
    for (int i = 0; i < 3; ++i) {
        // Names and discs count from 1 while the array counts from 0: index 0 gives circle_1 and
        // text_1 with "Loading the line-up". A fourth step needs the loop's bound raised as well.
        const int step = i + 1;
        // Capturing the bare pointer is enough, because string literals last as long as the
        // program; the steps array itself does not.
        const char* text = steps[i];
        pictures.push_back({"2_Loading/circle_" + std::to_string(step), kCircleSide, kCircleSide,
                            [step](cairo_t* cr) { drawStepCircle(cr, step); }});
        // Each caption is as high as its circle, so the two line up in a row, and it is
        // right-aligned to end at the picture's edge whatever its length.
        pictures.push_back({"2_Loading/text_" + std::to_string(step), kStepTextWidth, kCircleSide, [text](cairo_t* cr) {
                                setColor(cr, hex(0xffffff));
                                drawText(cr, text, kStepTextWidth, 4, TextStyle{"Gotham-Book", 15, 0.4, Align::Right});
                            }});
    }
    const NoticeFrame stage{kStageWidth, kStageHeight, 100};
    const char* noInternet = "We can't reach the Orvandelyte Channel right now. Check your Wi-Fi: the line-up "
                             "loads as soon as you are back online.";
    // The frame is captured by value, and each entry below receives its own copy of this function,
    // so both remain usable after the list is returned.
    auto drawNoInternet = [noInternet, stage](cairo_t* cr) {
        drawNotice(cr, "NO CONNECTION", noInternet, noConnectionPictogram, stage);
    };
    pictures.push_back({"2_Loading/splashscreen_nointernet.jpg", kStageWidth, kStageHeight, drawNoInternet});
    pictures.push_back({"Intro/splashscreen_nointernet", kStageWidth, kStageHeight, drawNoInternet});
    pictures.push_back({"2_Loading/splashscreen_update.jpg", kStageWidth, kStageHeight, [stage](cairo_t* cr) {
                            drawNotice(cr, "TIME TO UPDATE",
                                       "This version of the Orvandelyte Channel app is no longer supported. Get the "
                                       "latest version to keep watching your favourite shows.",
                                       updatePictogram, stage);
                        }});
    pictures.push_back({"1_Global/BGgradient_black.jpg", kStageWidth, kStageHeight, [](cairo_t* cr) {
                            cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, 0, kStageHeight);
                            // Mixed towards black, so the ground runs from charcoal at the top to
                            // a much darker tone of the same colour at the foot.
                            const Rgb bottom = mix(kCharcoal, hex(0x000000), 0.7);
                            cairo_pattern_add_color_stop_rgb(ground, 0, kCharcoal.r, kCharcoal.g, kCharcoal.b);
                            cairo_pattern_add_color_stop_rgb(ground, 1, bottom.r, bottom.g, bottom.b);
                            cairo_set_source(cr, ground);
                            cairo_paint(cr);
                            cairo_pattern_destroy(ground);
                        }});
    return pictures;
}

}  // namespace artwork
