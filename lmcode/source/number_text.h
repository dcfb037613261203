#pragma once

#include <string>

// The signed decimal text of an integer: a minus sign for negatives, no
// grouping, no padding. Tablet code uses it for SQL, labels and keys.
std::string numberToString(int value);
