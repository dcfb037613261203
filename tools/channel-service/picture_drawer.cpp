#include "tools/channel-service/picture_drawer.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include <FreeImage.h>
#include <cairo.h>
#include <pango/pangocairo.h>

namespace channel_service {

namespace {

struct Rgb {
    double r, g, b;
};

Rgb hsv(double h, double s, double v)
{
    h = std::fmod(h, 360.0) / 60.0;
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
    const int sector = static_cast<int>(h);
    const Rgb table[] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const Rgb t = table[sector % 6];
    return {t.r + m, t.g + m, t.b + m};
}

// Draws the text centred across the picture with its top at `top`; the
// height it took.
int drawText(cairo_t* cr, const std::string& text, double size, int width, double top, double alpha)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(width * 0.86 * PANGO_SCALE));
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout, -3);
    pango_layout_set_text(layout, text.c_str(), -1);
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_move_to(cr, width * 0.07, top);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    return textHeight;
}

// The height the text would take, measured on a scratch layout of the same context.
int textHeight(cairo_t* cr, const std::string& text, double size, int width)
{
    cairo_save(cr);
    cairo_push_group(cr);
    const int height = drawText(cr, text, size, width, 0, 0);
    cairo_pattern_destroy(cairo_pop_group(cr));
    cairo_restore(cr);
    return height;
}

std::string encodeJpeg(cairo_surface_t* surface, int width, int height)
{
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)> bitmap(FreeImage_Allocate(width, height, 24), FreeImage_Unload);
    if (!bitmap) throw std::runtime_error("cannot allocate a picture");
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps rows bottom-up; cairo's ARGB32 is B, G, R, A in memory.
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        const unsigned char* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + FI_RGBA_BLUE] = source[x * 4 + 0];
            row[x * 3 + FI_RGBA_GREEN] = source[x * 4 + 1];
            row[x * 3 + FI_RGBA_RED] = source[x * 4 + 2];
        }
    }
    std::unique_ptr<FIMEMORY, decltype(&FreeImage_CloseMemory)> memory(FreeImage_OpenMemory(), FreeImage_CloseMemory);
    if (!FreeImage_SaveToMemory(FIF_JPEG, bitmap.get(), memory.get(), JPEG_QUALITYGOOD))
        throw std::runtime_error("cannot encode a picture");
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory.get(), &data, &size);
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::string PictureDrawer::draw(const PictureSubject& subject, int width, int height)
{
    if (width < 1 || height < 1 || width > kMaximumSide || height > kMaximumSide)
        throw std::invalid_argument("picture size out of range");
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();

    const unsigned seed = static_cast<unsigned>(subject.colourSeed) * 2654435761u;
    const double hue = seed % 360;
    const Rgb top = hsv(hue, 0.55, 0.80), bottom = hsv(hue + 40, 0.70, 0.35);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);

    for (unsigned i = 0; i < 4; ++i) {
        const unsigned s = seed >> (i * 7);
        const Rgb tint = hsv(hue + 90 + i * 35, 0.45, 0.95);
        cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, 0.22);
        cairo_arc(cr, width * ((s % 97) / 97.0), height * (((s / 97) % 89) / 89.0),
                  std::min(width, height) * (0.18 + (s % 13) / 40.0), 0, 2 * M_PI);
        cairo_fill(cr);
    }

    const double titleSize = std::max(6.0, std::min(width / 14.0, height / 5.0));
    // The title and, below it, the subtitle, as one block around the middle.
    const double gap = titleSize * 0.35;
    const double block = textHeight(cr, subject.title, titleSize, width) + gap +
                         textHeight(cr, subject.subtitle, titleSize * 0.5, width);
    const double blockTop = std::max(0.0, height * 0.5 - block / 2);
    const int titleHeight = drawText(cr, subject.title, titleSize, width, blockTop, 0.95);
    drawText(cr, subject.subtitle, titleSize * 0.5, width, blockTop + titleHeight + gap, 0.8);
    return encodeJpeg(surface.get(), width, height);
}

std::string PictureDrawer::jpeg(const std::string& key, const PictureSubject& subject, int width, int height)
{
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::string bytes = draw(subject, width, height);
    while (!order_.empty() && cachedBytes_ + bytes.size() > cacheLimit_) {
        cachedBytes_ -= cache_[order_.front()].size();
        cache_.erase(order_.front());
        order_.pop_front();
    }
    cachedBytes_ += bytes.size();
    cache_[key] = bytes;
    order_.push_back(key);
    return bytes;
}

}  // namespace channel_service
