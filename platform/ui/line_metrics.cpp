/*
 * Finds a font's ascent and descent by taking, for each, the larger of Pango's figure and the one
 * in the font's 'hhea' table, so that a line is at least as tall as either asks. Both are divided
 * by PANGO_SCALE before they are compared, so the units agree.
 */
#include "platform/ui/line_metrics.h"

#include <harfbuzz/hb-ot.h>
#include <pango/pango.h>

#include <algorithm>

namespace ui {
namespace {

int signedShortAt(const char* data, unsigned offset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // The table stores big-endian numbers; the cast restores the sign, so bytes FF 38 give -200.
    return static_cast<short>((bytes[offset] << 8) | bytes[offset + 1]);
}

// The ascender and descender of the 'hhea' table in pango units of the
// font's size; both zero when the face has no such table.
LineMetrics horizontalHeaderMetrics(hb_font_t* font)
{
    hb_face_t* face = hb_font_get_face(font);
    hb_blob_t* table = hb_face_reference_table(face, HB_TAG('h', 'h', 'e', 'a'));
    unsigned length = 0;
    const char* data = hb_blob_get_data(table, &length);
    LineMetrics metrics;
    const unsigned unitsPerEm = hb_face_get_upem(face);
    // Both numbers end within the first 8 bytes; a missing table yields an empty blob and fails
    // this test.
    if (data && length >= 8 && unitsPerEm > 0) {
        int xScale = 0;
        int yScale = 0;
        hb_font_get_scale(font, &xScale, &yScale);
        metrics.ascent = double(signedShortAt(data, 4)) * yScale / unitsPerEm;
        // The table gives depths below the baseline as negative numbers, while the metrics hold a
        // positive descent.
        metrics.descent = -double(signedShortAt(data, 6)) * yScale / unitsPerEm;
    }
    hb_blob_destroy(table);
    return metrics;
}

}  // namespace

LineMetrics lineMetricsOf(PangoFont* font)
{
    PangoFontMetrics* pangoMetrics = pango_font_get_metrics(font, nullptr);
    LineMetrics metrics{pango_font_metrics_get_ascent(pangoMetrics) / double(PANGO_SCALE),
                        pango_font_metrics_get_descent(pangoMetrics) / double(PANGO_SCALE)};
    pango_font_metrics_unref(pangoMetrics);
    if (hb_font_t* hbFont = pango_font_get_hb_font(font)) {
        const LineMetrics header = horizontalHeaderMetrics(hbFont);
        metrics.ascent = std::max(metrics.ascent, header.ascent / PANGO_SCALE);
        metrics.descent = std::max(metrics.descent, header.descent / PANGO_SCALE);
    }
    return metrics;
}

}  // namespace ui
