#pragma once

#include <optional>
#include <string>

#include "platform/foundation/error.h"

namespace media {

// The largest picture the player decodes; larger streams are refused.
inline constexpr int kLargestPictureWidth = 4096;
inline constexpr int kLargestPictureHeight = 2160;

// The error of a picture larger than the limit, or nothing.
std::optional<foundation::Error> resolutionError(int width, int height, const std::string& url);

}  // namespace media
