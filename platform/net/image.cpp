#include "platform/net/image.h"

#include <FreeImage.h>

#include "platform/foundation/gif_declared_size.h"

namespace net {
namespace {

void initialiseFreeImageOnce()
{
    struct Library {
        Library() { FreeImage_Initialise(); }
        ~Library() { FreeImage_DeInitialise(); }
    };
    static Library library;
}

// FreeImage's 32-bit rows lie bottom-up with the channels at the FI_RGBA_*
// offsets; the image keeps them top-down as R, G, B, A.
std::vector<std::uint8_t> topDownRGBA(FIBITMAP* bitmap, int width, int height)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        const BYTE* source = FreeImage_GetScanLine(bitmap, height - 1 - row);
        std::uint8_t* target = rgba.data() + static_cast<std::size_t>(row) * width * 4;
        for (int column = 0; column < width; ++column, source += 4, target += 4) {
            target[0] = source[FI_RGBA_RED];
            target[1] = source[FI_RGBA_GREEN];
            target[2] = source[FI_RGBA_BLUE];
            target[3] = source[FI_RGBA_ALPHA];
        }
    }
    return rgba;
}

// The picture's size from its header alone (the pixels are not decoded), so
// a small file that declares a huge picture is refused before it costs
// memory. A GIF's frame is sized from its own descriptor, which FreeImage
// allocates before it reads any header-only request; a format that cannot
// read its header alone is decoded to learn it.
bool fitsPixelLimit(FIMEMORY* memory, FREE_IMAGE_FORMAT format, const std::vector<std::uint8_t>& data)
{
    if (format == FIF_GIF) {
        const auto declared = foundation::gifDeclaredSize(data);
        if (!declared || !foundation::pictureSizeAllowed(declared->width, declared->height)) return false;
    }
    FIBITMAP* header = FreeImage_LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS);
    if (!header) return false;
    const bool allowed = foundation::pictureSizeAllowed(FreeImage_GetWidth(header), FreeImage_GetHeight(header));
    FreeImage_Unload(header);
    return allowed;
}

}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, std::vector<std::uint8_t> data)
    : width_(width), height_(height), rgba_(std::move(rgba)), data_(std::move(data))
{
}

ImageRef Image::fromData(std::vector<std::uint8_t> data)
{
    if (data.empty()) return nullptr;
    initialiseFreeImageOnce();
    FIMEMORY* memory = FreeImage_OpenMemory(data.data(), static_cast<DWORD>(data.size()));
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    if (format == FIF_UNKNOWN || !fitsPixelLimit(memory, format, data)) {
        FreeImage_CloseMemory(memory);
        return nullptr;
    }
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    FIBITMAP* decoded = FreeImage_LoadFromMemory(format, memory, 0);
    FreeImage_CloseMemory(memory);
    if (!decoded) return nullptr;
    FIBITMAP* bitmap = FreeImage_ConvertTo32Bits(decoded);
    FreeImage_Unload(decoded);
    if (!bitmap) return nullptr;
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    auto rgba = topDownRGBA(bitmap, width, height);
    FreeImage_Unload(bitmap);
    return std::make_shared<Image>(width, height, std::move(rgba), std::move(data));
}

std::array<std::uint8_t, 4> Image::pixel(int x, int y) const
{
    const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace net
