/*
 * Picks scenes and seeds for pictures and paints them. A Subject built from the two goes to
 * paint(), which starts a Dice from its seed and passes it to the scene's painter.
 */
#include "tools/demo-videos/key-art/key_art.h"

#include "tools/demo-videos/key-art/scenes.h"

namespace key_art {

// Names must match exactly, including case.
Scene sceneForCategory(std::string_view category)
{
    if (category == "Sky & Space") return Scene::NightSky;
    if (category == "Tropical") return Scene::Reef;
    if (category == "History") return Scene::OldWorld;
    if (category == "Culture") return Scene::Stage;
    return Scene::Landscape;
}

std::uint64_t textSeed(std::string_view text)
{
    // FNV-1a, 64 bits.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Reading bytes as unsigned gives the same hash whether or not plain char is signed.
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

std::uint64_t pictureSeed(std::string_view family, std::int64_t identifier, int index)
{
    // The colons keep numbers apart: 1 and 23 would otherwise read like 12 and 3.
    return textSeed(std::string(family) + ":" + std::to_string(identifier) + ":" + std::to_string(index));
}

void paint(cairo_t* cr, const Subject& subject, double width, double height)
{
    const Canvas canvas{cr, width, height};
    Dice dice(subject.seed);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    // Keeps glows and shapes that overrun the edge inside the picture; the restore lifts the clip
    // again.
    cairo_clip(cr);
    switch (subject.scene) {
    case Scene::NightSky:
        paintNightSky(canvas, dice);
        break;
    case Scene::Reef:
        paintReef(canvas, dice);
        break;
    case Scene::Landscape:
        paintLandscape(canvas, dice);
        break;
    case Scene::OldWorld:
        paintOldWorld(canvas, dice);
        break;
    case Scene::Stage:
        paintStage(canvas, dice);
        break;
    case Scene::Object:
        paintObject(canvas, dice, subject.object);
        break;
    }
    cairo_restore(cr);
}

}  // namespace key_art
