/*
 * Defines the two shared touch flags, both false at start.
 */
#include "tablet/core/touch_flags.h"

namespace OVL {

bool touchIsTap = false;
bool touchIsDown = false;

}  // namespace OVL
