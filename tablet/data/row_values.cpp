/*
 * Asks the row for a column before fetching it; the bool form builds on the integer one, so any
 * nonzero number, even -1, is true.
 */
#include "tablet/data/row_values.h"

namespace OVL::Data {

int rowInt(const lm::Dictionary& row, const std::string& column)
{
    return row.has(column) ? row.getInt(column) : 0;
}

std::string rowString(const lm::Dictionary& row, const std::string& column)
{
    return row.has(column) ? row.getString(column) : std::string();
}

bool rowBool(const lm::Dictionary& row, const std::string& column)
{
    return rowInt(row, column) != 0;
}

}  // namespace OVL::Data
