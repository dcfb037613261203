/*
 * Uses the state's number as an index into a table, whose order must therefore follow the enum's
 * values.
 */
#include "services/data/api_downloadable.h"

#include <array>

namespace ovl {

std::string ovl_stringForState(std::uint32_t state)
{
    static const std::array<const char*, 6> texts = {"Unknown", "Needs Update", "Updating", "Post Processing",
                                                     "Loaded", "Failure"};
    return state < texts.size() ? texts[state] : texts[0];
}

}  // namespace ovl
