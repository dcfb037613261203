/*
 * Wraps toolkit images as shared textures, passing a missing image on as a null texture.
 */
#include "platform/sprite/texture.h"

namespace sprite {

std::shared_ptr<Texture> Texture::fromImage(ui::ImageRef image)
{
    if (!image) return nullptr;
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::named(std::string_view name) { return fromImage(ui::Image::named(name)); }

}  // namespace sprite
