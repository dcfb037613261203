#pragma once

namespace OVL::LiveLayer {

// rand() / 2^31: a draw from 0 (included) to 1 (excluded) of the platform's generator.
float randomUnit();

}  // namespace OVL::LiveLayer
