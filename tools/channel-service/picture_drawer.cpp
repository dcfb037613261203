/*
 * Paints a subject with cairo and encodes the surface as JPEG bytes through FreeImage. A cached
 * request looks its key up under the mutex, draws on a miss, drops old pictures until the new one
 * fits and then stores it; the direct path uses neither cache nor lock. The map, the order list
 * and the byte count describe the same set of pictures, so they must change together while the
 * mutex is held.
 */
#include "tools/channel-service/picture_drawer.h"

#include <memory>
#include <stdexcept>

#include <FreeImage.h>
#include <cairo.h>

namespace channel_service {

namespace {

std::string encodeJpeg(cairo_surface_t* surface, int width, int height)
{
    // Cairo may still hold drawing back, so the flush must come before the pixels are read
    // directly.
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
            // The FI_RGBA constants follow the platform's channel order in FreeImage; the source's
            // fourth byte is skipped because the bitmap has 24 bits.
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
    // The acquired pointer belongs to the memory stream, so the bytes are copied out before the
    // stream closes on return.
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
    key_art::paint(context.get(), subject, width, height);
    return encodeJpeg(surface.get(), width, height);
}

std::string PictureDrawer::jpeg(const std::string& key, const PictureSubject& subject, int width, int height)
{
    std::lock_guard lock(mutex_);
    // A hit ignores the subject and the size, so the key must differ wherever either of them does.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::string bytes = draw(subject, width, height);
    // The oldest stored goes first; a hit does not renew an entry. With a limit of 100 and
    // pictures of 40 and 50, a new one of 30 pushes out the 40 and leaves 80.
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
