/*
 * Supplies the colours, shapes and text that the pictures are built from. The shape functions only
 * add to the current path, so the caller sets a colour and then fills, strokes or clips. Measuring
 * and drawing text both go through makeLayout, which gives them the same face, spacing and font
 * options. Text needs the shared font library to know the face, otherwise an exception leaves the
 * call.
 */
#include "tools/artwork/drawing.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <stdexcept>

#include "platform/ui/font_library.h"

namespace artwork {

// Reads 0xRRGGBB and ignores higher bits: 0xf0b41c has red 240 / 255, about 0.94.
Rgb hex(unsigned value)
{
    return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

// t is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range run past the two
// colours.
Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColor(cairo_t* cr, const Rgb& color, double alpha) { cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha); }

void paintVerticalGradient(cairo_t* cr, double height, const Rgb& top, double middleStop, const Rgb& middle,
                           const Rgb& bottom)
{
    cairo_pattern_t* vertical = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(vertical, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(vertical, middleStop, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(vertical, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, vertical);
    cairo_paint(cr);
    // Drops only this function's reference; the context holds its own for as long as the gradient
    // is its source.
    cairo_pattern_destroy(vertical);
}

// Cairo joins one arc to the next with a straight line, so the four corners also produce the
// sides. The new sub-path keeps a line from being drawn from an earlier current point. The radius
// should be at most half the shorter side, or the corners overlap.
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The disc and the rays are separate closed outlines in one path, so a single fill paints them
// all. With `rays` at 0 only the disc is added.
void sunShape(cairo_t* cr, double cx, double cy, double discRadius, double innerRayRadius, double outerRayRadius,
              int rays, double rayHalfAngle)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, discRadius, 0, 2 * M_PI);
    cairo_close_path(cr);
    for (int i = 0; i < rays; ++i) {
        // The quarter turn back puts ray 0 straight up; with 10 rays the others follow every 36
        // degrees, clockwise.
        const double angle = 2 * M_PI * i / rays - M_PI / 2;
        // A ray is a triangle: two base corners on the inner radius, `rayHalfAngle` to either
        // side, and the tip on the outer radius.
        cairo_move_to(cr, cx + innerRayRadius * std::cos(angle - rayHalfAngle),
                      cy + innerRayRadius * std::sin(angle - rayHalfAngle));
        cairo_line_to(cr, cx + outerRayRadius * std::cos(angle), cy + outerRayRadius * std::sin(angle));
        cairo_line_to(cr, cx + innerRayRadius * std::cos(angle + rayHalfAngle),
                      cy + innerRayRadius * std::sin(angle + rayHalfAngle));
        cairo_close_path(cr);
    }
}

namespace {

// A layout of the text in the face, on a context of the package's font map.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    auto& library = ui::FontLibrary::shared();
    auto face = library.face(style.face);
    // Thrown before any Pango object is created, so there is nothing to release.
    if (!face) throw std::runtime_error("the package has no face \"" + style.face + "\"");
    PangoContext* context = pango_font_map_create_context(library.fontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyph shapes and advances are not snapped to whole pixels, so text keeps
    // its proportions at different scales.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Takes over the transformation of `cr`, so the scale must be set on the context before text
    // is laid out.
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    // The layout keeps its own reference to the context.
    g_object_unref(context);
    PangoFontDescription* description = face->descriptionAtSize(style.size);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    if (style.letterSpacing != 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        // The list takes ownership of the attribute, which by default covers the whole text. Pango
        // counts in 1/1024 of a point: 2.5 becomes 2560.
        pango_attr_list_insert(attributes,
                               pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    if (style.wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(style.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    }
    switch (style.align) {
    case Align::Left: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    case Align::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case Align::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    // The caller must release the layout with g_object_unref.
    return layout;
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    // Works on a copy with wrapping switched off, so a style meant for a paragraph can still be
    // measured as one line.
    TextStyle oneLine = style;
    oneLine.wrapWidth = -1;
    PangoLayout* layout = makeLayout(cr, text, oneLine);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

double drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style)
{
    PangoLayout* layout = makeLayout(cr, text, style);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // With wrapping, Pango aligns the lines inside the wrap width, so the box is placed by that
    // width and not by the text's. Centred at x 100 with a wrap width of 80, it starts at 60.
    const double width = style.wrapWidth > 0 ? style.wrapWidth : static_cast<double>(logical.width) / PANGO_SCALE;
    double left = x;
    if (style.align == Align::Center) left = x - width / 2;
    if (style.align == Align::Right) left = x - width;
    cairo_move_to(cr, left, y);
    pango_cairo_show_layout(cr, layout);
    // The logical height covers all lines, including wrapped ones, so a caller can place the next
    // text below.
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    g_object_unref(layout);
    return height;
}

}  // namespace artwork
