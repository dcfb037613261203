#pragma once

namespace ovl {

// Registers the feature screens built so far (the artifacts quiz and Quick
// Picks) in the phone storyboard, replacing their stand-ins.
void registerOVLFeaturesScenes();

}  // namespace ovl
