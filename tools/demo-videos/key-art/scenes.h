#pragma once

#include <string_view>

#include "tools/demo-videos/key-art/brush.h"

namespace key_art {

// What a picture of each scene is composed of: drawn first from the picture's
// dice, so that a caption can name it (describe()) and the picture shows the
// same composition at every size.
struct NightSkyLayout {
    enum class Time { Night, Twilight, Aurora } time = Time::Night;
    bool milkyWay = false;
    enum class Body { RingedPlanet, Moon, Comet } body = Body::Moon;
    enum class Landmark { None, Dome, Tower } landmark = Landmark::None;
};
struct ReefLayout {
    enum class Surface { None, IslandByDay, IslandAtSunset } surface = Surface::None;
    enum class Fish { Orange, Yellow, Blue } fish = Fish::Orange;
};
struct LandscapeLayout {
    enum class Light { Dawn, Day, GoldenHour, Dusk } light = Light::Day;
    bool lake = false;
    bool pines = true;
    bool birds = false;
};
struct OldWorldLayout {
    bool chart = true;  // a sea chart, or else an arch
    int islands = 1;
    enum class Stone { Sandstone, Granite, Brick } stone = Stone::Sandstone;
    bool evening = false;
};
struct StageLayout {
    enum class Kind { Stage, Pattern, Lanterns } kind = Kind::Stage;
    int performers = 1;
    enum class Motif { Diamonds, Flowers, Rings } motif = Motif::Diamonds;
    int lanternStrings = 2;
};

NightSkyLayout chooseNightSky(Dice& dice);
ReefLayout chooseReef(Dice& dice);
LandscapeLayout chooseLandscape(Dice& dice);
OldWorldLayout chooseOldWorld(Dice& dice);
StageLayout chooseStage(Dice& dice);

// One painter per scene; each covers the whole canvas. Each draws its layout
// from the dice first.
void paintNightSky(const Canvas& c, Dice& dice);
void paintReef(const Canvas& c, Dice& dice);
void paintLandscape(const Canvas& c, Dice& dice);
void paintOldWorld(const Canvas& c, Dice& dice);
void paintStage(const Canvas& c, Dice& dice);
void paintObject(const Canvas& c, Dice& dice, std::string_view object);

}  // namespace key_art
