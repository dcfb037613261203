/*
 * Compares a picture's dimensions with the two fixed limits and builds the refusal text, which
 * carries both sizes and the URL.
 */
#include "platform/media/resolution_limit.h"

#include "platform/media/media_error.h"

namespace media {

std::optional<foundation::Error> resolutionError(int width, int height, const std::string& url)
{
    // Limits are inclusive and tied to orientation: 4096x2160 passes, 2160x4096 fails on height.
    if (width <= kLargestPictureWidth && height <= kLargestPictureHeight) return std::nullopt;
    return mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open",
                      "The picture is " + std::to_string(width) + "x" + std::to_string(height) +
                          "; this player plays pictures up to " + std::to_string(kLargestPictureWidth) + "x" +
                          std::to_string(kLargestPictureHeight) + ": " + url);
}

}  // namespace media
