#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/image.h"

namespace OVL {

// The player's image downloads: one queue for the whole process that runs
// at most two at a time. The completion runs on the main queue with the
// image; a download that fails is logged ("couldn't download '<url>'") and
// its completion never runs.
inline constexpr int kThumbnailDownloadsAtOnce = 2;
void downloadImageAsync(const std::string& url, std::function<void(const ui::ImageRef&)> completion);
// Cancels every download of the queue: none of their completions runs.
void cancelImageDownloads();

// An opaque colour from 0xRRGGBB.
ui::Color colorFromHex(std::uint32_t rgb);

}  // namespace OVL
