#include "platform/ui/image_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui::filters {
namespace {

// Straight RGBA in 0..1, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<double> rgba;
    double* at(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    const double* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

Pixels read(const Image& image)
{
    Pixels p{image.pixelWidth(), image.pixelHeight(), {}};
    p.rgba.resize(std::size_t(p.width) * p.height * 4);
    cairo_surface_flush(image.surface());
    const unsigned char* data = cairo_image_surface_get_data(image.surface());
    const int stride = cairo_image_surface_get_stride(image.surface());
    for (int y = 0; y < p.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t v = row[x];
            const double a = ((v >> 24) & 0xFF) / 255.0;
            double* out = p.at(x, y);
            out[3] = a;
            for (int c = 0; c < 3; ++c) out[c] = a > 0 ? ((v >> (16 - 8 * c)) & 0xFF) / 255.0 / a : 0;
        }
    }
    return p;
}

ImageRef write(const Pixels& p)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < p.width; ++x) {
            const double* in = p.at(x, y);
            const double a = std::clamp(in[3], 0.0, 1.0);
            row[x] = (byte(a) << 24) | (byte(in[0] * a) << 16) | (byte(in[1] * a) << 8) | byte(in[2] * a);
        }
    }
    cairo_surface_mark_dirty(surface);
    auto image = std::make_shared<Image>(surface, 1.0);
    cairo_surface_destroy(surface);
    return image;
}

// One pass of a separable blur over premultiplied values. Each output value
// adds its taps in kernel order; the vertical pass adds whole rows at a time,
// so it reads memory in order instead of down a column for every pixel.
void blurPass(std::vector<double>& values, int width, int height, const std::vector<double>& kernel, bool horizontal)
{
    const int reach = static_cast<int>(kernel.size() / 2);
    std::vector<double> out(values.size());
    const std::size_t rowLength = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        double* target = &out[std::size_t(y) * rowLength];
        if (!horizontal) {
            for (int k = -reach; k <= reach; ++k) {
                const double w = kernel[k + reach];
                const double* in = &values[std::size_t(std::clamp(y + k, 0, height - 1)) * rowLength];
                for (std::size_t i = 0; i < rowLength; ++i) target[i] += w * in[i];
            }
            continue;
        }
        const double* row = &values[std::size_t(y) * rowLength];
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int k = -reach; k <= reach; ++k) {
                const double w = kernel[k + reach];
                const double* in = &row[std::size_t(std::clamp(x + k, 0, width - 1)) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += w * in[c];
            }
            std::copy(sum, sum + 4, &target[std::size_t(x) * 4]);
        }
    }
    values.swap(out);
}

double overlay(double backdrop, double source)
{
    return backdrop <= 0.5 ? 2 * source * backdrop : 1 - 2 * (1 - source) * (1 - backdrop);
}

}  // namespace

ImageRef colorControls(const Image& image, double saturation, double brightness, double contrast)
{
    Pixels p = read(image);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            double* c = p.at(x, y);
            const double grey = 0.2125 * c[0] + 0.7154 * c[1] + 0.0721 * c[2];
            for (int i = 0; i < 3; ++i) {
                double v = grey + (c[i] - grey) * saturation;
                v += brightness;
                v = (v - 0.5) * contrast + 0.5;
                c[i] = std::clamp(v, 0.0, 1.0);
            }
        }
    }
    return write(p);
}

ImageRef gaussianBlur(const Image& image, double radius)
{
    Pixels p = read(image);
    if (radius <= 0 || p.width == 0 || p.height == 0) return write(p);
    const int reach = static_cast<int>(std::ceil(3 * radius));
    std::vector<double> kernel(2 * reach + 1);
    double total = 0;
    for (int k = -reach; k <= reach; ++k) total += kernel[k + reach] = std::exp(-(k * k) / (2 * radius * radius));
    for (auto& w : kernel) w /= total;
    // Blur premultiplied values so transparent pixels do not darken edges.
    std::vector<double> values(p.rgba.size());
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) values[i + c] = p.rgba[i + c] * p.rgba[i + 3];
        values[i + 3] = p.rgba[i + 3];
    }
    blurPass(values, p.width, p.height, kernel, true);
    blurPass(values, p.width, p.height, kernel, false);
    for (std::size_t i = 0; i < values.size(); i += 4) {
        const double a = values[i + 3];
        for (int c = 0; c < 3; ++c) p.rgba[i + c] = a > 0 ? values[i + c] / a : 0;
        p.rgba[i + 3] = a;
    }
    return write(p);
}

ImageRef overlayBlend(const Image& input, const Image& background)
{
    Pixels top = read(input);
    const Pixels under = read(background);
    for (int y = 0; y < top.height; ++y) {
        for (int x = 0; x < top.width; ++x) {
            double* s = top.at(x, y);
            const bool inside = x < under.width && y < under.height;
            const double zero[4] = {0, 0, 0, 0};
            const double* b = inside ? under.at(x, y) : zero;
            const double as = s[3], ab = b[3];
            const double ao = as + ab - as * ab;
            for (int c = 0; c < 3; ++c) {
                // Separable blending of premultiplied colours, then back to straight.
                const double premultiplied = s[c] * as * (1 - ab) + b[c] * ab * (1 - as) + as * ab * overlay(b[c], s[c]);
                s[c] = ao > 0 ? premultiplied / ao : 0;
            }
            s[3] = ao;
        }
    }
    return write(top);
}

ImageRef solidColor(const Color& color, Size size)
{
    return Image::draw(size, 1, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_paint(cr);
    });
}

ImageRef scaled(const Image& image, double factor)
{
    const Size target{std::round(image.pixelWidth() * factor), std::round(image.pixelHeight() * factor)};
    return Image::draw(target, 1, [&](cairo_t* cr) {
        cairo_scale(cr, target.width / image.pixelWidth(), target.height / image.pixelHeight());
        cairo_set_source_surface(cr, image.surface(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
    });
}

ImageRef cropped(const Image& image, const Rect& rect)
{
    const Rect inside = rect.intersection(Rect::make(0, 0, image.pixelWidth(), image.pixelHeight()));
    return Image::draw(inside.size, 1, [&](cairo_t* cr) {
        cairo_set_source_surface(cr, image.surface(), -inside.minX(), -inside.minY());
        cairo_paint(cr);
    });
}

}  // namespace ui::filters
