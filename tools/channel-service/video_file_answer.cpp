/*
 * Turns the video library's answer into an HTTP response: the body is moved out with its content
 * type, and an empty answer becomes a JSON 404.
 */
#include "tools/channel-service/video_file_answer.h"

namespace channel_service {

void serveVideoFile(const VideoLibrary& videos, const std::string& urlPath, httplib::Response& res)
{
    auto answer = videos.answer(urlPath);
    if (!answer) {
        res.status = 404;
        res.set_content("{\"error\":\"no video at " + urlPath + "\"}", "application/json; charset=utf-8");
        return;
    }
    res.set_content(std::move(answer->body), answer->contentType);
}

}  // namespace channel_service
