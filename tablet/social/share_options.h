#pragma once

#include <map>
#include <string>

namespace OVL::Social {

// The share options every share button of the tablet offers.
inline constexpr int shareOptionFacebook = 0;
inline constexpr int shareOptionTwitter = 1;
inline constexpr int shareOptionEmail = 2;

// The option ids and their lower-case names ("facebook", "twitter",
// "email"), the platform value of the callers' analytics calls.
const std::map<int, std::string>& shareOptionNames();

}  // namespace OVL::Social
