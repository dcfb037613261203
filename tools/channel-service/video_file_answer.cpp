#include "tools/channel-service/video_file_answer.h"

#include <fstream>
#include <sstream>

namespace channel_service {

void serveVideoFile(const VideoLibrary& videos, const std::string& urlPath, httplib::Response& res)
{
    const auto file = videos.find(urlPath);
    std::ifstream in;
    if (file) in.open(file->path, std::ios::binary);
    if (!file || !in.is_open()) {
        res.status = 404;
        res.set_content("{\"error\":\"no video at " + urlPath + "\"}", "application/json; charset=utf-8");
        return;
    }
    std::ostringstream body;
    body << in.rdbuf();
    res.set_content(body.str(), file->contentType);
}

}  // namespace channel_service
