/*
 * Four GL programs are kept as text, split by double-bracket marks into uniforms, varyings, vertex
 * and fragment sections. The two texture programs share the text up to the fragment section and
 * append their own.
 */
#include "lmcode/source/builtin_shaders.h"

namespace lm {

namespace {

// Everything of the texture programs but their fragment stage.
const char* const kTextureProgramStages = R"(	precision mediump sampler2D;
	[[uniforms]]
	uniform mat4 mvp;
	uniform vec4 color;
	uniform sampler2D tex;
	[[varyings]]
	varying vec2 texCoord;
	[[vertex]]
	attribute vec4 position;
	attribute vec2 textureCoordinates;
	void main() {
		texCoord = textureCoordinates;
		gl_Position = mvp * position;
	}
)";

}  // namespace

// The sources keep the indentation they are written with: section splitting
// trims every line.
const std::string kColorShaderSource = R"(	[[uniforms]]
	uniform mat4 mvp;
	uniform vec4 color;
	[[varyings]]
	[[vertex]]
	attribute vec4 position;
	void main() {
		gl_Position = mvp * position;
	}
	[[fragment]]
	void main() {
		gl_FragColor = color;
	}
)";

// Light is computed in view space, so lightPos must be given there too. The normal has w = 0,
// which keeps the translation out of it. A unit normal at 60 degrees to the light halves the
// colour, alpha included.
const std::string kLitShaderSource = R"(	[[uniforms]]
	uniform mat4 modelView;
	uniform mat4 projection;
	uniform vec4 color;
	uniform vec3 lightPos;
	[[varyings]]
	varying vec3 normalVar;
	varying vec3 lightDir;
	[[vertex]]
	attribute vec4 position;
	attribute vec3 normal;
	void main() {
		normalVar = (modelView * vec4(normal,0.0)).xyz;
		vec4 pos = modelView * position;
		lightDir = lightPos - pos.xyz;
		gl_Position = projection * pos;
	}
	[[fragment]]
	void main() {
		float NdotL = max(dot(normalVar,normalize(lightDir)),0.0);
		gl_FragColor = color * NdotL;
	}
)";

// White as the colour leaves the texture unchanged.
const std::string kTextureShaderSource = std::string(kTextureProgramStages) + R"(	[[fragment]]
	void main() {
		gl_FragColor = texture2D(tex, texCoord) * color;
	}
)";

// An alpha-only texture samples as black with alpha, so its colour is replaced by white before
// tinting.
const std::string kAlphaMaskShaderSource = std::string(kTextureProgramStages) + R"(	[[fragment]]
	void main() {
		vec4 texColor = texture2D(tex, texCoord);
		gl_FragColor = vec4(1.0,1.0,1.0,texColor.a) * color;
	}
)";

}  // namespace lm
