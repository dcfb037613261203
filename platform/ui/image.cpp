#include "platform/ui/image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/ui/resource_directory.h"

namespace ui {
namespace {

struct FreeImageLibrary {
    FreeImageLibrary() { FreeImage_Initialise(); }
    ~FreeImageLibrary() { FreeImage_DeInitialise(); }
};

void ensureFreeImage() { static FreeImageLibrary library; }

// FreeImage keeps rows bottom-up in BGRA; cairo wants them top-down,
// premultiplied, in native-endian ARGB (the same bytes on little endian).
cairo_surface_t* surfaceFromBitmap(FIBITMAP* bitmap)
{
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(bitmap);
    if (!rgba) return nullptr;
    const int w = static_cast<int>(FreeImage_GetWidth(rgba));
    const int h = static_cast<int>(FreeImage_GetHeight(rgba));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        const BYTE* in = FreeImage_GetScanLine(rgba, h - 1 - y);
        auto* row = reinterpret_cast<uint32_t*>(out + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t b = in[4 * x + FI_RGBA_BLUE], g = in[4 * x + FI_RGBA_GREEN];
            const uint32_t r = in[4 * x + FI_RGBA_RED], a = in[4 * x + FI_RGBA_ALPHA];
            row[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    FreeImage_Unload(rgba);
    return surface;
}

}  // namespace

Image::Image(cairo_surface_t* surface, double scale) : surface_(cairo_surface_reference(surface)), scale_(scale) {}

Image::~Image() { cairo_surface_destroy(surface_); }

int Image::pixelWidth() const { return cairo_image_surface_get_width(surface_); }
int Image::pixelHeight() const { return cairo_image_surface_get_height(surface_); }

ImageRef Image::fromData(const std::vector<unsigned char>& bytes, double scale)
{
    if (bytes.empty()) return nullptr;
    ensureFreeImage();
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_LoadFromMemory(format, memory, 0);
    FreeImage_CloseMemory(memory);
    if (!bitmap) return nullptr;
    cairo_surface_t* surface = surfaceFromBitmap(bitmap);
    FreeImage_Unload(bitmap);
    if (!surface) return nullptr;
    auto image = std::make_shared<Image>(surface, scale);
    cairo_surface_destroy(surface);
    return image;
}

ImageRef Image::fromFile(const std::filesystem::path& file, double scale)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return fromData(bytes, scale);
}

ImageRef Image::named(std::string_view name)
{
    if (name.empty()) return nullptr;
    const auto folder = resourceDirectory() / "images";
    std::error_code error;
    const std::string base(name);
    if (auto retina = folder / (base + "@2x.png"); std::filesystem::exists(retina, error)) return fromFile(retina, 2.0);
    if (auto plain = folder / (base + ".png"); std::filesystem::exists(plain, error)) return fromFile(plain, 1.0);
    if (auto exact = folder / base; std::filesystem::is_regular_file(exact, error)) return fromFile(exact, 1.0);
    return nullptr;
}

ImageRef Image::blank(Size size, double scale)
{
    return draw(size, scale, [](cairo_t*) {});
}

ImageRef Image::draw(Size size, double scale, const std::function<void(cairo_t*)>& drawing)
{
    const int w = std::max(0, static_cast<int>(std::lround(size.width * scale)));
    const int h = std::max(0, static_cast<int>(std::lround(size.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    drawing(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    auto image = std::make_shared<Image>(surface, scale);
    cairo_surface_destroy(surface);
    return image;
}

Color Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface_) + 4 * x);
    const double a = ((v >> 24) & 0xFF) / 255.0;
    if (a == 0) return Color::clear();
    return Color::rgba(((v >> 16) & 0xFF) / 255.0 / a, ((v >> 8) & 0xFF) / 255.0 / a, (v & 0xFF) / 255.0 / a, a);
}

std::shared_ptr<Image> Image::copyWithSameBitmap() const
{
    auto copy = std::make_shared<Image>(surface_, scale_);
    copy->renderingMode_ = renderingMode_;
    copy->capInsets_ = capInsets_;
    copy->resizable_ = resizable_;
    return copy;
}

ImageRef Image::withRenderingMode(ImageRenderingMode mode) const
{
    auto copy = copyWithSameBitmap();
    copy->renderingMode_ = mode;
    return copy;
}

ImageRef Image::resizable(EdgeInsets capInsets) const
{
    auto copy = copyWithSameBitmap();
    copy->capInsets_ = capInsets;
    copy->resizable_ = true;
    return copy;
}

ImageRef Image::scaledTo(Size target) const
{
    return draw(target, scale_, [&](cairo_t* cr) { drawStretched(cr, Rect{{}, size()}, Rect{{}, target}); });
}

ImageRef Image::tinted(const Color& color) const
{
    return draw(size(), scale_, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_save(cr);
        cairo_scale(cr, 1.0 / scale_, 1.0 / scale_);
        cairo_mask_surface(cr, surface_, 0, 0);
        cairo_restore(cr);
    });
}

void Image::drawStretched(cairo_t* cr, const Rect& source, const Rect& target) const
{
    if (source.isEmpty() || target.isEmpty()) return;
    // Sample only inside the source piece, so the stretched middle of a
    // resizable image never blends in its caps.
    cairo_surface_t* piece = cairo_surface_create_for_rectangle(surface_, source.minX() * scale_, source.minY() * scale_,
                                                                source.width() * scale_, source.height() * scale_);
    cairo_save(cr);
    cairo_rectangle(cr, target.minX(), target.minY(), target.width(), target.height());
    cairo_clip(cr);
    cairo_translate(cr, target.minX(), target.minY());
    cairo_scale(cr, target.width() / (source.width() * scale_), target.height() / (source.height() * scale_));
    cairo_set_source_surface(cr, piece, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(piece);
}

void Image::drawInRect(cairo_t* cr, const Rect& rect, const std::optional<Color>& tint, double alpha) const
{
    if (renderingMode_ == ImageRenderingMode::AlwaysTemplate && tint) {
        ImageRef painted = tinted(*tint);
        if (resizable_) painted = painted->resizable(capInsets_);
        painted->drawInRect(cr, rect, std::nullopt, alpha);
        return;
    }
    cairo_push_group(cr);
    const Size s = size();
    if (!resizable_) {
        drawStretched(cr, Rect{{}, s}, rect);
    } else {
        const EdgeInsets& c = capInsets_;
        const double sx[] = {0, c.left, s.width - c.right, s.width};
        const double sy[] = {0, c.top, s.height - c.bottom, s.height};
        const double tx[] = {rect.minX(), rect.minX() + c.left, rect.maxX() - c.right, rect.maxX()};
        const double ty[] = {rect.minY(), rect.minY() + c.top, rect.maxY() - c.bottom, rect.maxY()};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                drawStretched(cr, Rect::make(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]),
                              Rect::make(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]));
            }
        }
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

bool Image::writePng(const std::filesystem::path& file) const
{
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ui
