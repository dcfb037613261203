#pragma once

// What the scene benchmarks share: the textured rectangles a scene drew in
// its last frame, a bare OpenGL ES 2 loop drawing the same rectangles, and
// the frame timing (median, worst and frames over the 60 fps budget).
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "benchmarks/headless_gl_view.h"
#include "lmcode/source/camera.h"
#include "lmcode/source/object.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/shape2d.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/window.h"
#include "platform/foundation/bundle.h"
#include "platform/glview/gl_objects.h"

namespace benchmarks {

inline constexpr int kStageWidth = 1024;
inline constexpr int kStageHeight = 768;
inline constexpr int kTimedFrames = 600;
inline constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct Quad {
    float x, y, width, height;
};

// The rectangles the scene drew in its last frame: each shape with a fill
// that shows, each cached text and each glyph of the other texts.
inline void collectQuads(const lm::Object& object, std::vector<Quad>& quads)
{
    if (!object.visible || object.getAppliedAlpha() <= 0.0f) return;
    const auto add = [&](const lm::Rect& local) {
        const lm::Point a = object.localToGlobal(lm::Point(local.x, local.y, 0));
        const lm::Point b = object.localToGlobal(lm::Point(local.x + local.width, local.y + local.height, 0));
        quads.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    };
    if (const auto* shape = dynamic_cast<const lm::Shape2D*>(&object)) {
        // A wholly transparent fill is not drawn.
        if (shape->getNumPoints() > 0 && shape->fillColor.a * object.getAppliedAlpha() > 0.0f) add(shape->getBounds());
    } else if (const auto* text = dynamic_cast<const lm::TextBox*>(&object)) {
        if (text->getCachedTexture() != nullptr) {
            add(text->getCachedRect());
        } else if (!text->getText().empty()) {
            const lm::Rect bounds = text->getBounds();
            const float glyph = bounds.width / float(text->getText().size());
            for (std::size_t i = 0; i < text->getText().size(); ++i) {
                add(lm::Rect(bounds.x + glyph * float(i), bounds.y, glyph, bounds.height));
            }
        }
    }
    for (int i = 0; i < object.getNumChildren(); ++i) collectQuads(*object.getChild(i), quads);
}

// The quads with nothing but GL: one textured program, a texture per quad
// of the quad's size, one matrix, colour and draw call per quad.
class BareLoop {
public:
    explicit BareLoop(std::vector<Quad> list) : quads(std::move(list))
    {
        program = glview::linkProgram(
            "uniform mat4 mvp;\n"
            "attribute vec4 position;\n"
            "attribute vec2 coord;\n"
            "varying vec2 uv;\n"
            "void main() { uv = coord; gl_Position = mvp * position; }\n",
            "precision mediump float;\n"
            "uniform vec4 color;\n"
            "uniform sampler2D tex;\n"
            "varying vec2 uv;\n"
            "void main() { gl_FragColor = color * texture2D(tex, uv); }\n",
            {"position", "coord"});
        mvpLocation = glGetUniformLocation(program, "mvp");
        colorLocation = glGetUniformLocation(program, "color");
        projection = glm::ortho(0.0f, float(kStageWidth), float(kStageHeight), 0.0f, -1.0f, 1.0f);
        for (const Quad& quad : quads) {
            const int w = std::max(1, int(quad.width)), h = std::max(1, int(quad.height));
            std::vector<unsigned char> pixels(std::size_t(w) * h * 4, 200);
            const GLuint texture = glview::makeTexture();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            textures.push_back(texture);
        }
    }
    ~BareLoop()
    {
        glDeleteTextures(GLsizei(textures.size()), textures.data());
        glDeleteProgram(program);
    }
    void frame()
    {
        static const float corners[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        static const float coords[] = {0, 0, 1, 0, 1, 1, 0, 1};
        startBareFrame(kStageWidth, kStageHeight, program);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, corners);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coords);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Quad& quad = quads[i];
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            const glm::mat4 mvp = projection * glm::translate(glm::mat4(1.0f), glm::vec3(quad.x, quad.y, 0)) *
                                  glm::scale(glm::mat4(1.0f), glm::vec3(quad.width, quad.height, 1));
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniform4f(colorLocation, 1, 1, 1, 0.9f);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        }
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(0);
        glFinish();
    }

private:
    std::vector<Quad> quads;
    std::vector<GLuint> textures;
    GLuint program = 0;
    GLint mvpLocation = -1;
    GLint colorLocation = -1;
    glm::mat4 projection{1.0f};
};

struct Times {
    double median = 0;
    double worst = 0;
    int overBudget = 0;
};

// Median, worst and frames over budget of frame times in milliseconds.
inline Times summarize(std::vector<double> ms)
{
    Times times;
    if (ms.empty()) return times;
    times.worst = *std::max_element(ms.begin(), ms.end());
    times.overBudget = int(std::count_if(ms.begin(), ms.end(), [](double t) { return t > kFrameBudgetMs; }));
    std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(ms.size() / 2), ms.end());
    times.median = ms[ms.size() / 2];
    return times;
}

// Appends the wall-clock milliseconds of `count` frames.
template <typename Frame>
void timeInto(Frame& frame, int count, std::vector<double>& ms)
{
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
}

template <typename Frame>
Times timeFrames(Frame frame)
{
    std::vector<double> ms;
    timeInto(frame, kTimedFrames, ms);
    return summarize(std::move(ms));
}

// Two ways timed in turn, kTimedFrames each in `rounds` blocks, so that a
// change of the machine's load falls on both alike; `before(way)` runs
// untimed before each block (0 the first way, 1 the second).
struct PairedTimes {
    Times first;
    Times second;
    // Each round's median of the first way over the second's.
    std::vector<double> roundRatios;
};

template <typename First, typename Second, typename Before>
PairedTimes timeInTurn(First first, Second second, Before before, int rounds = 6)
{
    std::vector<double> a, b;
    PairedTimes paired;
    const int block = kTimedFrames / rounds;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> roundA, roundB;
        before(0);
        timeInto(first, block, roundA);
        before(1);
        timeInto(second, block, roundB);
        paired.roundRatios.push_back(summarize(roundA).median / summarize(roundB).median);
        a.insert(a.end(), roundA.begin(), roundA.end());
        b.insert(b.end(), roundB.begin(), roundB.end());
    }
    paired.first = summarize(std::move(a));
    paired.second = summarize(std::move(b));
    return paired;
}

// Installs the platform functions under which the window makes its root on
// its first frame: a stage under the 2D camera, filled by `build`.
inline void installStage(lm::Window& window, lm::Camera2D& camera, std::unique_ptr<lm::Object>& root,
                         std::function<void(lm::Object& stage)> build)
{
    lm::Platform platform = lm::getPlatform();
    platform.resourceDirectory = [] { return foundation::resourceDirectory().string(); };
    platform.applicationWindow = [&window] { return &window; };
    platform.createApplicationObject = [&root, &camera, build](std::uint32_t) {
        root = std::make_unique<lm::Object>("root");
        root->addModifier(&camera);
        build(*root);
        return root.get();
    };
    lm::setPlatform(std::move(platform));
}

}  // namespace benchmarks
