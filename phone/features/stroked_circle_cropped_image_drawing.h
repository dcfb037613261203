#pragma once

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/image.h"

namespace ovl {

// A picture cropped to a circle of radius 143 in a 316-point square, the
// picture stretched to the square first, with a 6-point ring of radius 151
// (its centre one point higher) around it. Rendered once, then reused.
class OVLStrokedCircleCroppedImageDrawing {
public:
    static constexpr double kSide = 316;

    OVLStrokedCircleCroppedImageDrawing(ui::ImageRef image, std::optional<ui::Color> ringColor)
        : image_(std::move(image)), ringColor_(ringColor)
    {
    }
    const ui::ImageRef& image() const { return image_; }
    const std::optional<ui::Color>& ringColor() const { return ringColor_; }

    void drawInContext(cairo_t* cr) const;
    ui::ImageRef drawnAsImage();

private:
    ui::ImageRef image_;
    std::optional<ui::Color> ringColor_;
    ui::ImageRef cachedDrawnImage_;
};

}  // namespace ovl
