/*
 * Lays the text out once at construction, then measures and draws the first line of that same
 * layout, so the extents match what is painted.
 */
#include "platform/ui/plain_text_line.h"

#include <pango/pangocairo.h>

#include "platform/ui/font_library.h"

namespace ui {

PlainTextLine::PlainTextLine(const std::string& text, const char* family, double size, PangoWeight weight)
    : layout_(pango_layout_new(FontLibrary::shared().context()))
{
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_weight(font, weight);
    // An absolute size is given in pango units and is not scaled by the resolution: 12 becomes 12
    // * 1024 = 12288.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout_, font);
    // The layout keeps its own copy of the description.
    pango_font_description_free(font);
    pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
}

PlainTextLine::~PlainTextLine() { g_object_unref(layout_); }

Rect PlainTextLine::inkExtents() const
{
    PangoRectangle ink;
    // The layout owns the line, so it is not released here. Extents count from the baseline, so
    // ink above it has a negative y.
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout_, 0), &ink, nullptr);
    return Rect::make(double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE, double(ink.width) / PANGO_SCALE,
                      double(ink.height) / PANGO_SCALE);
}

void PlainTextLine::draw(cairo_t* cr, Point baselineStart) const
{
    cairo_move_to(cr, baselineStart.x, baselineStart.y);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout_, 0));
}

}  // namespace ui
