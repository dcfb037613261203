#pragma once

#include <map>
#include <string>

#include <GLES2/gl2.h>
#include <glm/glm.hpp>

namespace lm {

// One OpenGL ES 2 program built from a sectioned source text. The text holds
// the sections "[[uniforms]]", "[[varyings]]", "[[vertex]]" and
// "[[fragment]]" (lines before the first header count as uniforms); the
// vertex stage is uniforms + varyings + vertex, the fragment stage a
// precision line + uniforms + varyings + fragment. Uniforms are set by name.
//
// Order of use: loadSource, compile, bind attribute locations on getUid(),
// link. Main (GL) thread only. The shader owns its program.
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Appends the assembled stage sources and collects the declared names.
    void loadSource(const std::string& text);
    // Compiles both stages and creates the program; false (and the log on the
    // standard output) when a stage does not compile.
    bool compile();
    // Links and looks up every uniform's location; false (program gone, uid 0)
    // when linking fails.
    bool link();

    GLuint getUid() const { return uid; }
    int getUniformLocation(const std::string& name) const;
    // Locations of the uniforms the GL state sets before every draw (-1 for
    // those the program lacks), looked up once at link.
    struct StateUniforms {
        int color = -1;
        int mvp = -1;
        int modelView = -1;
        int projection = -1;
        int tex = -1;
        int isAlphaMask = -1;
    };
    const StateUniforms& getStateUniforms() const { return stateUniforms; }
    void setUniform(const std::string& name, int value) const;
    void setUniform(const std::string& name, const glm::vec4& value) const;
    // Column-major, not transposed.
    void setUniform(const std::string& name, const glm::mat4& value) const;

    const std::string& getVertexSource() const { return vertexSource; }
    const std::string& getFragmentSource() const { return fragmentSource; }
    const std::map<std::string, int>& getUniforms() const { return uniforms; }
    const std::map<std::string, int>& getAttributes() const { return attributes; }

    // Longest compile or link log kept.
    static constexpr int kMaxLogLength = 1024;

private:
    GLuint uid = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    std::string vertexSource;
    std::string fragmentSource;
    std::map<std::string, int> uniforms;
    std::map<std::string, int> attributes;
    StateUniforms stateUniforms;
};

// Compiles one stage; the shader name, or 0 with the compiler's log.
GLuint compileShader(GLenum type, const std::string& source, std::string& log);
// Links the program; on failure fills the log and leaves the program to the caller.
bool linkProgram(GLuint program, std::string& log);

}  // namespace lm
