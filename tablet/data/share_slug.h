#pragma once

#include <string>

namespace OVL::Data {

// The path piece of a share address made from a title: lower case, spaces as
// "-", the characters , ' ? . : removed (for videos also " and %), and every
// byte that may not stand in a URL path percent-encoded.
std::string titleSlug(const std::string& title, bool forVideo);

}  // namespace OVL::Data
