#pragma once

#include <atomic>
#include <cstdint>

#include "lmcode/source/color.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/point.h"

struct FIBITMAP;

namespace lm {

// A pixel image in main memory, read through FreeImage. Rows are bottom-up
// (row 0 is the bottom of the picture), each padded to a multiple of 4 bytes.
// Every picture read from a file is converted to 8 bits per channel, RGBA
// when it has transparency and RGB otherwise (palettes, 1, 4 and 16 bits,
// grey, 16 bits per channel alike), holding red, green, blue (, alpha) in
// that byte order, so textures upload them unconverted. A file beyond the
// application's picture size rule (foundation::pictureSizeAllowed), or wider
// or taller than maxSide, is refused from its header before it is decoded.
// On a scaled screen the "@<scale>x" variant of a file is read when it
// exists.
//
// One thread at a time uses an image; making and deleting images is safe
// from any thread (the memory counter is atomic, FreeImage is initialised once).
class Image {
public:
    explicit Image(const FilePath& filePath);
    // Reads exactly this file (no scale variant is looked for), marked as a
    // scale variant when scaled is true: the picture a Header chose, decoded
    // on any thread (nothing here reads the screen's scale). Owned by the
    // caller; invalid when the file is not read.
    static Image* fromChosenFile(const FilePath& file, bool scaled);
    // Rows of width × bytesPerPixel bytes, bottom row first; null pixels make
    // a blank (all zero) image of that size and depth.
    Image(unsigned width, unsigned height, unsigned bytesPerPixel, const unsigned char* pixels);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A deep copy owned by the caller (unscaled).
    Image* copy() const;

    // What Image(path) would read, from the file's header alone (no pixel is
    // decoded): the file it chooses for the screen's scale, whether that is a
    // scale variant, and its size in pixels. Read on the main thread (it
    // reads the screen's scale).
    struct Header {
        FilePath file;
        // False after one line on standard output saying why the file would
        // not be read (missing, no picture, too large).
        bool readable = false;
        // False when the format tells its size only by decoding.
        bool sized = false;
        unsigned width = 0;
        unsigned height = 0;
        bool scaled = false;
    };
    static Header readHeader(const FilePath& path);

    bool isValid() const { return bitmap != nullptr; }
    bool isScaled() const { return scaled; }
    const FilePath& getFilePath() const { return filePath; }
    unsigned getWidth() const;
    unsigned getHeight() const;
    unsigned getBytesPerPixel() const;
    unsigned getPitch() const;
    unsigned char* getPixels() const;

    // The pixel at column x, row y counted from the bottom; transparent black
    // outside the image or for depths other than 8, 16, 24 and 32 bits.
    Color getPixel(float x, float y) const;
    // Converts to 1, 2 (5-6-5), 3 or 4 bytes per pixel; any other value
    // leaves the image invalid.
    void setBytesPerPixel(int bytesPerPixel);
    // Pastes the source with its top-left corner at the position (truncated),
    // blended with alpha (1 copies).
    void paste(const Image& source, const Point& position, float alpha);

    // Bytes held by all live images (FreeImage's DIB sizes).
    static std::atomic<std::uint64_t> totalMemory;
    // The largest picture side a texture can hold (set from GL when the GL
    // state is made); 0 refuses no side by this measure.
    static std::atomic<unsigned> maxSide;

private:
    Image() = default;
    void adopt(FIBITMAP* newBitmap);
    void release();

    FIBITMAP* bitmap = nullptr;
    bool scaled = false;
    FilePath filePath;
};

}  // namespace lm
