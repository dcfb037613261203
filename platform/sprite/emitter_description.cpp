/*
 * Turns JSON text into an emitter description and interpolates opacity between its keyframes.
 * Parsing starts from the struct's defaults, lets the members that are present replace them, and
 * stops at the first fault, whose message goes out through `error`. The Reader only refers to the
 * parsed object, so the parsed document has to outlive it. alphaAt depends on the order of
 * fractions that parsing enforces.
 */
#include "platform/sprite/emitter_description.h"

#include <cmath>

#include "platform/foundation/json_reader.h"

namespace sprite {

namespace {

struct Reader {
    const foundation::Dictionary& members;
    std::string error;

    // An explicit null counts as absent: "speed": null keeps the default, while "lifetime": null
    // is reported as missing.
    const foundation::Value* find(const char* key) const
    {
        auto it = members.find(key);
        return it == members.end() || it->second.isNull() ? nullptr : &it->second;
    }
    // A finite number at least `minimum`; the default when absent.
    bool number(const char* key, double& out, double minimum, bool required = false)
    {
        const auto* value = find(key);
        if (!value) {
            if (required) error = std::string("\"") + key + "\" is missing";
            return !required;
        }
        // Booleans are turned away before the conversion, so `true` is an error here and not a
        // number.
        auto number = value->isBool() ? std::nullopt : value->getDouble();
        if (!number || !std::isfinite(*number) || *number < minimum) {
            error = std::string("\"") + key + "\" must be a number of at least " + std::to_string(minimum);
            return false;
        }
        out = *number;
        return true;
    }
    // An array of `count` numbers in [low, high].
    bool numbers(const foundation::Value& value, std::size_t count, double low, double high, std::vector<double>& out)
    {
        const auto* array = value.getArray();
        if (!array || array->size() != count) return false;
        // Cleared so that one vector can serve several calls; after a failure it may hold the
        // numbers read so far.
        out.clear();
        for (const auto& item : *array) {
            auto number = item.isBool() ? std::nullopt : item.getDouble();
            if (!number || !std::isfinite(*number) || *number < low || *number > high) return false;
            out.push_back(*number);
        }
        return true;
    }
};

// Finite bounds that stand for "no limit"; a speed of -2e12 is still refused.
constexpr double kUnbounded = 1e12;
constexpr double kNoMinimum = -1e12;

}  // namespace

std::optional<EmitterDescription> EmitterDescription::fromJSON(std::string_view text, std::string* error)
{
    auto fail = [&](std::string message) -> std::optional<EmitterDescription> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    auto parsed = foundation::readJsonDocument(text);
    if (!parsed) return fail("the emitter description is not JSON");
    const auto* members = parsed.value->getDictionary();
    if (!members) return fail("the emitter description is not a JSON object");
    Reader r{*members, {}};
    EmitterDescription d;
    double seed = 1;
    // The chain stops at the first member that fails, so r.error holds that member's message and
    // no later one replaces it.
    bool ok = r.number("birthRate", d.birthRate, 0, true) && r.number("lifetime", d.lifetime, 0.001, true) &&
              r.number("lifetimeRange", d.lifetimeRange, 0) && r.number("speed", d.speed, kNoMinimum) &&
              r.number("speedRange", d.speedRange, 0) && r.number("emissionAngle", d.emissionAngle, kNoMinimum) &&
              r.number("emissionAngleRange", d.emissionAngleRange, 0) && r.number("scale", d.scale, 0) &&
              r.number("scaleRange", d.scaleRange, 0) && r.number("scaleSpeed", d.scaleSpeed, kNoMinimum) &&
              r.number("seed", seed, 0);
    if (!ok) return fail(r.error);
    if (d.birthRate > 10000) return fail("\"birthRate\" must be at most 10000");
    if (const auto* texture = r.find("texture")) {
        if (!texture->getString()) return fail("\"texture\" must be a picture name");
        d.texture = *texture->getString();
    }
    std::vector<double> values;
    if (const auto* range = r.find("positionRange")) {
        if (!r.numbers(*range, 2, 0, kUnbounded, values)) return fail("\"positionRange\" must be [width, height]");
        d.positionRange = {values[0], values[1]};
    }
    if (const auto* color = r.find("color")) {
        if (!r.numbers(*color, 3, 0, 1, values)) return fail("\"color\" must be [red, green, blue] from 0 to 1");
        // Opacity is fixed at 1 here; fading comes from the alpha keyframes.
        d.color = ui::Color::rgba(values[0], values[1], values[2], 1);
    }
    if (const auto* keyframes = r.find("alphaKeyframes")) {
        const auto* list = keyframes->getArray();
        if (!list || list->empty()) return fail("\"alphaKeyframes\" must be a list of [fraction, opacity]");
        // The default pairs must go first: their last fraction is 1, so the order check below
        // would refuse nearly every new pair.
        d.alphaKeyframes.clear();
        for (const auto& item : *list) {
            // Equal fractions pass, which allows a jump: with [0.5, 1] then [0.5, 0], alphaAt
            // gives 1 at 0.5 and leaves from 0 just after it.
            if (!r.numbers(item, 2, 0, 1, values) || (!d.alphaKeyframes.empty() && values[0] < d.alphaKeyframes.back().first))
                return fail("\"alphaKeyframes\" must be [fraction, opacity] pairs from 0 to 1, fractions rising");
            d.alphaKeyframes.emplace_back(values[0], values[1]);
        }
    }
    if (const auto* blend = r.find("blend")) {
        const auto* name = blend->getString();
        if (!name || (*name != "add" && *name != "alpha")) return fail("\"blend\" must be \"add\" or \"alpha\"");
        d.additive = *name == "add";
    }
    // The seed was read as a double, so a fraction is cut off: 7.9 becomes 7.
    d.seed = static_cast<unsigned long long>(seed);
    return d;
}

double EmitterDescription::alphaAt(double fraction) const
{
    if (alphaKeyframes.empty()) return 1;
    if (fraction <= alphaKeyframes.front().first) return alphaKeyframes.front().second;
    // Finds the first keyframe at or after the fraction and blends from the one before. With (0,
    // 0), (0.3, 0.9), (1, 0), a fraction of 0.65 lies halfway between the last two: 0.9 - 0.9 *
    // 0.35 / 0.7 = 0.45.
    for (std::size_t i = 1; i < alphaKeyframes.size(); ++i) {
        const auto& [f1, a1] = alphaKeyframes[i];
        if (fraction <= f1) {
            const auto& [f0, a0] = alphaKeyframes[i - 1];
            return f1 - f0 <= 0 ? a1 : a0 + (a1 - a0) * (fraction - f0) / (f1 - f0);
        }
    }
    // Past the last keyframe its opacity holds, as the first one's does before the start.
    return alphaKeyframes.back().second;
}

}  // namespace sprite
