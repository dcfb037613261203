#pragma once

namespace OVL::LiveLayer {

// The topic list's shared values: how many tags are out of the list (never
// above 3), whether the list is open, and the list's left edge (775).
extern int chosenTopicCount;
extern bool tagListOpen;
extern int tagListLeft;

}  // namespace OVL::LiveLayer
