#include "platform/ui/text_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/font_library.h"
#include "platform/ui/line_metrics.h"

namespace ui {
namespace {

constexpr double kDefaultFontSize = 17;

guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

int pangoUnits(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }

// Adds the attributes of a run of the text to the list of a paragraph that
// starts at `offset` and is `length` bytes long.
void addRunAttributes(PangoAttrList* list, const TextAttributes& a, TextRange range, std::size_t offset, std::size_t length)
{
    const std::size_t start = std::max(range.location, offset);
    const std::size_t end = std::min(range.end(), offset + length);
    if (start >= end) return;
    auto insert = [&](PangoAttribute* attribute) {
        attribute->start_index = static_cast<guint>(start - offset);
        attribute->end_index = static_cast<guint>(end - offset);
        pango_attr_list_insert(list, attribute);
    };
    if (a.font) {
        PangoFontDescription* description = a.font->face().descriptionAtSize(a.font->pointSize());
        insert(pango_attr_font_desc_new(description));
        pango_font_description_free(description);
    }
    if (a.foregroundColor) {
        const Color& c = *a.foregroundColor;
        insert(pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)));
        // Pango reads an alpha of 0 as "not set" (opaque): clear text takes the
        // smallest alpha it draws, which leaves no visible ink.
        insert(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha))));
    }
    if (a.kerning) insert(pango_attr_letter_spacing_new(pangoUnits(*a.kerning)));
}

PangoEllipsizeMode ellipsis(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncatingHead: return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncatingMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncatingTail: return PANGO_ELLIPSIZE_END;
    default: return PANGO_ELLIPSIZE_NONE;
    }
}

void applyStyle(PangoLayout* layout, const ParagraphStyle& style)
{
    switch (style.alignment) {
    case TextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case TextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    case TextAlignment::Justified: pango_layout_set_justify(layout, TRUE); break;
    default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
    pango_layout_set_wrap(layout, style.lineBreakMode == LineBreakMode::CharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    // A negative indent hangs every line after the first.
    pango_layout_set_indent(layout, -pangoUnits(style.headIndent));
}

// The extent above and below the baseline of one line: the larger of what
// pango gives it and the real metrics of every font it uses (of the
// paragraph's font when it is empty).
LineMetrics metricsOfLine(PangoLayoutLine* line, const PangoRectangle& logical, int baseline, PangoFont* emptyLineFont)
{
    LineMetrics metrics{(baseline - logical.y) / double(PANGO_SCALE), (logical.y + logical.height - baseline) / double(PANGO_SCALE)};
    auto widen = [&](PangoFont* font) {
        const LineMetrics real = lineMetricsOf(font);
        metrics.ascent = std::max(metrics.ascent, real.ascent);
        metrics.descent = std::max(metrics.descent, real.descent);
    };
    if (!line->runs && emptyLineFont) widen(emptyLineFont);
    for (GSList* run = line->runs; run; run = run->next) {
        auto* item = static_cast<PangoGlyphItem*>(run->data);
        if (item->item->analysis.font) widen(item->item->analysis.font);
    }
    return metrics;
}

}  // namespace

TextLayout::TextLayout(const AttributedString& text, const TextAttributes& defaults, Limits limits)
{
    TextAttributes base = defaults;
    if (!base.font) base.font = Font::systemFont(kDefaultFontSize);
    if (!base.foregroundColor) base.foregroundColor = Color::black();
    const ParagraphStyle baseStyle = base.paragraphStyle.value_or(ParagraphStyle{});
    const std::string& string = text.string();
    PangoFontDescription* baseDescription = base.font->face().descriptionAtSize(base.font->pointSize());

    std::size_t start = 0;
    while (true) {
        const std::size_t feed = string.find('\n', start);
        const std::size_t length = (feed == std::string::npos ? string.size() : feed) - start;
        PangoLayout* layout = pango_layout_new(FontLibrary::shared().context());
        pango_layout_set_text(layout, string.c_str() + start, static_cast<int>(length));
        PangoAttrList* list = pango_attr_list_new();
        addRunAttributes(list, base, {0, string.size()}, start, length);
        // A word broken across lines gets no hyphen, as on the platform.
        PangoAttribute* noHyphens = pango_attr_insert_hyphens_new(FALSE);
        noHyphens->start_index = 0;
        noHyphens->end_index = static_cast<guint>(length);
        pango_attr_list_insert(list, noHyphens);
        for (const auto& run : text.runs()) addRunAttributes(list, run.attributes, run.range, start, length);
        pango_layout_set_attributes(layout, list);
        pango_attr_list_unref(list);
        // An empty paragraph still has the height of one line of the base font.
        pango_layout_set_font_description(layout, baseDescription);

        const ParagraphStyle style = start < string.size() ? text.attributesAt(start).paragraphStyle.value_or(baseStyle) : baseStyle;
        applyStyle(layout, style);
        if (limits.width > 0) pango_layout_set_width(layout, pangoUnits(limits.width));
        // A single line never wraps; it only truncates.
        if (limits.maximumLines == 1 && ellipsis(style.lineBreakMode) == PANGO_ELLIPSIZE_NONE) pango_layout_set_width(layout, -1);
        const std::size_t end = feed == std::string::npos ? string.size() : feed + 1;
        paragraphs_.push_back({layout, start, end, style.lineSpacing});
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    pango_font_description_free(baseDescription);
    placeLines();

    // The lines shown: those within the line limit whose bottom fits the height limit (at least one).
    std::size_t shown = lines_.size();
    if (limits.maximumLines > 0) shown = std::min(shown, static_cast<std::size_t>(limits.maximumLines));
    if (limits.maximumHeight > 0) {
        std::size_t fitting = 1;
        while (fitting < shown && lines_[fitting].bottom <= limits.maximumHeight + 1e-6) ++fitting;
        shown = fitting;
    }
    if (shown == lines_.size()) return;

    // The paragraph of the last line shown keeps that many lines, its last one
    // ending in an ellipsis when its mode truncates and the text has a width
    // (or is one line); later paragraphs go.
    const Line last = lines_[shown - 1];
    Paragraph& cut = paragraphs_[last.paragraph];
    const PangoEllipsizeMode mode = ellipsis(
        (cut.start < string.size() ? text.attributesAt(cut.start).paragraphStyle.value_or(baseStyle) : baseStyle).lineBreakMode);
    pango_layout_set_height(cut.layout, -(last.index + 1));
    if (limits.width > 0 || limits.maximumLines == 1) pango_layout_set_ellipsize(cut.layout, mode);
    for (std::size_t i = last.paragraph + 1; i < paragraphs_.size(); ++i) g_object_unref(paragraphs_[i].layout);
    paragraphs_.resize(last.paragraph + 1);
    placeLines();
    lines_.resize(std::min(lines_.size(), shown));
}

TextLayout::~TextLayout()
{
    for (const auto& paragraph : paragraphs_) g_object_unref(paragraph.layout);
}

void TextLayout::placeLines()
{
    lines_.clear();
    width_ = 0;
    double top = 0;
    for (std::size_t p = 0; p < paragraphs_.size(); ++p) {
        PangoLayout* layout = paragraphs_[p].layout;
        PangoRectangle extents;
        pango_layout_get_extents(layout, nullptr, &extents);
        width_ = std::max(width_, extents.width / double(PANGO_SCALE));
        PangoFont* emptyLineFont = pango_context_load_font(pango_layout_get_context(layout), pango_layout_get_font_description(layout));
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        int index = 0;
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            PangoRectangle inLayout;
            pango_layout_iter_get_line_extents(iter, nullptr, &inLayout);
            PangoRectangle ownExtents;
            pango_layout_line_get_extents(line, nullptr, &ownExtents);
            const LineMetrics metrics = metricsOfLine(line, inLayout, pango_layout_iter_get_baseline(iter), emptyLineFont);
            if (!lines_.empty()) top += paragraphs_[lines_.back().paragraph].lineSpacing;
            const double baseline = top + metrics.ascent;
            top = baseline + metrics.descent;
            lines_.push_back({p, index++, (inLayout.x - ownExtents.x) / double(PANGO_SCALE), baseline, top});
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        if (emptyLineFont) g_object_unref(emptyLineFont);
    }
}

Size TextLayout::size() const
{
    const double bottom = lines_.empty() ? 0 : lines_.back().bottom;
    return {std::ceil(width_ - 1e-6), std::ceil(bottom - 1e-6)};
}

int TextLayout::lineCount() const { return static_cast<int>(lines_.size()); }

std::vector<TextRange> TextLayout::lineRanges() const
{
    std::vector<TextRange> ranges;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        const Paragraph& paragraph = paragraphs_[line.paragraph];
        PangoLayoutLine* own = pango_layout_get_line_readonly(paragraph.layout, line.index);
        const std::size_t start = paragraph.start + static_cast<std::size_t>(own->start_index);
        const bool lastOfParagraph = line.index + 1 == pango_layout_get_line_count(paragraph.layout);
        // The last line of a paragraph runs to the next one, its line feed included.
        const std::size_t end = lastOfParagraph ? paragraph.end : start + static_cast<std::size_t>(own->length);
        ranges.push_back({start, end - start});
    }
    return ranges;
}

std::vector<double> TextLayout::baselines() const
{
    std::vector<double> result;
    for (const auto& line : lines_) result.push_back(line.baseline);
    return result;
}

void TextLayout::draw(cairo_t* cr, Point origin) const
{
    for (const auto& line : lines_) {
        cairo_move_to(cr, origin.x + line.x, origin.y + line.baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(paragraphs_[line.paragraph].layout, line.index));
    }
}

Size measureText(const AttributedString& text, const TextAttributes& defaults, double width, int maximumLines)
{
    return TextLayout(text, defaults, {width, maximumLines, 0}).size();
}

}  // namespace ui
