#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/ui/text_layout.h"

namespace text_ink {

// An introduction and a bullet list in the body face; the list's paragraphs
// carry a head indent of 12 points so their wrapped lines hang under the text.
inline ui::AttributedString introAndHangingList(const std::string& intro, const std::string& list, double pointSize)
{
    ui::TextAttributes body;
    body.font = ui::Font::named("Gotham-Book", pointSize);
    ui::AttributedString text(intro + list, body);
    ui::TextAttributes hanging = body;
    ui::ParagraphStyle style;
    style.headIndent = 12;
    hanging.paragraphStyle = style;
    text.addAttributes(hanging, {intro.size(), list.size()});
    return text;
}

// The smallest box of inked pixels, in points of the surface; empty when
// nothing is inked.
struct InkBox {
    int left = 0;
    int top = 0;
    int right = 0;  // one past the last inked column
    int bottom = 0;
    bool empty() const { return right <= left; }
};

// A white surface of `size` points at scale 1 with the layout drawn in black at `origin`.
class Drawn {
public:
    Drawn(const ui::TextLayout& layout, int width, int height, ui::Point origin)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy)
    {
        cairo_t* cr = cairo_create(surface_.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        layout.draw(cr, origin);
        cairo_destroy(cr);
        cairo_surface_flush(surface_.get());
    }

    // The ink inside rows [top, bottom) and columns [left, right).
    InkBox ink(int left, int top, int right, int bottom) const
    {
        const int stride = cairo_image_surface_get_stride(surface_.get());
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        InkBox box{right, bottom, left, top};
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (data[y * stride + x * 4 + 1] > 160) continue;  // green channel: lighter is paper
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
        return box;
    }
    InkBox ink() const { return ink(0, 0, width(), height()); }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }

private:
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
};

}  // namespace text_ink
