#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/data/random_collections.h"
#include "platform/ui/view_search.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"

namespace ovl {

// General helpers: random numbers and colours, colour brightness and alpha,
// the mean and standard deviation of numbers, a one-point image of a colour,
// a random element and a superview search.
// Random values come from the process's random source.
namespace QXKit {

// The remainder of a random 32-bit value read as signed, divided by n: from
// -(n-1) to n-1. 0 when n is 0.
std::int32_t randomInt(std::int32_t n);
// From the lower to the upper bound inclusive; a itself when a equals b.
float randomBetweenAAndB(float a, float b);
// From the lower bound up to, not including, the upper bound; a when equal.
std::int32_t randomIntBetweenAAndB(std::int32_t a, std::int32_t b);
ui::Color randomColor();
ui::Color randomColorWithAlpha(float alpha);

// The colour with the same hue, saturation and brightness and another alpha.
ui::Color colorWithAlpha(const ui::Color& color, float alpha);
// The same hue, saturation and alpha with a brightness from 0.5 to 0.9.
ui::Color randomBrightnessOfColor(const ui::Color& color);
ui::Color colorWithBrightness(const ui::Color& color, float brightness);

// The arithmetic mean (NaN for no numbers).
double meanOf(const std::vector<double>& numbers);
// The population standard deviation; nothing for no numbers.
std::optional<double> standardDeviationOf(const std::vector<double>& numbers);

// The viewer's documents, the application's temporary folder (its own, never
// the system's shared one) and its caches.
std::string documentDirectory();
std::string tempDirectory();
std::string cacheDirectory();
// Removes every entry of the folder, logging "deleting: <name>" for each;
// failures are skipped.
void clearTempDirectory();
void clearCacheDirectory();

// A 1 × 1 point image at scale 1 filled with the colour.
ui::ImageRef imageFromColor(const ui::Color& color);

// A uniformly chosen element; nothing for no elements.
template <class T>
std::optional<T> randomObjectIn(const std::vector<T>& items)
{
    return gvn_randomObject(items);
}

// The nearest ancestor of the view that is a kind of T, searching upwards
// from its superview; null when none is.
template <class T>
std::shared_ptr<T> firstSuperviewOfViewThatIsKindOfClass(const ui::View& view)
{
    return ovl_superviewOfKindOfClass<T>(view);
}

}  // namespace QXKit

}  // namespace ovl
