#pragma once

#include <string_view>

#include "tools/demo-videos/key-art/brush.h"

namespace key_art {

// One painter per scene; each covers the whole canvas.
void paintNightSky(const Canvas& c, Dice& dice);
void paintReef(const Canvas& c, Dice& dice);
void paintLandscape(const Canvas& c, Dice& dice);
void paintOldWorld(const Canvas& c, Dice& dice);
void paintStage(const Canvas& c, Dice& dice);
void paintObject(const Canvas& c, Dice& dice, std::string_view object);

}  // namespace key_art
