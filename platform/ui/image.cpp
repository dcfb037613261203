/*
 * Loads, makes and paints bitmaps held as cairo surfaces. Decoded files and fresh drawings both
 * end in the constructor, which takes its own reference, so each factory then drops the one it
 * created. Variants made by withRenderingMode and resizable share one surface and differ in their
 * settings. Painting starts in drawInRect, which resolves the tint and splits a resizable image
 * into nine pieces; drawStretched paints each piece, after trying the unscaled copy in
 * drawnPixelForPixel.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/image.h"
#include "platform/ui/pixel_clip.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

// cairo wants rows top-down, premultiplied, in native-endian ARGB (the same
// bytes as BGRA on little endian); the decoded image is straight RGBA.
cairo_surface_t* surfaceFromImage(const net::Image& image)
{
    const int w = image.width();
    const int h = image.height();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* out = cairo_image_surface_get_data(surface);
    // cairo refuses sizes it cannot hold (a side beyond 32767 pixels, one of
    // 0): its surface then has no pixels, and the picture is refused.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !out) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        // Widened before multiplying, as y * w * 4 can exceed an int for the largest pictures
        // cairo holds.
        const std::uint8_t* in = image.rgba().data() + static_cast<std::size_t>(y) * w * 4;
        auto* row = reinterpret_cast<uint32_t*>(out + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t r = in[4 * x], g = in[4 * x + 1], b = in[4 * x + 2], a = in[4 * x + 3];
            // Rounding down keeps each colour at or below its alpha, as premultiplied pixels
            // require: red 255 at alpha 128 gives 128, red 100 gives 50.
            row[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    // cairo has to be told that its pixels were written behind its back, or it may go on using
    // stale copies.
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

// The caller keeps its own reference and still has to destroy it.
Image::Image(cairo_surface_t* surface, double scale) : surface_(cairo_surface_reference(surface)), scale_(scale) {}

Image::~Image() { cairo_surface_destroy(surface_); }

int Image::pixelWidth() const { return cairo_image_surface_get_width(surface_); }
int Image::pixelHeight() const { return cairo_image_surface_get_height(surface_); }

ImageRef Image::fromData(const std::vector<unsigned char>& bytes, double scale)
{
    auto decoded = net::Image::fromData(bytes);
    if (!decoded) return nullptr;
    cairo_surface_t* surface = surfaceFromImage(*decoded);
    if (!surface) return nullptr;
    auto image = std::make_shared<Image>(surface, scale);
    // Leaves the new Image as the surface's owner; without this the pixels would never be freed.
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
    const std::filesystem::path asked{std::string(name)};
    // A dot in the last part of the name counts as the start of an extension: "v1.2" is looked up
    // as stem "v1" with extension ".2", not as a PNG.
    const std::string extension = asked.has_extension() ? asked.extension().string() : ".png";
    const auto folder = resourceDirectory() / "images" / asked.parent_path();
    const std::string stem = asked.stem().string();
    // A tablet takes the "~ipad" files of a name first.
    std::vector<std::string> stems{stem};
    if (Device::idiom() == UserInterfaceIdiom::Pad) stems.insert(stems.begin(), stem + "~ipad");
    // The file of the screen's scale first, then the other one.
    const bool retinaScreen = Screen::main().scale() >= 2;
    for (const auto& variant : stems) {
        const std::filesystem::path plain = folder / (variant + extension);
        const std::filesystem::path retina = folder / (variant + "@2x" + extension);
        const std::pair<std::filesystem::path, double> candidates[] = {
            retinaScreen ? std::pair{retina, 2.0} : std::pair{plain, 1.0},
            retinaScreen ? std::pair{plain, 1.0} : std::pair{retina, 2.0},
        };
        for (const auto& [file, scale] : candidates) {
            // With an error code the check does not throw; a path that cannot be examined counts
            // as absent.
            std::error_code error;
            // The first file that exists decides: if it cannot be decoded the result is null, and
            // later candidates are not tried.
            if (std::filesystem::is_regular_file(file, error)) return fromFile(file, scale);
        }
    }
    return nullptr;
}

ImageRef Image::blank(Size size, double scale)
{
    // A new ARGB32 surface starts out cleared to transparent, so there is nothing to draw.
    return draw(size, scale, [](cairo_t*) {});
}

ImageRef Image::draw(Size size, double scale, const std::function<void(cairo_t*)>& drawing)
{
    // Sizes go to the nearest whole pixel: 10.3 points at scale 2 are 20.6, so 21 pixels, and
    // size() then reports 10.5 points. Negative sizes become 0.
    const int w = std::max(0, static_cast<int>(std::lround(size.width * scale)));
    const int h = std::max(0, static_cast<int>(std::lround(size.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // Lets the callback draw in points whatever the scale. It runs once, before draw returns, so
    // it may capture locals by reference.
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
    // Nothing can be recovered from a fully transparent pixel, and the division below would be by
    // zero.
    if (a == 0) return Color::clear();
    // Undoes the premultiplication: a stored red of 64 under alpha 128 is 64 / 128 = 0.5.
    return Color::rgba(((v >> 16) & 0xFF) / 255.0 / a, ((v >> 8) & 0xFF) / 255.0 / a, (v & 0xFF) / 255.0 / a, a);
}

std::shared_ptr<Image> Image::copyWithSameBitmap() const
{
    // Shares the surface by reference instead of copying pixels. The copy is still mutable here,
    // so callers change their one setting before handing it out as const.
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
    // Stretches the whole bitmap, ignoring cap insets; the result starts with default rendering
    // mode and no caps.
    return draw(target, scale_, [&](cairo_t* cr) { drawStretched(cr, Rect{{}, size()}, Rect{{}, target}); });
}

ImageRef Image::tinted(const Color& color) const
{
    return draw(size(), scale_, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_save(cr);
        // The mask surface is measured in pixels, so the scale to points set by draw is undone to
        // lay it pixel on pixel. The colour's alpha multiplies the mask's: 0.5 over 0.5 leaves
        // 0.25.
        cairo_scale(cr, 1.0 / scale_, 1.0 / scale_);
        cairo_mask_surface(cr, surface_, 0, 0);
        cairo_restore(cr);
    });
}

void Image::drawStretched(cairo_t* cr, const Rect& source, const Rect& target) const
{
    // Zero caps give empty pieces, which are skipped here before their sizes are used as divisors.
    if (source.isEmpty() || target.isEmpty()) return;
    if (drawnPixelForPixel(cr, source, target)) return;
    // Sample only inside the source piece, so the stretched middle of a
    // resizable image never blends in its caps.
    const bool whole = source.minX() == 0 && source.minY() == 0 && source.width() * scale_ == cairo_image_surface_get_width(surface_) &&
                       source.height() * scale_ == cairo_image_surface_get_height(surface_);
    cairo_surface_t* drawn = drawn_.drawnFrom(surface_);
    // The extra reference in the whole case balances the destroy at the end, which serves both
    // cases.
    cairo_surface_t* piece = whole ? cairo_surface_reference(drawn)
                                   : cairo_surface_create_for_rectangle(drawn, source.minX() * scale_, source.minY() * scale_,
                                                                        source.width() * scale_, source.height() * scale_);
    cairo_save(cr);
    cairo_rectangle(cr, target.minX(), target.minY(), target.width(), target.height());
    cairo_clip(cr);
    cairo_translate(cr, target.minX(), target.minY());
    // The piece is measured in pixels, the target in user space: 10 points at scale 2 are 20
    // pixels, so a target 50 wide needs a factor of 2.5.
    cairo_scale(cr, target.width() / (source.width() * scale_), target.height() / (source.height() * scale_));
    cairo_set_source_surface(cr, piece, 0, 0);
    // Repeats the border pixels outwards, so filtering at the edges does not blend in
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(piece);
}

bool Image::drawnPixelForPixel(cairo_t* cr, const Rect& source, const Rect& target) const
{
    // The whole picture, one of its pixels on one pixel of the target at a
    // whole-pixel offset: nothing is sampled between pixels, so the edges
    // need no padding and the picture goes straight through pixman's
    // unscaled copy, the commonest draw of a layer's contents, instead of
    // the padded, filtered path below.
    if (source.minX() != 0 || source.minY() != 0 || source.width() * scale_ != cairo_image_surface_get_width(surface_) ||
        source.height() * scale_ != cairo_image_surface_get_height(surface_))
        return false;
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    // The context's scale times the stretch has to come out at exactly 1: a 100-pixel picture at
    // scale 2 is 50 points wide, and drawn 50 wide in a context scaled by 2 gives 2 * 50 / 100 =
    // 1.
    const double xx = toDevice.xx * target.width() / (source.width() * scale_);
    const double yy = toDevice.yy * target.height() / (source.height() * scale_);
    double x = target.minX(), y = target.minY();
    cairo_user_to_device(cr, &x, &y);
    // Rotation, skew, mirroring or a fractional offset also sends the picture to the filtered
    // path.
    if (xx != 1 || yy != 1 || toDevice.xy != 0 || toDevice.yx != 0 || x != std::floor(x) || y != std::floor(y)) return false;
    cairo_save(cr);
    // x and y are already device coordinates, so the context's transform must not be applied to
    // them again.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_));
    cairo_clip(cr);
    cairo_set_source_surface(cr, drawn_.drawnFrom(surface_), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

void Image::drawInRect(cairo_t* cr, const Rect& rect, const std::optional<Color>& tint, double alpha) const
{
    if (renderingMode_ == ImageRenderingMode::AlwaysTemplate && tint) {
        ImageRef painted = tinted(*tint);
        // tinted returns a plain image, so the caps are put back. Its mode is no longer
        // AlwaysTemplate, which ends the recursion after one step.
        if (resizable_) painted = painted->resizable(capInsets_);
        painted->drawInRect(cr, rect, std::nullopt, alpha);
        return;
    }
    // The pieces are drawn over each other straight away when opaque (drawing
    // over is associative); a translucent image goes through a group that,
    // as every piece draws inside the rectangle, need be no larger.
    const bool translucent = alpha < 1;
    cairo_save(cr);
    if (translucent) {
        clipToPixelsCovering(cr, rect);
        cairo_push_group(cr);
    }
    const Size s = size();
    if (!resizable_) {
        drawStretched(cr, Rect{{}, s}, rect);
    } else {
        const EdgeInsets& c = capInsets_;
        // Four cuts on each axis bound three pieces. With caps of 10, an image 30 wide is cut at
        // 0, 10, 20, 30, and a target 100 wide at 0, 10, 90, 100: the corners keep their size and
        // the middle grows from 10 to 80.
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
    if (translucent) {
        // The finished group is painted once with the alpha, so places where pieces overlap do not
        // come out denser than the rest.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

bool Image::writePng(const std::filesystem::path& file) const
{
    // The file gets the bitmap's pixels without the scale, caps or rendering mode; a failed write
    // returns false.
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ui
