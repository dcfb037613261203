#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>

#include "platform/ui/geometry.h"

namespace ui {

// One line of plain text for drawings that set their own text (a caption
// painted on a map or a video frame): pango over the shared font library, in
// a family it holds (the package's faces and the system fallbacks, e.g.
// "DejaVu Sans") at a size in the drawing's units.
class PlainTextLine {
public:
    PlainTextLine(const std::string& text, const char* family, double size, PangoWeight weight = PANGO_WEIGHT_NORMAL);
    ~PlainTextLine();
    PlainTextLine(const PlainTextLine&) = delete;
    PlainTextLine& operator=(const PlainTextLine&) = delete;

    // The rectangle the glyphs cover, from the start of the baseline.
    Rect inkExtents() const;
    // Draws the line in the current source, its baseline starting at the point.
    void draw(cairo_t* cr, Point baselineStart) const;

private:
    PangoLayout* layout_;
};

}  // namespace ui
