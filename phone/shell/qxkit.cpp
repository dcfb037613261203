/*
 * Holds independent helpers for random values, colours, statistics and folders. Random helpers
 * draw from one shared source, so each draw advances the sequence for the others. Colour changes
 * go through toHSB, replace one component and return through fromHSB. The clear functions pass
 * their path to clearDirectory, which empties a folder but does not remove the folder itself.
 */
#include "phone/shell/qxkit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <cairo.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/file_manager.h"
#include "platform/foundation/log.h"
#include "platform/foundation/random.h"
#include "platform/foundation/standard_directories.h"

namespace ovl::QXKit {

namespace {

struct HSB {
    double hue, saturation, brightness;
};

// Hue is a fraction of a full turn. Grey gets hue 0 and black also saturation 0, which avoids
// dividing by zero.
HSB toHSB(const ui::Color& c)
{
    double maxC = std::max({c.red, c.green, c.blue});
    double minC = std::min({c.red, c.green, c.blue});
    double delta = maxC - minC;
    HSB hsb{0, maxC > 0 ? delta / maxC : 0, maxC};
    if (delta > 0) {
        double h;
        if (maxC == c.red) h = std::fmod((c.green - c.blue) / delta, 6.0);
        else if (maxC == c.green) h = (c.blue - c.red) / delta + 2.0;
        else h = (c.red - c.green) / delta + 4.0;
        hsb.hue = h / 6.0;
        // Colours between red and magenta come out negative and are wrapped: red 1, green 0, blue
        // 0.5 gives -0.5 / 6 = -0.083, which becomes 0.917.
        if (hsb.hue < 0) hsb.hue += 1.0;
    }
    return hsb;
}

ui::Color fromHSB(const HSB& hsb, double alpha)
{
    double h = hsb.hue * 6.0, s = hsb.saturation, v = hsb.brightness;
    // The remainder folds a hue of exactly 1 back into sector 0. A hue of 0.917 with full
    // saturation and brightness gives h = 5.5, sector 5 and f = 0.5, so the result is red 1, green
    // 0, blue 0.5.
    int sector = static_cast<int>(std::floor(h)) % 6;
    double f = h - std::floor(h);
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return ui::Color::rgba(v, t, p, alpha);
    case 1: return ui::Color::rgba(q, v, p, alpha);
    case 2: return ui::Color::rgba(p, v, t, alpha);
    case 3: return ui::Color::rgba(p, q, v, alpha);
    case 4: return ui::Color::rgba(t, p, v, alpha);
    default: return ui::Color::rgba(v, p, q, alpha);
    }
}

}  // namespace

std::int32_t randomInt(std::int32_t n)
{
    if (n == 0) return 0;
    auto value = static_cast<std::int32_t>(foundation::RandomSource::shared().next32());
    // The smallest 32-bit value divided by -1 overflows, so this case returns its known remainder,
    // 0, directly. Otherwise the sign follows the random value: -7 with n = 5 gives -2.
    if (n == -1) return 0;
    return value % n;
}

float randomBetweenAAndB(float a, float b)
{
    if (a == b) return a;
    double low = std::min(a, b), high = std::max(a, b);
    return static_cast<float>(low + (high - low) * foundation::RandomSource::shared().unitInterval());
}

std::int32_t randomIntBetweenAAndB(std::int32_t a, std::int32_t b)
{
    if (a == b) return a;
    std::int64_t low = std::min(a, b), high = std::max(a, b);
    // The width is computed in 64 bits because the distance between two 32-bit bounds may not fit
    // in a signed 32-bit number. Unequal bounds make it at least 1, so the remainder is defined.
    // For a = 5 and b = 2 it is 3, giving 2, 3 or 4.
    auto span = static_cast<std::uint64_t>(high - low);
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(foundation::RandomSource::shared().next32() % span));
}

ui::Color randomColor() { return randomColorWithAlpha(1.0f); }

ui::Color randomColorWithAlpha(float alpha)
{
    auto& random = foundation::RandomSource::shared();
    // Separate variables fix the order of the draws as red, green, blue; as function arguments
    // their order would be unspecified.
    double r = random.unitInterval(), g = random.unitInterval(), b = random.unitInterval();
    return ui::Color::rgba(r, g, b, alpha);
}

ui::Color colorWithAlpha(const ui::Color& color, float alpha) { return fromHSB(toHSB(color), alpha); }

ui::Color randomBrightnessOfColor(const ui::Color& color) { return colorWithBrightness(color, randomBetweenAAndB(0.5f, 0.9f)); }

ui::Color colorWithBrightness(const ui::Color& color, float brightness)
{
    HSB hsb = toHSB(color);
    // Black has no hue or saturation to keep, so a brightness of 0.5 turns it into mid grey.
    hsb.brightness = brightness;
    return fromHSB(hsb, color.alpha);
}

double meanOf(const std::vector<double>& numbers)
{
    if (numbers.empty()) return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (double n : numbers) sum += n;
    return sum / static_cast<double>(numbers.size());
}

std::optional<double> standardDeviationOf(const std::vector<double>& numbers)
{
    if (numbers.empty()) return std::nullopt;
    double mean = meanOf(numbers), squares = 0;
    for (double n : numbers) squares += (n - mean) * (n - mean);
    // Divides by the full count, not by one less: 2 and 4 have mean 3 and squares summing to 2, so
    // the result is 1.
    return std::sqrt(squares / static_cast<double>(numbers.size()));
}

std::string documentDirectory() { return foundation::standardDirectoryPath(foundation::StandardDirectory::Documents); }

std::string tempDirectory()
{
    // A non-empty OVL_HOME moves the folder under that path. Otherwise the user id in the name
    // keeps users of the system's temporary folder apart. clearTempDirectory deletes everything in
    // the result, so it must stay a folder of the application's own.
    if (const char* home = std::getenv("OVL_HOME"); home && *home) return (std::filesystem::path(home) / "tmp").string();
    return (std::filesystem::temp_directory_path() / ("orvandelyte-" + std::to_string(::getuid()))).string();
}

std::string cacheDirectory() { return foundation::standardDirectoryPath(foundation::StandardDirectory::Caches); }

namespace {

void clearDirectory(const std::string& directory)
{
    // The names are collected before anything is deleted. A listing that yields no value counts as
    // empty, so nothing is removed.
    auto names = foundation::contentsOfDirectory(directory).value_or(std::vector<std::string>());
    for (const auto& name : names) {
        foundation::log("deleting: " + name);
        foundation::removeItem((std::filesystem::path(directory) / name).string());
    }
}

}  // namespace

void clearTempDirectory() { clearDirectory(tempDirectory()); }
void clearCacheDirectory() { clearDirectory(cacheDirectory()); }

ui::ImageRef imageFromColor(const ui::Color& color)
{
    return ui::Image::draw({1, 1}, 1.0, [&color](cairo_t* cr) {
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_paint(cr);
    });
}

}  // namespace ovl::QXKit
