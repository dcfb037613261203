/*
 * Gathers tinted, textured quads into one triangle strip and draws them with a single call.
 * addQuad only appends vertices in memory; drawBatch then binds the texture and the shared shader
 * and points GL straight at those vertices. Each pixel is the texture times the uniform colour
 * times the quad's tint, so quads can differ in opacity within one draw. The shader is built on
 * first use, which needs a current GL context.
 */
#include "tablet/channel/blur_batch.h"

#include <GLES2/gl2.h>

#include "lmcode/source/gl_state.h"
#include "lmcode/source/shader.h"
#include "lmcode/source/texture.h"

namespace OVL::LiveLayer {

namespace {

const char* const kBlurShaderSource = R"([[uniforms]]
uniform mat4 mvp;
uniform vec4 color;
uniform sampler2D tex;
[[varyings]]
varying vec2 texCoord;
varying vec4 tintColor;
[[vertex]]
precision mediump sampler2D;
attribute vec4 position;
attribute vec2 textureCoordinates;
attribute vec4 tint;
void main()
{
    texCoord = textureCoordinates;
    tintColor = tint;
    gl_Position = mvp * position;
}
[[fragment]]
precision mediump sampler2D;
void main()
{
    gl_FragColor = texture2D(tex, texCoord) * color * tintColor;
}
)";

// These indices are bound to the shader's names before linking and used again for the vertex
// pointers, so both places must agree.
enum Attribute : GLuint { kPosition = 0, kTextureCoordinates = 1, kTint = 2 };

BlurVertex vertex(const lm::Point& corner, const lm::Point& textureCorner, const lm::Color& tint)
{
    // The zeros fill z and a third texture component; drawBatch reads only two texture floats.
    return {corner.x, corner.y, 0, textureCorner.x, textureCorner.y, 0, tint.r, tint.g, tint.b, tint.a};
}

}  // namespace

void addQuad(BlurBatch& batch, const lm::Rect& rectangle, const lm::Rect& textureRectangle, const lm::Color& tint)
{
    const BlurVertex a = vertex(rectangle.getTopLeft(), textureRectangle.getTopLeft(), tint);
    const BlurVertex b = vertex(rectangle.getBottomLeft(), textureRectangle.getBottomLeft(), tint);
    const BlurVertex c = vertex(rectangle.getTopRight(), textureRectangle.getTopRight(), tint);
    const BlurVertex d = vertex(rectangle.getBottomRight(), textureRectangle.getBottomRight(), tint);
    // The doubled last corner of one quad and the repeated first corner of the next form triangles
    // without area, which join the quads invisibly. The first quad adds 5 vertices and each later
    // one 7, so three quads take 19.
    if (!batch.vertices.empty()) batch.vertices.insert(batch.vertices.end(), {a, a});
    batch.vertices.insert(batch.vertices.end(), {a, b, c, d, d});
}

lm::Shader& blurShader()
{
    static lm::Shader* const shader = [] {
        auto* made = new lm::Shader();
        made->loadSource(kBlurShaderSource);
        made->compile();
        // Attribute locations take effect only at linking, so they are bound before link is
        // called.
        glBindAttribLocation(made->getUid(), kPosition, "position");
        glBindAttribLocation(made->getUid(), kTextureCoordinates, "textureCoordinates");
        glBindAttribLocation(made->getUid(), kTint, "tint");
        made->link();
        return made;
    }();
    return *shader;
}

void drawBatch(const BlurBatch& batch)
{
    lm::OpenGLState& state = lm::OpenGLState::get();
    if (batch.texture != nullptr) state.setTexture(batch.texture->getUid(), batch.texture->isAlphaMask(), GL_TEXTURE_2D, 0);
    // GL uniforms belong to the program in use, so the shader is set before them.
    state.setShader(&blurShader());
    state.setUniforms();
    constexpr GLsizei kStride = sizeof(BlurVertex);
    const BlurVertex* first = batch.vertices.data();
    for (GLuint attribute : {kPosition, kTextureCoordinates, kTint}) glEnableVertexAttribArray(attribute);
    // The pointers lead into the batch's own vector, which must not change before glDrawArrays has
    // read it. This works only with no array buffer bound, as GL would otherwise take them for
    // offsets.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kStride, first != nullptr ? &first->x : nullptr);
    glVertexAttribPointer(kTextureCoordinates, 2, GL_FLOAT, GL_FALSE, kStride, first != nullptr ? &first->u : nullptr);
    glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, kStride, first != nullptr ? &first->red : nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(batch.vertices.size()));
    // Arrays left enabled would make later draws read through pointers into a batch that may be
    // gone.
    for (GLuint attribute : {kPosition, kTextureCoordinates, kTint}) glDisableVertexAttribArray(attribute);
    // The framework's own draws expect its position array enabled again.
    state.forgetBoundState();
}

}  // namespace OVL::LiveLayer
