/*
 * Collects the pictures of the groups and renders them to image files. writeAll takes each picture
 * through its scales: it derives the file name, renders to a new cairo surface, writes that as
 * JPEG or PNG, and stops at the first failure. The picture's name decides the format, and its
 * drawing function sees 1x units at whatever scale is rendered. The list is built on first use and
 * then shared.
 */
#include "tools/artwork/picture.h"

#include <FreeImage.h>

#include <cstdint>

#include <sstream>

#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// The surface as a baseline JPEG of high quality; pictures written so have
// no transparency (the surface is drawn opaque).
bool writeJpeg(cairo_surface_t* surface, const std::string& file)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (!bitmap) return false;
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which may be larger than four bytes a pixel. A pixel is
        // one native-endian word with alpha on top, so the shifts work on either byte order:
        // 0xff3996bd gives red 0x39.
        const auto* in = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                y * cairo_image_surface_get_stride(surface));
        // FreeImage keeps rows bottom-up.
        BYTE* out = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            out[3 * x + FI_RGBA_RED] = BYTE((in[x] >> 16) & 0xff);
            out[3 * x + FI_RGBA_GREEN] = BYTE((in[x] >> 8) & 0xff);
            out[3 * x + FI_RGBA_BLUE] = BYTE(in[x] & 0xff);
        }
    }
    // The low bits carry the quality, 92, and the flag is combined with it in the same argument.
    const bool saved = FreeImage_Save(FIF_JPEG, bitmap, file.c_str(), 92 | JPEG_BASELINE) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

}  // namespace

const std::vector<Picture>& allPictures()
{
    // A local static is initialised once, even with several threads, so the returned reference
    // stays valid. The order of the groups is the order in which files are written.
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> all;
        for (auto group : {loadingScreenPictures, noticePictures, controlPictures, castPictures, tabletScenePictures,
                           playerPictures, tabletStartPictures, aboutPictures, interstitialPictures, watchPictures,
                           tabletHomePictures, tabletBrowsePictures, showPagePictures, quickPicksPictures,
                           tabletShowPagePictures, tabletSettingsPictures,
                           tabletChannelPictures, tabletPlayerBarPictures, tabletPlayerLineupPictures,
                           tabletPlayerHintPictures}) {
            auto members = group();
            all.insert(all.end(), members.begin(), members.end());
        }
        return all;
    }();
    return pictures;
}

// The comparison is exact: "a.JPG" or "a.jpeg" counts as PNG. fileNameForScale relies on this when
// it cuts off four characters.
bool isJpeg(const std::string& name) { return std::filesystem::path(name).extension() == ".jpg"; }

std::vector<double> scalesOf(const Picture& picture)
{
    if (picture.singleScale) return {1.0};
    return {std::begin(kScales), std::end(kScales)};
}

std::string fileNameForScale(const std::string& name, double scale)
{
    const std::string stem = isJpeg(name) ? name.substr(0, name.size() - 4) : name;
    const std::string extension = isJpeg(name) ? ".jpg" : ".png";
    if (scale == 1.0) return stem + extension;
    std::ostringstream suffix;
    suffix << "@" << scale << "x";
    return stem + suffix.str() + extension;
}

// The caller owns the surface and must destroy it. Sizes round to the nearest pixel: 13 at 1.5 is
// 19.5 and becomes 20.
cairo_surface_t* render(const Picture& picture, double scale)
{
    const int width = static_cast<int>(picture.width * scale + 0.5);
    const int height = static_cast<int>(picture.height * scale + 0.5);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    picture.draw(cr);
    cairo_destroy(cr);
    // Finishes pending drawing before writeJpeg reads the pixel memory directly.
    cairo_surface_flush(surface);
    return surface;
}

bool writeAll(const std::filesystem::path& folder, std::string* error)
{
    std::error_code code;
    for (const auto& picture : allPictures()) {
        for (double scale : scalesOf(picture)) {
            const auto file = folder / fileNameForScale(picture.name, scale);
            // A name may hold a subfolder of the package ("1_Global/...").
            std::filesystem::create_directories(file.parent_path(), code);
            cairo_surface_t* surface = render(picture, scale);
            const auto temporary = file.string() + ".partial";
            // The temporary name ends in ".partial", so the format comes from the picture's name
            // and both writers are told it explicitly.
            const bool written = isJpeg(picture.name)
                                     ? writeJpeg(surface, temporary)
                                     : cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
            cairo_surface_destroy(surface);
            std::filesystem::rename(temporary, file, code);
            if (!written || code) {
                std::filesystem::remove(temporary, code);
                if (error) *error = file.string();
                return false;
            }
        }
    }
    return true;
}

}  // namespace artwork
