/*
 * Turns a subject into an English caption without painting it. describe() seeds a new Dice, lets
 * the scene's choose function roll the layout, and hands that layout to the function here that
 * words it. The caption fits the picture only while the painter makes the same choose call first
 * on a Dice with the same seed, as paintLandscape() does. A new layout value needs its wording
 * here, or it falls into the last alternative.
 */
#include <array>

#include "tools/demo-videos/key-art/key_art.h"
#include "tools/demo-videos/key-art/scenes.h"

namespace key_art {
namespace {

// Counts outside 0 to 4 become "Many", negative ones included. The names are capitalised to open a
// caption; inside a sentence they go through lowered().
const char* countName(int count)
{
    static constexpr std::array<const char*, 5> names{"No", "One", "Two", "Three", "Four"};
    return count >= 0 && count < int(names.size()) ? names[std::size_t(count)] : "Many";
}

// Changes just the first letter, and only A to Z, so the locale plays no part.
std::string lowered(std::string text)
{
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string nightSky(const NightSkyLayout& layout)
{
    using L = NightSkyLayout;
    std::string body = layout.body == L::Body::RingedPlanet ? "A ringed planet" : layout.body == L::Body::Moon ? "The moon" : "A comet";
    const char* place = layout.landmark == L::Landmark::Dome    ? " over the observatory"
                        : layout.landmark == L::Landmark::Tower ? " over the launch tower"
                                                                : " over the hills";
    // The aurora is worded apart because it joins the list of sights and takes the place of the
    // time of day: "A comet, the northern lights and the Milky Way over the hills".
    if (layout.time == L::Time::Aurora)
        return body + (layout.milkyWay ? ", the northern lights and the Milky Way" : " and the northern lights") + place;
    return body + (layout.milkyWay ? " and the Milky Way" : "") + place + (layout.time == L::Time::Twilight ? " at twilight" : " at night");
}

std::string reef(const ReefLayout& layout)
{
    using L = ReefLayout;
    const std::string fish = layout.fish == L::Fish::Orange ? "orange" : layout.fish == L::Fish::Yellow ? "yellow" : "blue";
    switch (layout.surface) {
    // Without an island the caption is about the fish alone, after the switch.
    case L::Surface::None:
        break;
    case L::Surface::IslandByDay:
        return "A palm island above a reef of " + fish + " fish";
    case L::Surface::IslandAtSunset:
        return "Sunset over a palm island, " + fish + " fish on the reef below";
    }
    return "A school of " + fish + " fish over the coral";
}

std::string landscape(const LandscapeLayout& layout)
{
    using L = LandscapeLayout;
    const char* light = layout.light == L::Light::Dawn         ? " at dawn"
                        : layout.light == L::Light::Day        ? " on a clear day"
                        : layout.light == L::Light::GoldenHour ? " in the golden hour"
                                                               : " at dusk";
    // The std::string starts the chain, as two character pointers cannot be added. A full caption
    // reads "Pines by a mountain lake at dawn, birds overhead".
    return std::string(layout.pines ? "Pines" : "Broad-leaved trees") + (layout.lake ? " by a mountain lake" : " below the ridges") +
           light + (layout.birds ? ", birds overhead" : "");
}

std::string oldWorld(const OldWorldLayout& layout)
{
    using L = OldWorldLayout;
    // A chart's caption ignores the stone and the evening. One island has its own wording; three
    // give "a voyage between three islands".
    if (layout.chart)
        return layout.islands == 1 ? "An old sea chart of a lone island"
                                   : "An old sea chart, a voyage between " + lowered(countName(layout.islands)) + " islands";
    const char* stone = layout.stone == L::Stone::Sandstone ? "A sandstone" : layout.stone == L::Stone::Granite ? "A granite" : "A brick";
    return std::string(stone) + " arch framing the hills" + (layout.evening ? " at dusk" : " on a bright day");
}

std::string stage(const StageLayout& layout)
{
    using L = StageLayout;
    switch (layout.kind) {
    case L::Kind::Stage:
        // A single performer needs the singular; three give "Three performers under the lights".
        return layout.performers == 1 ? "A performer in the spotlight"
                                      : std::string(countName(layout.performers)) + " performers under the lights";
    case L::Kind::Pattern:
        return std::string("A woven pattern of ") +
               (layout.motif == L::Motif::Diamonds ? "diamonds" : layout.motif == L::Motif::Flowers ? "flowers" : "rings");
    case L::Kind::Lanterns:
        break;
    }
    return std::string(countName(layout.lanternStrings)) + " strings of lanterns across the street at dusk";
}

}  // namespace

std::string describe(const Subject& subject)
{
    // A new Dice for each call makes the caption depend on the subject alone.
    Dice dice(subject.seed);
    switch (subject.scene) {
    case Scene::NightSky:
        return nightSky(chooseNightSky(dice));
    case Scene::Reef:
        return reef(chooseReef(dice));
    case Scene::Landscape:
        return landscape(chooseLandscape(dice));
    case Scene::OldWorld:
        return oldWorld(chooseOldWorld(dice));
    case Scene::Stage:
        return stage(chooseStage(dice));
    case Scene::Object:
        break;
    }
    // An empty name would leave a caption starting with a blank.
    if (subject.object.empty()) return "An object on a plain ground";
    std::string object = subject.object;
    // "a brass compass" becomes "A brass compass on a plain ground".
    if (object[0] >= 'a' && object[0] <= 'z') object[0] = static_cast<char>(object[0] - 'a' + 'A');
    return object + " on a plain ground";
}

}  // namespace key_art
