#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/image.h"

namespace sprite {

// A picture a sprite draws: a toolkit image (premultiplied ARGB) and its
// size in points. The renderer uploads it once, on its first draw.
class Texture {
public:
    explicit Texture(ui::ImageRef image) : image_(std::move(image)) {}
    static std::shared_ptr<Texture> fromImage(ui::ImageRef image);
    // The package's picture of that name; null when there is none.
    static std::shared_ptr<Texture> named(std::string_view name);

    const ui::ImageRef& image() const { return image_; }
    ui::Size size() const { return image_ ? image_->size() : ui::Size{}; }

private:
    ui::ImageRef image_;
};
using TextureRef = std::shared_ptr<Texture>;

}  // namespace sprite
