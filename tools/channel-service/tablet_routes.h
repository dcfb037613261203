#pragma once

#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace channel_service {

class ChannelState;
class PictureDrawer;

// The version the tablet application ships with: a minimum version above it
// makes the tablet dictionary demand an update.
inline constexpr const char* kTabletApplicationVersion = "4.2";

// Answers the tablet's dictionary, feeds, services and image-server pictures
// from the service's current catalogue; false when the path is none of them.
bool answerTabletRequest(const ChannelState& state, PictureDrawer& pictures, const httplib::Request& request,
                         const std::string& path, httplib::Response& response);

}  // namespace channel_service
