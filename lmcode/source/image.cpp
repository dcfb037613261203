#include "lmcode/source/image.h"

#include <FreeImage.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lmcode/source/window.h"
#include "platform/foundation/gif_declared_size.h"
#include "platform/foundation/picture_size_limit.h"

namespace lm {

std::atomic<std::uint64_t> Image::totalMemory{0};
std::atomic<unsigned> Image::maxSide{0};

namespace {

// FreeImage reports why a read failed through one process-wide callback; the
// reason is kept for the thread that was reading.
thread_local std::string lastFreeImageMessage;

void initialiseFreeImage()
{
    static std::once_flag once;
    std::call_once(once, [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char* message) {
            lastFreeImageMessage = message != nullptr ? message : "";
        });
    });
}

// Every kind FreeImage reads (palettes, 1 to 16 bits, 16 bits per channel,
// grey) as 8 bits per channel: RGBA when the picture has transparency, RGB
// otherwise. Takes the bitmap; null when it cannot be converted.
FIBITMAP* toEightBitChannels(FIBITMAP* bitmap)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    const unsigned bits = FreeImage_GetBPP(bitmap);
    if (type == FIT_BITMAP && (bits == 24 || bits == 32)) {
        return bitmap;
    }
    const bool alpha = FreeImage_IsTransparent(bitmap) != 0 || type == FIT_RGBA16 || type == FIT_RGBAF;
    FIBITMAP* standard = bitmap;
    if (type == FIT_UINT16) {
        standard = FreeImage_ConvertTo8Bits(bitmap);
    } else if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        standard = FreeImage_ConvertToStandardType(bitmap, TRUE);
    }
    FIBITMAP* converted = nullptr;
    if (standard != nullptr) {
        converted = alpha ? FreeImage_ConvertTo32Bits(standard) : FreeImage_ConvertTo24Bits(standard);
        if (standard != bitmap) {
            FreeImage_Unload(standard);
        }
    }
    FreeImage_Unload(bitmap);
    return converted;
}

// Whether a picture of this size is refused: beyond the application's
// picture size rule, or wider or taller than a texture can be; logs why.
bool refusedAsTooLarge(unsigned width, unsigned height, const char* name)
{
    if (!foundation::pictureSizeAllowed(width, height)) {
        std::printf("Image: %u x %u pixels is larger than the largest picture (%llu pixels in all); not read (%s)\n",
                    width, height, static_cast<unsigned long long>(foundation::kLargestPicturePixels), name);
        return true;
    }
    const unsigned limit = Image::maxSide.load();
    if (limit == 0 || (width <= limit && height <= limit)) {
        return false;
    }
    std::printf("Image: %u x %u pixels is larger than the largest texture (%u pixels a side); not read (%s)\n",
                width, height, limit, name);
    return true;
}

// The file Image(path) reads: the scale variant on a scaled screen when it exists.
FilePath chosenFile(const FilePath& path, bool& scaled)
{
    scaled = false;
    const float scale = getScale();
    if (scale == 1.0f) {
        return path;
    }
    const FilePath variant = path.getScaleVariant(scale);
    if (variant.toString() == path.toString()) {
        return path;
    }
    scaled = true;
    return variant;
}

// FreeImage allocates and clears a GIF's first frame at the size its
// descriptor names before any check could see it, so that size is read from
// the file first; false (after a line saying why) for a GIF whose size is too
// large or that ends before its first frame.
bool gifSizeDeclaredWithinLimits(const FilePath& path)
{
    const char* name = path.toString().c_str();
    std::ifstream file(name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto declared = foundation::gifDeclaredSize(bytes);
    if (!declared) {
        std::printf("Image: the GIF ends before its first frame (%s)\n", name);
        return false;
    }
    return !refusedAsTooLarge(declared->width, declared->height, name);
}

struct FileHeader {
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    // False when the format tells its size only by decoding.
    bool sized = false;
    unsigned width = 0;
    unsigned height = 0;
};

// A picture file's format and, where the format can tell it from the header
// alone, its size; nothing after one line on standard output saying why the
// file is not read (missing, no picture, too large), so an oversized picture
// is never decoded.
std::optional<FileHeader> readFileHeader(const FilePath& path)
{
    const char* name = path.toString().c_str();
    if (!path.exists()) {
        std::printf("Image: image file not found (%s)\n", name);
        return std::nullopt;
    }
    initialiseFreeImage();
    FileHeader header;
    header.format = FreeImage_GetFileType(name, 0);
    if (header.format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(header.format)) {
        std::printf("Image: image isn't a supported file type (%s)\n", name);
        return std::nullopt;
    }
    if (header.format == FIF_GIF && !gifSizeDeclaredWithinLimits(path)) {
        return std::nullopt;
    }
    if (FreeImage_FIFSupportsNoPixels(header.format)) {
        if (FIBITMAP* sizeOnly = FreeImage_Load(header.format, name, FIF_LOAD_NOPIXELS)) {
            header.sized = true;
            header.width = FreeImage_GetWidth(sizeOnly);
            header.height = FreeImage_GetHeight(sizeOnly);
            FreeImage_Unload(sizeOnly);
            if (refusedAsTooLarge(header.width, header.height, name)) {
                return std::nullopt;
            }
        }
    }
    return header;
}

// Reads a picture file as 8-bit RGB or RGBA, red before blue; null after one
// line on standard output saying what failed.
FIBITMAP* readBitmap(const FilePath& path)
{
    const char* name = path.toString().c_str();
    const std::optional<FileHeader> header = readFileHeader(path);
    if (!header) {
        return nullptr;
    }
    const FREE_IMAGE_FORMAT format = header->format;
    lastFreeImageMessage.clear();
    FIBITMAP* bitmap = FreeImage_Load(format, name, 0);
    if (bitmap == nullptr) {
        std::printf("Image: the picture could not be decoded, the file is damaged or cut short: %s (%s)\n",
                    lastFreeImageMessage.empty() ? "no reason given" : lastFreeImageMessage.c_str(), name);
        return nullptr;
    }
    if (refusedAsTooLarge(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), name)) {
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    bitmap = toEightBitChannels(bitmap);
    if (bitmap == nullptr) {
        std::printf("Image: the picture's pixel format cannot be converted to RGB (%s)\n", name);
        return nullptr;
    }
    FIBITMAP* red = FreeImage_GetChannel(bitmap, FICC_RED);
    FIBITMAP* blue = FreeImage_GetChannel(bitmap, FICC_BLUE);
    if (red != nullptr && blue != nullptr) {
        FreeImage_SetChannel(bitmap, red, FICC_BLUE);
        FreeImage_SetChannel(bitmap, blue, FICC_RED);
    }
    FreeImage_Unload(red);
    FreeImage_Unload(blue);
    return bitmap;
}

}  // namespace

Image::Image(const FilePath& path)
{
    filePath = chosenFile(path, scaled);
    adopt(readBitmap(filePath));
}

Image* Image::fromChosenFile(const FilePath& file, bool scaled)
{
    auto* image = new Image();
    image->filePath = file;
    image->scaled = scaled;
    image->adopt(readBitmap(file));
    return image;
}

Image::Header Image::readHeader(const FilePath& path)
{
    Header header;
    header.file = chosenFile(path, header.scaled);
    const std::optional<FileHeader> file = readFileHeader(header.file);
    if (file) {
        header.readable = true;
        header.sized = file->sized;
        header.width = file->width;
        header.height = file->height;
    }
    return header;
}

Image::Image(unsigned width, unsigned height, unsigned bytesPerPixel, const unsigned char* pixels)
{
    initialiseFreeImage();
    const int bits = int(8 * bytesPerPixel);
    if (pixels != nullptr) {
        adopt(FreeImage_ConvertFromRawBits(const_cast<BYTE*>(pixels), int(width), int(height),
                                           int(width * bytesPerPixel), unsigned(bits), 0, 0, 0, FALSE));
        return;
    }
    FIBITMAP* blank = FreeImage_Allocate(int(width), int(height), bits);
    if (blank != nullptr) {
        RGBQUAD zero{0, 0, 0, 0};
        FreeImage_FillBackground(blank, &zero, 0);
        std::memset(FreeImage_GetBits(blank), 0, std::size_t(FreeImage_GetPitch(blank)) * height);
    }
    adopt(blank);
}

Image::~Image()
{
    release();
}

void Image::adopt(FIBITMAP* newBitmap)
{
    bitmap = newBitmap;
    if (bitmap != nullptr) {
        totalMemory += FreeImage_GetDIBSize(bitmap);
    }
}

void Image::release()
{
    if (bitmap != nullptr) {
        totalMemory -= FreeImage_GetDIBSize(bitmap);
        FreeImage_Unload(bitmap);
        bitmap = nullptr;
    }
}

Image* Image::copy() const
{
    auto* image = new Image();
    image->filePath = filePath;
    if (bitmap != nullptr) {
        image->adopt(FreeImage_Clone(bitmap));
    }
    return image;
}

unsigned Image::getWidth() const
{
    return bitmap != nullptr ? FreeImage_GetWidth(bitmap) : 0;
}

unsigned Image::getHeight() const
{
    return bitmap != nullptr ? FreeImage_GetHeight(bitmap) : 0;
}

unsigned Image::getBytesPerPixel() const
{
    return bitmap != nullptr ? FreeImage_GetBPP(bitmap) / 8 : 0;
}

unsigned Image::getPitch() const
{
    return bitmap != nullptr ? FreeImage_GetPitch(bitmap) : 0;
}

unsigned char* Image::getPixels() const
{
    return bitmap != nullptr ? FreeImage_GetBits(bitmap) : nullptr;
}

Color Image::getPixel(float x, float y) const
{
    if (bitmap == nullptr || x < 0 || y < 0 || x >= float(getWidth()) || y >= float(getHeight())) {
        return Color();
    }
    const unsigned column = unsigned(x);
    const unsigned row = unsigned(y);
    const BYTE* line = FreeImage_GetScanLine(bitmap, int(row));
    const auto value = [](BYTE byte) { return float(byte) / 255.0f; };
    switch (FreeImage_GetBPP(bitmap)) {
    case 8: {
        const float v = value(line[column]);
        return Color(v, v, v, 1);
    }
    case 16: {
        const BYTE* p = line + column * 2;
        const float v = value(p[0]);
        return Color(v, v, v, value(p[1]));
    }
    case 24: {
        const BYTE* p = line + column * 3;
        return Color(value(p[0]), value(p[1]), value(p[2]), 1);
    }
    case 32: {
        const BYTE* p = line + column * 4;
        return Color(value(p[0]), value(p[1]), value(p[2]), value(p[3]));
    }
    default:
        return Color();
    }
}

void Image::setBytesPerPixel(int bytesPerPixel)
{
    if (bitmap == nullptr || unsigned(8 * bytesPerPixel) == FreeImage_GetBPP(bitmap)) {
        return;
    }
    FIBITMAP* converted = nullptr;
    switch (bytesPerPixel) {
    case 1:
        converted = FreeImage_ConvertTo8Bits(bitmap);
        break;
    case 2:
        converted = FreeImage_ConvertTo16Bits565(bitmap);
        break;
    case 3:
        converted = FreeImage_ConvertTo24Bits(bitmap);
        break;
    case 4:
        converted = FreeImage_ConvertTo32Bits(bitmap);
        break;
    default:
        break;
    }
    release();
    adopt(converted);
}

void Image::paste(const Image& source, const Point& position, float alpha)
{
    if (bitmap == nullptr || source.bitmap == nullptr) {
        return;
    }
    FreeImage_Paste(bitmap, source.bitmap, int(position.x), int(position.y), int(alpha * 256.0f));
}

}  // namespace lm
