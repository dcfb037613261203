#include "platform/ui/image_filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace ui::filters {
namespace {

// Straight RGBA in 0..1, row by row. The values are left unset until a
// step writes them: every step writes each one before reading it, and a
// zeroed 1080p picture would be 66 MB cleared for nothing.
struct Pixels {
    Pixels(int w, int h) : width(w), height(h), count(std::size_t(w) * h * 4), rgba(new double[count]) {}
    int width = 0;
    int height = 0;
    std::size_t count = 0;
    std::unique_ptr<double[]> rgba;
    double* at(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    const double* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// Each byte's value in 0..1.
const std::array<double, 256>& unitValues()
{
    static const std::array<double, 256> values = [] {
        std::array<double, 256> made{};
        for (int i = 0; i < 256; ++i) made[i] = i / 255.0;
        return made;
    }();
    return values;
}

// Row y of the image as straight values, width × 4 of them.
void readRow(const Image& image, int y, double* out)
{
    const unsigned char* data = cairo_image_surface_get_data(image.surface());
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * cairo_image_surface_get_stride(image.surface()));
    const auto& unit = unitValues();
    for (int x = 0; x < image.pixelWidth(); ++x, out += 4) {
        const std::uint32_t v = row[x];
        const double a = unit[(v >> 24) & 0xFF];
        out[3] = a;
        for (int c = 0; c < 3; ++c) out[c] = a > 0 ? unit[(v >> (16 - 8 * c)) & 0xFF] / a : 0;
    }
}

Pixels read(const Image& image)
{
    Pixels p(image.pixelWidth(), image.pixelHeight());
    cairo_surface_flush(image.surface());
    for (int y = 0; y < p.height; ++y) readRow(image, y, p.at(0, y));
    return p;
}

// std::lround of a value in 0..255 (halves away from zero), without the
// library call: the whole part and the fraction are exact.
std::uint32_t roundedByte(double v)
{
    const double whole = std::floor(v);
    return static_cast<std::uint32_t>(whole) + (v - whole >= 0.5 ? 1 : 0);
}

void writeRow(const double* in, int width, std::uint32_t* row)
{
    auto byte = [](double v) { return roundedByte(std::clamp(v, 0.0, 1.0) * 255); };
    for (int x = 0; x < width; ++x, in += 4) {
        const double a = std::clamp(in[3], 0.0, 1.0);
        row[x] = (byte(a) << 24) | (byte(in[0] * a) << 16) | (byte(in[1] * a) << 8) | byte(in[2] * a);
    }
}

// A new picture of that size; `row` gives row y's straight values, in the
// scratch row it is handed or elsewhere.
ImageRef written(int width, int height, const std::function<const double*(int y, double* scratch)>& row)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<double> scratch(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y)
        writeRow(row(y, scratch.data()), width, reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride));
    cairo_surface_mark_dirty(surface);
    auto image = std::make_shared<Image>(surface, 1.0);
    cairo_surface_destroy(surface);
    return image;
}

ImageRef write(const Pixels& p)
{
    return written(p.width, p.height, [&](int y, double*) { return p.at(0, y); });
}

// The picture with each row's straight values changed by `change`, a row at
// a time (no picture-sized buffer of values).
ImageRef mapped(const Image& image, const std::function<void(int y, double* row)>& change)
{
    cairo_surface_flush(image.surface());
    return written(image.pixelWidth(), image.pixelHeight(), [&](int y, double* row) -> const double* {
        readRow(image, y, row);
        change(y, row);
        return row;
    });
}

// One pass of a separable blur over premultiplied values, from `in` into
// `out`. Each output value adds its taps in kernel order; the vertical pass
// adds whole rows at a time, so it reads memory in order instead of down a
// column for every pixel.
void blurPass(const Pixels& in, Pixels& out, const std::vector<double>& kernel, bool horizontal)
{
    const int width = in.width, height = in.height;
    const int reach = static_cast<int>(kernel.size() / 2);
    const std::size_t rowLength = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        double* target = &out.rgba[std::size_t(y) * rowLength];
        if (!horizontal) {
            for (int k = -reach; k <= reach; ++k) {
                const double w = kernel[k + reach];
                const double* from = &in.rgba[std::size_t(std::clamp(y + k, 0, height - 1)) * rowLength];
                if (k == -reach)
                    for (std::size_t i = 0; i < rowLength; ++i) target[i] = w * from[i];
                else
                    for (std::size_t i = 0; i < rowLength; ++i) target[i] += w * from[i];
            }
            continue;
        }
        const double* row = &in.rgba[std::size_t(y) * rowLength];
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            // Away from the edges no tap needs clamping.
            if (x >= reach && x + reach < width) {
                const double* first = &row[std::size_t(x - reach) * 4];
                for (int k = 0; k <= 2 * reach; ++k)
                    for (int c = 0; c < 4; ++c) sum[c] += kernel[k] * first[4 * k + c];
            } else {
                for (int k = -reach; k <= reach; ++k) {
                    const double w = kernel[k + reach];
                    const double* tap = &row[std::size_t(std::clamp(x + k, 0, width - 1)) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += w * tap[c];
                }
            }
            std::copy(sum, sum + 4, &target[std::size_t(x) * 4]);
        }
    }
}

double overlay(double backdrop, double source)
{
    return backdrop <= 0.5 ? 2 * source * backdrop : 1 - 2 * (1 - source) * (1 - backdrop);
}

}  // namespace

ImageRef colorControls(const Image& image, double saturation, double brightness, double contrast)
{
    return mapped(image, [&](int, double* row) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            double* c = row + 4 * std::ptrdiff_t(x);
            const double grey = 0.2125 * c[0] + 0.7154 * c[1] + 0.0721 * c[2];
            for (int i = 0; i < 3; ++i) {
                double v = grey + (c[i] - grey) * saturation;
                v += brightness;
                v = (v - 0.5) * contrast + 0.5;
                c[i] = std::clamp(v, 0.0, 1.0);
            }
        }
    });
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
    for (std::size_t i = 0; i < p.count; i += 4)
        for (int c = 0; c < 3; ++c) p.rgba[i + c] *= p.rgba[i + 3];
    Pixels across(p.width, p.height);
    blurPass(p, across, kernel, true);
    blurPass(across, p, kernel, false);
    for (std::size_t i = 0; i < p.count; i += 4) {
        const double a = p.rgba[i + 3];
        for (int c = 0; c < 3; ++c) p.rgba[i + c] = a > 0 ? p.rgba[i + c] / a : 0;
    }
    return write(p);
}

ImageRef overlayBlend(const Image& input, const Image& background)
{
    cairo_surface_flush(background.surface());
    const int underWidth = background.pixelWidth(), underHeight = background.pixelHeight();
    std::vector<double> under(std::size_t(underWidth) * 4);
    return mapped(input, [&](int y, double* row) {
        if (y < underHeight) readRow(background, y, under.data());
        for (int x = 0; x < input.pixelWidth(); ++x) {
            double* s = row + 4 * std::ptrdiff_t(x);
            const bool inside = x < underWidth && y < underHeight;
            const double zero[4] = {0, 0, 0, 0};
            const double* b = inside ? &under[std::size_t(x) * 4] : zero;
            const double as = s[3], ab = b[3];
            const double ao = as + ab - as * ab;
            for (int c = 0; c < 3; ++c) {
                // Separable blending of premultiplied colours, then back to straight.
                const double premultiplied = s[c] * as * (1 - ab) + b[c] * ab * (1 - as) + as * ab * overlay(b[c], s[c]);
                s[c] = ao > 0 ? premultiplied / ao : 0;
            }
            s[3] = ao;
        }
    });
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
