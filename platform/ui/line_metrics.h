#pragma once

typedef struct _PangoFont PangoFont;

namespace ui {

// How far a font's lines reach above and below the baseline, in points, both
// positive. Pango takes a face's typographic metrics when the face asks for
// them, and those may be tighter than what its glyphs draw (an accented
// capital rises above them); the horizontal header's ascent and descent are
// the face's real line extent, so the larger of the two is used.
struct LineMetrics {
    double ascent = 0;
    double descent = 0;
};

LineMetrics lineMetricsOf(PangoFont* font);

}  // namespace ui
