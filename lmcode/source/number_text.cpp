/*
 * Turns an integer into its decimal text through std::to_string.
 */
#include "lmcode/source/number_text.h"

std::string numberToString(int value) { return std::to_string(value); }
