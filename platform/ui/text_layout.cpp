#include "platform/ui/text_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/font_library.h"

namespace ui {
namespace {

constexpr double kDefaultFontSize = 17;

guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void addRunAttributes(PangoAttrList* list, const TextAttributes& a, TextRange range)
{
    auto insert = [&](PangoAttribute* attribute) {
        attribute->start_index = static_cast<guint>(range.location);
        attribute->end_index = static_cast<guint>(range.end());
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
        insert(pango_attr_foreground_alpha_new(channel(c.alpha)));
    }
    if (a.kerning) insert(pango_attr_letter_spacing_new(static_cast<int>(std::lround(*a.kerning * PANGO_SCALE))));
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

}  // namespace

TextLayout::TextLayout(const AttributedString& text, const TextAttributes& defaults, Limits limits)
    : layout_(pango_layout_new(FontLibrary::shared().context())), maximumLines_(limits.maximumLines)
{
    pango_layout_set_text(layout_, text.string().c_str(), static_cast<int>(text.length()));
    PangoAttrList* list = pango_attr_list_new();
    TextAttributes base = defaults;
    if (!base.font) base.font = Font::systemFont(kDefaultFontSize);
    if (!base.foregroundColor) base.foregroundColor = Color::black();
    addRunAttributes(list, base, {0, text.length()});
    for (const auto& run : text.runs()) addRunAttributes(list, run.attributes, run.range);
    pango_layout_set_attributes(layout_, list);
    pango_attr_list_unref(list);

    // An empty text still has the height of one line of the base font.
    PangoFontDescription* description = base.font->face().descriptionAtSize(base.font->pointSize());
    pango_layout_set_font_description(layout_, description);
    pango_font_description_free(description);

    const ParagraphStyle style =
        text.length() > 0 ? text.attributesAt(0).paragraphStyle.value_or(base.paragraphStyle.value_or(ParagraphStyle{}))
                          : base.paragraphStyle.value_or(ParagraphStyle{});
    switch (style.alignment) {
    case TextAlignment::Center: pango_layout_set_alignment(layout_, PANGO_ALIGN_CENTER); break;
    case TextAlignment::Right: pango_layout_set_alignment(layout_, PANGO_ALIGN_RIGHT); break;
    case TextAlignment::Justified: pango_layout_set_justify(layout_, TRUE); break;
    default: pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT); break;
    }
    pango_layout_set_spacing(layout_, static_cast<int>(std::lround(style.lineSpacing * PANGO_SCALE)));
    pango_layout_set_wrap(layout_, style.lineBreakMode == LineBreakMode::CharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD);
    if (limits.width > 0) pango_layout_set_width(layout_, static_cast<int>(limits.width * PANGO_SCALE));
    pango_layout_set_ellipsize(layout_, ellipsis(style.lineBreakMode));
    if (limits.maximumLines > 0) {
        pango_layout_set_height(layout_, -limits.maximumLines);
        if (ellipsis(style.lineBreakMode) == PANGO_ELLIPSIZE_NONE) {
            // Clipping and wrapping modes cut after the last allowed line.
            pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_NONE);
        }
    } else if (limits.maximumHeight > 0) {
        pango_layout_set_height(layout_, static_cast<int>(limits.maximumHeight * PANGO_SCALE));
    }
    // Without a line or height limit nothing is cut, so nothing truncates.
    const bool limited = limits.maximumLines > 0 || limits.maximumHeight > 0;
    if (!limited || (limits.width <= 0 && limits.maximumLines != 1)) pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_NONE);
    // A single line never wraps; it only truncates.
    if (limits.maximumLines == 1 && ellipsis(style.lineBreakMode) == PANGO_ELLIPSIZE_NONE) pango_layout_set_width(layout_, -1);
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

Size TextLayout::size() const
{
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    // The bottom of the last line shown (lines past a line limit are not).
    const int shown = lineCount();
    double bottom = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    for (int i = 0; i < shown; ++i) {
        PangoRectangle extents;
        pango_layout_iter_get_line_extents(iter, nullptr, &extents);
        bottom = (extents.y + extents.height) / double(PANGO_SCALE);
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    return {std::ceil(logical.width / double(PANGO_SCALE) - 1e-6), std::ceil(bottom - 1e-6)};
}

int TextLayout::lineCount() const
{
    const int lines = pango_layout_get_line_count(layout_);
    return maximumLines_ > 0 ? std::min(lines, maximumLines_) : lines;
}

std::vector<TextRange> TextLayout::lineRanges() const
{
    std::vector<TextRange> ranges;
    const int count = lineCount();
    for (int i = 0; i < count; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, i);
        ranges.push_back({static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length)});
    }
    return ranges;
}

void TextLayout::draw(cairo_t* cr, Point origin) const
{
    cairo_save(cr);
    const Size shown = size();
    cairo_rectangle(cr, origin.x - 1e4, origin.y, 2e4, shown.height);
    cairo_clip(cr);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

Size measureText(const AttributedString& text, const TextAttributes& defaults, double width, int maximumLines)
{
    return TextLayout(text, defaults, {width, maximumLines, 0}).size();
}

}  // namespace ui
