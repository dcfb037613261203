#pragma once

namespace OVL::Browse {

// The extra distance of a fling of the tablet's lists: with v the last drag
// step, nothing when |v| is at most 10 points (flingMinMove); otherwise
// sign(v) × min((|v| − 10) / (maxMove − 10) × cap, cap).
float flingDistance(float v, float maxMove, float cap);

}  // namespace OVL::Browse
