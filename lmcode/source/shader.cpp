/*
 * Splits a text with section markers into a vertex and a fragment shader, builds them into a GL
 * program and sets its uniforms by name. The calls go in order: loadSource fills the sources and
 * the name tables, compile makes the program, and link finishes it and looks up the uniform
 * locations. uid is 0 while there is no program. The setters read the location table instead of
 * asking GL for each name.
 */
#include "lmcode/source/shader.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace lm {

namespace {

// "." of the usual engines stops at a line end; the declarations are matched
// across lines as well, so the patterns use [\s\S]. They are built while the
// program loads, before any thread runs: compiling a pattern narrows characters
// through the locale's ctype facet, which fills its table unlocked.
const std::regex attributePattern(R"(attribute [\s\S]*?\s+?([\s\S]*?);)");
// From "uniform mat4 mvp;" the group captures mvp, the text between the blank after the type and
// the semicolon.
const std::regex uniformPattern(R"(uniform [\s\S]*?\s+?([\s\S]*?);)");

void collectNames(const std::string& text, const std::regex& pattern, std::map<std::string, int>& table)
{
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        // -1 marks a name without a location; link replaces it for uniforms. A name found twice
        // keeps one entry.
        table[(*it)[1].str()] = -1;
    }
}

std::string trimmed(const std::string& line)
{
    // The carriage return is among the blanks, so section markers also match in text with Windows
    // line ends.
    const char* blanks = " \t\n\v\f\r";
    const std::size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

// The info log of a shader or program: empty when the driver reports none,
// never longer than kMaxLogLength.
template <typename LengthQuery, typename LogQuery>
std::string infoLog(GLuint object, LengthQuery queryLength, LogQuery queryLog)
{
    GLint length = 0;
    queryLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(std::size_t(length) + 1, '\0');
    GLsizei written = 0;
    queryLog(object, std::min<GLsizei>(length, Shader::kMaxLogLength), &written, buffer.data());
    // The driver's count leaves out the terminating zero, so the string takes exactly the
    // characters copied.
    return std::string(buffer.data(), std::size_t(std::max<GLsizei>(written, 0)));
}

}  // namespace

Shader::~Shader()
{
    if (uid != 0) {
        glDeleteProgram(uid);
    }
}

void Shader::loadSource(const std::string& text)
{
    enum Section { uniformSection, varyingSection, vertexSection, fragmentSection };
    std::string sections[4];
    // Lines ahead of the first marker count as uniforms.
    Section current = uniformSection;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // A last line without a newline is taken too: start then moves past the text's size,
            // which ends the loop.
            end = text.size();
        }
        const std::string line = trimmed(text.substr(start, end - start));
        if (line == "[[uniforms]]") {
            current = uniformSection;
        } else if (line == "[[varyings]]") {
            current = varyingSection;
        } else if (line == "[[vertex]]") {
            current = vertexSection;
        } else if (line == "[[fragment]]") {
            current = fragmentSection;
        } else {
            sections[current] += line + "\n";
        }
        start = end + 1;
    }
    collectNames(sections[vertexSection], attributePattern, attributes);
    collectNames(sections[uniformSection], uniformPattern, uniforms);
    vertexSource += sections[uniformSection] + sections[varyingSection] + sections[vertexSection];
    // GLSL ES gives floats no default precision in fragment shaders, so one is declared ahead of
    // the shared sections; vertex shaders have a default.
    fragmentSource += "precision mediump float;\n" + sections[uniformSection] + sections[varyingSection] +
                      sections[fragmentSection];
}

// Returns a shader the caller must delete, or 0 with the driver's log when compiling failed. The
// log is read before the failed shader is deleted, since it goes with it.
GLuint compileShader(GLenum type, const std::string& source, std::string& log)
{
    log.clear();
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        return shader;
    }
    log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
}

bool linkProgram(GLuint program, std::string& log)
{
    log.clear();
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) {
        return true;
    }
    log = infoLog(program, glGetProgramiv, glGetProgramInfoLog);
    return false;
}

// Leaves the program unlinked, so link must follow before it can draw. An earlier program is
// replaced only after both new shaders have compiled; a compile error keeps it.
bool Shader::compile()
{
    std::string log;
    vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource, log);
    if (vertexShader == 0) {
        std::printf("vertex:\n%s", log.c_str());
        return false;
    }
    fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fragmentShader == 0) {
        std::printf("fragment:\n%s", log.c_str());
        // No program holds the vertex shader yet, so it has to be deleted here.
        glDeleteShader(vertexShader);
        vertexShader = 0;
        return false;
    }
    if (uid != 0) {
        glDeleteProgram(uid);
    }
    uid = glCreateProgram();
    glAttachShader(uid, vertexShader);
    glAttachShader(uid, fragmentShader);
    // The program keeps attached shaders alive; deleting them now frees them
    // together with the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    vertexShader = 0;
    fragmentShader = 0;
    return true;
}

bool Shader::link()
{
    if (uid == 0) {
        return false;
    }
    std::string log;
    if (!linkProgram(uid, log)) {
        std::printf("link:\n%s", log.c_str());
        // Deleted here and only here: linkProgram leaves the program alone.
        glDeleteProgram(uid);
        // Zero keeps the destructor from deleting the program again and makes another link return
        // false until compile succeeds.
        uid = 0;
        return false;
    }
    // Linking assigns the locations, so they can be looked up only now. GL answers -1 for a
    // uniform the linked program does not use.
    for (auto& [name, location] : uniforms) {
        location = glGetUniformLocation(uid, name.c_str());
    }
    // Reads the table filled just above; a name the text did not declare yields -1.
    stateUniforms = {getUniformLocation("color"),      getUniformLocation("mvp"),
                     getUniformLocation("modelView"),  getUniformLocation("projection"),
                     getUniformLocation("tex"),        getUniformLocation("isAlphaMask")};
    return true;
}

int Shader::getUniformLocation(const std::string& name) const
{
    const auto found = uniforms.find(name);
    return found == uniforms.end() ? -1 : found->second;
}

// glUniform calls write to the program in use, so this one must be made current first. In all
// three overloads a name without a location is skipped.
void Shader::setUniform(const std::string& name, int value) const
{
    const int location = getUniformLocation(name);
    if (location >= 0) {
        glUniform1i(location, value);
    }
}

void Shader::setUniform(const std::string& name, const glm::vec4& value) const
{
    const int location = getUniformLocation(name);
    if (location >= 0) {
        glUniform4fv(location, 1, glm::value_ptr(value));
    }
}

void Shader::setUniform(const std::string& name, const glm::mat4& value) const
{
    const int location = getUniformLocation(name);
    if (location >= 0) {
        // GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
    }
}

}  // namespace lm
