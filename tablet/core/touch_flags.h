#pragma once

namespace OVL {

// The current touch as the tablet's root object follows it: touchIsDown
// while a finger is on the glass, touchIsTap until the touch has moved more
// than tapDistance points from where it began. Tablet buttons read them to
// act on taps only.
extern bool touchIsTap;
extern bool touchIsDown;

}  // namespace OVL
