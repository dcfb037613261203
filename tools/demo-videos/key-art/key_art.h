#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace key_art {

// The kinds of picture the demo channel shows: one composed scene per
// category, and the artifacts' objects on a plain ground.
enum class Scene { NightSky, Reef, Landscape, OldWorld, Stage, Object };

// The scene of a catalogue category by its name ("Sky & Space" a night sky);
// a category without a scene of its own gets a landscape.
Scene sceneForCategory(std::string_view category);

// What one picture shows. The seed varies palette, composition and time of
// day; the same subject is always the same picture.
struct Subject {
    Subject() = default;
    Subject(Scene shown, std::uint64_t variation, std::string thing = {})
        : scene(shown), seed(variation), object(std::move(thing))
    {
    }

    Scene scene = Scene::Landscape;
    std::uint64_t seed = 0;
    // For Scene::Object: the thing shown ("a brass compass"); see objectKnown().
    std::string object;
};

// A seed for the n-th picture of a thing of a family ("show", "video",
// "gallery", ...) with that identifier: distinct for every combination, the
// same on every machine.
std::uint64_t pictureSeed(std::string_view family, std::int64_t identifier, int index = 0);
// A seed from a text, the same on every machine.
std::uint64_t textSeed(std::string_view text);

// Paints the subject over the whole width × height (in the context's units)
// without any text.
void paint(cairo_t* cr, const Subject& subject, double width, double height);

// A caption naming what the subject's picture shows ("A comet over the
// observatory at twilight"), from the same choices the painter makes.
std::string describe(const Subject& subject);

// Whether an artifact's object has a drawing of its own (others are drawn as
// a glass float).
bool objectKnown(std::string_view object);

}  // namespace key_art
