/*
 * Looks up the casting pictures by name and keeps each one, already set up for tinting, in a
 * process-wide cache.
 */
#include "services/playback/cast_artwork.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace ovl {

ui::ImageRef castArtworkImage(std::string_view name)
{
    static constexpr std::array<std::string_view, 7> kNames = {"cast_off", "cast_on",      "cast_on0", "cast_on1",
                                                               "cast_on2", "mobile_phone", "tablet"};
    if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return nullptr;
    static std::mutex mutex;
    static std::map<std::string, ui::ImageRef, std::less<>> loaded;
    // Held during loading too, so two callers cannot load the same picture twice. A null result is
    // cached as well and not tried again.
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    auto image = ui::Image::named(name);
    if (image) image = image->withRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
    loaded[std::string(name)] = image;
    return image;
}

}  // namespace ovl
