/*
 * Writes PNG files with known contents for tests to read back. Two of the writers fill a FreeImage
 * bitmap and save it, while a third joins raw bytes with the chunk helpers so that its header can
 * promise more than it holds. The table of kinds pairs a name with the colour a reader should
 * report, and the name alone decides which pixel storage the writer builds, so the two must be
 * changed together. The scale helper at the end builds a window before the platform that points to
 * it, and takes them down in reverse.
 */
#include "tests/lmcode/source/picture_files.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>

#include "lmcode/source/matrix_stacks.h"
#include "tests/lmcode/source/png_chunks.h"

namespace lmtest {

bool writeSolidPng(const std::string& path, unsigned width, unsigned height, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a)
{
    // An opaque colour is stored without an alpha channel: alpha 255 gives 24 bits per pixel,
    // alpha 128 gives 32.
    const int bits = a == 255 ? 24 : 32;
    FIBITMAP* bitmap = FreeImage_Allocate(int(width), int(height), bits);
    if (bitmap == nullptr) {
        return false;
    }
    RGBQUAD colour{};
    colour.rgbRed = r;
    colour.rgbGreen = g;
    colour.rgbBlue = b;
    colour.rgbReserved = a;
    FreeImage_FillBackground(bitmap, &colour, 0);
    const bool written = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return written;
}

// The chunk lengths and CRCs are all correct and only the amount of pixel data is short, so the
// header can be read whatever size it declares. The explicit string lengths keep the zero bytes,
// at which a plain literal would end. The Adler-32 of eight zero bytes has a low half of 1 and a
// high half of 8 · 1, hence 0x00080001.
bool writeDeclaredPng(const std::string& path, unsigned width, unsigned height)
{
    // A zlib stream of one stored block of 8 zero bytes (a filter byte and
    // some pixels of the first row), with its Adler-32.
    const std::string pixels = std::string("\x78\x01\x01\x08\x00\xF7\xFF", 7) + std::string(8, '\0') +
                               bigEndian(0x00080001u);
    const std::string file = kPngSignature + pngChunk("IHDR", rgbPngHeader(width, height)) +
                             pngChunk("IDAT", pixels) + pngChunk("IEND", "");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The close comes first in the condition, so the file is closed after a short write too, and a
    // failure while flushing also counts as not written.
    return std::fclose(out) == 0 && written;
}

const std::vector<PngKind>& pngKinds()
{
    static const std::vector<PngKind> kinds = {
        {"1-bit palette", 10, 200, 90, 255, false},
        {"4-bit palette", 200, 30, 60, 255, false},
        {"8-bit palette", 30, 60, 200, 255, false},
        {"8-bit palette with transparency", 250, 120, 0, 128, true},
        {"8-bit grey", 77, 77, 77, 255, false},
        {"16-bit grey", 128, 128, 128, 255, false},
        {"16 bits per channel", 255, 128, 0, 255, false},
        {"16 bits per channel with alpha", 0, 255, 0, 128, true},
    };
    return kinds;
}

namespace {

// The number of entries follows from the depth: 2, 16 or 256, which puts the colour at index 1, 15
// or 255. The others form a dark-to-light ramp. Entries are given in blue, green, red order.
FIBITMAP* paletteBitmap(unsigned bits, const PngKind& kind)
{
    FIBITMAP* bitmap = FreeImage_Allocate(6, 4, int(bits));
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    const unsigned entries = FreeImage_GetColorsUsed(bitmap);
    for (unsigned i = 0; i < entries; ++i) {
        palette[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    }
    // The colour sits at the last entry, so a palette index read as grey shows.
    const unsigned index = entries - 1;
    palette[index] = {kind.b, kind.g, kind.r, 0};
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 6; ++x) {
            BYTE value = BYTE(index);
            // Set by index rather than by byte, because 1-bit and 4-bit rows pack several pixels
            // into a byte.
            FreeImage_SetPixelIndex(bitmap, x, y, &value);
        }
    }
    if (kind.hasAlpha) {
        // Every entry stays opaque except the one the pixels use, such as 128 at index 255.
        std::vector<BYTE> table(entries, 255);
        table[index] = kind.a;
        FreeImage_SetTransparencyTable(bitmap, table.data(), int(entries));
    }
    return bitmap;
}

}  // namespace

bool writePngOfKind(const std::string& path, const PngKind& kind)
{
    const std::string name = kind.name;
    FIBITMAP* bitmap = nullptr;
    if (name == "1-bit palette") {
        bitmap = paletteBitmap(1, kind);
    } else if (name == "4-bit palette") {
        bitmap = paletteBitmap(4, kind);
    } else if (name.rfind("8-bit palette", 0) == 0) {
        // A prefix match, so the kinds with and without transparency share this branch; the alpha
        // flag separates them later.
        bitmap = paletteBitmap(8, kind);
    } else if (name == "8-bit grey") {
        // A palette in which entry i is grey level i makes FreeImage treat the bitmap as
        // greyscale, so the pixel bytes are the grey values themselves.
        bitmap = FreeImage_Allocate(6, 4, 8);
        RGBQUAD* palette = FreeImage_GetPalette(bitmap);
        for (unsigned i = 0; i < 256; ++i) {
            palette[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
        }
        for (unsigned y = 0; y < 4; ++y) {
            std::fill_n(FreeImage_GetScanLine(bitmap, int(y)), 6, kind.r);
        }
    } else if (name == "16-bit grey") {
        bitmap = FreeImage_AllocateT(FIT_UINT16, 6, 4, 16);
        for (unsigned y = 0; y < 4; ++y) {
            auto* line = reinterpret_cast<WORD*>(FreeImage_GetScanLine(bitmap, int(y)));
            // The expected value sits in the high byte, above a low byte that is not zero: 128
            // becomes 0x8040, which reads as 128 again at 8 bits.
            std::fill_n(line, 6, WORD(kind.r << 8 | 0x40));
        }
    } else if (name == "16 bits per channel") {
        bitmap = FreeImage_AllocateT(FIT_RGB16, 6, 4, 48);
        for (unsigned y = 0; y < 4; ++y) {
            auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap, int(y)));
            std::fill_n(line, 6, FIRGB16{WORD(kind.r << 8 | 0x7F), WORD(kind.g << 8 | 0x10), WORD(kind.b << 8)});
        }
    } else {
        // Any name not matched above ends here, so a kind added to the table needs its own branch.
        bitmap = FreeImage_AllocateT(FIT_RGBA16, 6, 4, 64);
        for (unsigned y = 0; y < 4; ++y) {
            auto* line = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(bitmap, int(y)));
            std::fill_n(line, 6, FIRGBA16{WORD(kind.r << 8), WORD(kind.g << 8 | 0xFF), WORD(kind.b << 8),
                                          WORD(kind.a << 8 | 0x20)});
        }
    }
    if (bitmap == nullptr) {
        return false;
    }
    const bool written = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return written;
}

ScreenScale::ScreenScale(float scale)
    : window(std::make_unique<lm::Window>("scaled", 0, 0, 0, 1024, 768, scale)),
      platform(std::make_unique<TestPlatform>(window.get(), [](std::uint32_t) { return nullptr; }))
{
}

// The platform holds a pointer to the window and so goes first. The matrix stacks are shared, so
// their scale is put back to 1 for whatever runs next.
ScreenScale::~ScreenScale()
{
    platform.reset();
    window.reset();
    lm::matrixStacks().setScreenScale(1.0f);
}

}  // namespace lmtest
