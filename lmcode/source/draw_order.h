#pragma once

namespace lm {

// The draw-order numbers of one frame: the window sets the counter to 0 at
// the start of every draw pass and each object drawn takes the next number,
// so among overlapping objects the higher number is on top.
int getNextDrawOrder();
void resetDrawOrderCounter();

}  // namespace lm
