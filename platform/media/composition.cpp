/*
 * Keeps pieces of source movies sorted by start and finds the piece for a given time. It stores
 * URLs and ranges, not pictures, and does not reject overlaps: there the earlier start wins.
 */
#include "platform/media/composition.h"

#include <algorithm>

#include "platform/media/media_error.h"

namespace media {

bool MutableComposition::insertTimeRange(TimeRange range, const std::shared_ptr<Asset>& asset, double at,
                                         foundation::Error* error)
{
    const auto fail = [&](const std::string& reason) {
        if (error) *error = mediaError(kMediaErrorUnknown, "The operation could not be completed", reason);
        return false;
    };
    if (!asset || asset->tracksWithMediaType(kMediaTypeVideo).empty()) return fail("the source has no loaded video track");
    const double length = asset->duration().seconds();
    // The negated comparison makes a NaN length fail too; 1 ms of overshoot is allowed for
    // rounding.
    if (range.start < 0 || range.duration <= 0 || !(range.end() <= length + 1e-3) || at < 0)
        return fail("the range lies outside the source");
    segments_.push_back({asset->url(), range, at});
    std::sort(segments_.begin(), segments_.end(), [](const Segment& a, const Segment& b) { return a.at < b.at; });
    return true;
}

double MutableComposition::duration() const
{
    double end = 0;
    for (const auto& s : segments_) end = std::max(end, s.at + s.source.duration);
    return end;
}

const MutableComposition::Segment* MutableComposition::segmentAt(double seconds) const
{
    // Both edges move by the same margin, so with pieces at 0 to 5 and 5 to 8 a time a hair under
    // 5 picks the second. The pointer is into segments_ and may dangle after the next insert.
    for (const auto& s : segments_)
        if (seconds >= s.at - 1e-9 && seconds < s.at + s.source.duration - 1e-9) return &s;
    return nullptr;
}

}  // namespace media
