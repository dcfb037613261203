#include "tools/artwork/picture.h"

#include <sstream>

#include "tools/artwork/picture_groups.h"

namespace artwork {

const std::vector<Picture>& allPictures()
{
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> all;
        for (auto group : {loadingScreenPictures, noticePictures, controlPictures, castPictures, tabletScenePictures,
                           playerPictures, watchPictures}) {
            auto members = group();
            all.insert(all.end(), members.begin(), members.end());
        }
        return all;
    }();
    return pictures;
}

std::string fileNameForScale(const std::string& name, double scale)
{
    if (scale == 1.0) return name + ".png";
    std::ostringstream suffix;
    suffix << "@" << scale << "x";
    return name + suffix.str() + ".png";
}

cairo_surface_t* render(const Picture& picture, double scale)
{
    const int width = static_cast<int>(picture.width * scale + 0.5);
    const int height = static_cast<int>(picture.height * scale + 0.5);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    picture.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

bool writeAll(const std::filesystem::path& folder, std::string* error)
{
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    for (const auto& picture : allPictures()) {
        for (double scale : kScales) {
            const auto file = folder / fileNameForScale(picture.name, scale);
            // A name may hold a subfolder of the package ("1_Global/...").
            std::filesystem::create_directories(file.parent_path(), code);
            cairo_surface_t* surface = render(picture, scale);
            const auto temporary = file.string() + ".partial";
            const bool written = cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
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
