/*
 * Reports how far a piece of work has come, as observable counts, a fraction and English text.
 * Both setters go through setProperty under the names registered in staticClassInfo. The fraction
 * is not stored but computed from the two counts, so the class info declares that it depends on
 * them.
 */
#include "platform/net/progress.h"

#include <algorithm>
#include <cmath>

namespace net {

namespace {

// Digits grouped by thousands with commas.
std::string grouped(std::int64_t count)
{
    std::string digits = std::to_string(count < 0 ? -count : count);
    // Works from the right, so an inserted comma does not shift the places still to come:
    // "1234567" becomes "1234,567" at 4, then "1,234,567" at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return count < 0 ? "-" + digits : digits;
}

}  // namespace

const foundation::ClassInfo& Progress::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<Progress>("NSProgress", foundation::Object::staticClassInfo())
            .property("totalUnitCount", &Progress::totalUnitCount, &Progress::setTotalUnitCount)
            .property("completedUnitCount", &Progress::completedUnitCount, &Progress::setCompletedUnitCount)
            .readonly("fractionCompleted", &Progress::fractionCompleted)
            .affectedBy("fractionCompleted", {"totalUnitCount", "completedUnitCount"})
            .build();
    return info;
}

void Progress::setTotalUnitCount(std::int64_t count) { setProperty("totalUnitCount", total_, count); }

void Progress::setCompletedUnitCount(std::int64_t count) { setProperty("completedUnitCount", completed_, count); }

double Progress::fractionCompleted() const
{
    // Covers an unknown total (below 0) and keeps a total of 0 out of the division.
    if (total_ <= 0) return 0;
    return std::clamp(static_cast<double>(completed_) / static_cast<double>(total_), 0.0, 1.0);
}

std::string Progress::localizedDescription() const
{
    auto operation = userInfo_.find(kProgressFileOperationKindKey);
    if (kind_ == kProgressKindFile && operation != userInfo_.end() &&
        operation->second == foundation::Value(kProgressFileOperationKindDownloading))
        return "Downloading files…";
    // Rounds down, so 999 of 1000 units reads 99% and not yet 100%.
    return std::to_string(static_cast<int>(std::floor(fractionCompleted() * 100))) + "% completed";
}

std::string Progress::localizedAdditionalDescription() const
{
    // A total of 0 counts as known here and gives "0 of 0 bytes" before any unit is done.
    if (total_ < 0) return grouped(completed_) + " bytes";
    return grouped(completed_) + " of " + grouped(total_) + " bytes";
}

}  // namespace net
