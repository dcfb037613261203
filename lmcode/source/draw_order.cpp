/*
 * Keeps one unsynchronised counter; the first number after a reset is 0.
 */
#include "lmcode/source/draw_order.h"

namespace lm {

namespace {
int drawOrderCounter = 0;
}  // namespace

int getNextDrawOrder() { return drawOrderCounter++; }

void resetDrawOrderCounter() { drawOrderCounter = 0; }

}  // namespace lm
