#pragma once

#include <string>

namespace lm {

// Sectioned sources of the framework's programs (see Shader). Attribute
// locations: "position" 0 in all; "normal" 1 in the lit program;
// "textureCoordinates" 1 in the texture programs.
extern const std::string kColorShaderSource;
extern const std::string kLitShaderSource;
extern const std::string kTextureShaderSource;
extern const std::string kAlphaMaskShaderSource;

}  // namespace lm
