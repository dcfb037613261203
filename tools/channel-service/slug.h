#pragma once

#include <string>

namespace channel_service {

// Lower-case words joined by "-", for file name stems: "The Amber Coast" gives the-amber-coast.
std::string slugOf(const std::string& title);

}  // namespace channel_service
