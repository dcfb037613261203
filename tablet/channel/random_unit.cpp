/*
 * Draws from std::rand's shared sequence, so std::srand determines the values.
 */
#include "tablet/channel/random_unit.h"

#include <cstdlib>

namespace OVL::LiveLayer {

float randomUnit() { return float(double(std::rand()) / 2147483648.0); }

}  // namespace OVL::LiveLayer
