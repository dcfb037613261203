#pragma once

#include <string>

#include "lmcode/source/dictionary.h"

namespace OVL::Data {

// Columns of a catalogue row; a missing column, or one the database left
// NULL, reads as 0 or the empty string.
int rowInt(const lm::Dictionary& row, const std::string& column);
std::string rowString(const lm::Dictionary& row, const std::string& column);
bool rowBool(const lm::Dictionary& row, const std::string& column);

}  // namespace OVL::Data
