/*
 * Copies pixels out of the bound frame buffer and saves them as PNG files. GL and FreeImage count
 * rows from the bottom while PixelImage counts from the top, so reading and writing each flip the
 * rows.
 */
#include "platform/glview/pixel_image.h"

#include <FreeImage.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace glview {

Pixel PixelImage::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    const std::uint8_t* p = row(y) + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool PixelImage::writePng(const std::string& path) const
{
    if (empty()) {
        return false;
    }
    FIBITMAP* bitmap = FreeImage_Allocate(width_, height_, 32);
    if (bitmap == nullptr) {
        return false;
    }
    // FreeImage keeps rows bottom-up and pixels as BGRA in memory.
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* source = row(y);
        BYTE* target = FreeImage_GetScanLine(bitmap, height_ - 1 - y);
        for (int x = 0; x < width_; ++x) {
            // The FI_RGBA constants give each channel's place in FreeImage's own byte order.
            target[x * 4 + FI_RGBA_RED] = source[x * 4 + 0];
            target[x * 4 + FI_RGBA_GREEN] = source[x * 4 + 1];
            target[x * 4 + FI_RGBA_BLUE] = source[x * 4 + 2];
            target[x * 4 + FI_RGBA_ALPHA] = source[x * 4 + 3];
        }
    }
    // Written beside the target and renamed, so a failed write never leaves a
    // truncated picture under the requested name.
    const std::string temporary = path + ".part";
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, temporary.c_str(), PNG_DEFAULT) == TRUE;
    FreeImage_Unload(bitmap);
    std::error_code error;
    if (saved) {
        // Replaces a picture already at `path`; with an error code, failure is reported instead of
        // thrown.
        std::filesystem::rename(temporary, path, error);
        if (!error) {
            return true;
        }
    }
    // Reached when either the save or the rename failed. The outcome of the removal itself is
    // ignored.
    std::filesystem::remove(temporary, error);
    return false;
}

PixelImage readFramebufferPixels(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    PixelImage image(width, height);
    std::vector<std::uint8_t> bottomUp(std::size_t(width) * height * 4);
    // Rows come without padding, as the copy below expects. The setting stays in the context
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int row = 0; row < height; ++row) {
        std::memcpy(image.row(height - 1 - row), bottomUp.data() + row * rowBytes, rowBytes);
    }
    return image;
}

}  // namespace glview
