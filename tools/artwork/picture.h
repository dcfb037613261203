#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace artwork {

// One picture of the application package: its name (the file stem that
// ui::Image::named asks for, below resources/images, possibly in a
// subfolder: "2_Loading/sun_1"; a name ending in ".jpg" is written as an
// opaque JPEG instead of a PNG), its size in points and the drawing, made in
// point units on a context already scaled to the output's pixels.
struct Picture {
    std::string name;
    double width = 0;
    double height = 0;
    std::function<void(cairo_t*)> draw;
    // Written at scale 1 only: a picture as large as a 1920 by 1080 movie
    // frame, which is drawn into the movie pixel for point.
    bool singleScale = false;
};

// Every picture the tool draws. Screens add theirs by listing a group of
// their own here (artwork.cpp).
const std::vector<Picture>& allPictures();

// The scales written for each picture: 1 ("name.png") and 2 ("name@2x.png";
// "name@2x.jpg" for "name.jpg").
inline constexpr double kScales[] = {1.0, 2.0};
// The scales of one picture: kScales, or 1 alone for a single-scale picture.
std::vector<double> scalesOf(const Picture& picture);

bool isJpeg(const std::string& name);
std::string fileNameForScale(const std::string& name, double scale);

// Draws the picture at the scale into an ARGB32 surface (the caller destroys it).
cairo_surface_t* render(const Picture& picture, double scale);

// Writes every picture at every scale into the folder; false, with the
// failing file in *error, when one cannot be written.
bool writeAll(const std::filesystem::path& folder, std::string* error);

}  // namespace artwork
