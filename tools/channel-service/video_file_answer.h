#pragma once

#include <string>

#include <httplib.h>

#include "tools/channel-service/video_library.h"

namespace channel_service {

// Answers a request under /videos/ with the library's file (404 when there is none).
void serveVideoFile(const VideoLibrary& videos, const std::string& urlPath, httplib::Response& res);

}  // namespace channel_service
