#pragma once

#include <string>

#include "services/playback/interstitial_api_attributes.h"
#include "tablet/data/records.h"

namespace OVL {

// The address of the picture an interstitial shows for a video: its show's
// at 1024 × 768, else its series', else empty.
std::string interstitialImageURLForVideo(const Video* video);

// What the interstitial before a video announces: "NOW" and the video's
// title, then "FROM" and its show's (else its series') name, all upper case;
// the final texts are empty when the video has neither. Drawn at the main
// screen's landscape size and scale.
ovl::OVLInterstitialAttributesRef interstitialAttributesForVideo(const Video& video);

}  // namespace OVL
