// Draws 1,000 rectangle shapes through the lmcode scene graph and, in the
// same run, the same quads with a bare OpenGL ES 2 loop (one program, one
// uniform colour and matrix per quad), so the framework's cost per frame over
// the bare GL calls can be read off directly. Both draw identical pixels; the
// benchmark stops with an error when they do not.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "lmcode/source/camera.h"
#include "lmcode/source/color.h"
#include "lmcode/source/object.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/window.h"
#include "benchmarks/headless_gl_view.h"
#include "platform/glview/gl_objects.h"
#include "platform/glview/gl_view_controller.h"

namespace {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
constexpr int kShapes = 1000;
constexpr float kSide = 22;

struct Quad {
    float x;
    float y;
    lm::Color color;
    // Its own corners, as every shape holds its own points.
    std::array<float, 12> corners = {0, 0, 0, kSide, 0, 0, kSide, kSide, 0, 0, kSide, 0};
};

// A grid of 40 by 25 squares, every fourth one translucent.
std::vector<Quad> quads()
{
    std::vector<Quad> list;
    for (int i = 0; i < kShapes; ++i) {
        const float x = float(i % 40) * 25 + 6;
        const float y = float(i / 40) * 30 + 8;
        const lm::Color color(float(i % 7) / 6, float(i % 11) / 10, float(i % 5) / 4, i % 4 == 0 ? 0.6f : 1.0f);
        list.push_back({x, y, color, {}});
        list.back().corners = {0, 0, 0, kSide, 0, 0, kSide, kSide, 0, 0, kSide, 0};
    }
    return list;
}

glview::GLViewController& view() { return benchmarks::headlessGLView(kViewWidth, kViewHeight); }

// The scene: a root with a 2D camera clearing to black, the squares its children.
class Scene {
public:
    Scene()
    {
        window = std::make_unique<lm::Window>("benchmark", 0, 0, 0, float(kViewWidth), float(kViewHeight), 1.0f);
        lm::Platform platform = lm::getPlatform();
        platform.applicationWindow = [this] { return window.get(); };
        platform.createApplicationObject = [this](std::uint32_t) {
            root = std::make_unique<lm::Object>("root");
            root->addModifier(&camera);
            for (const Quad& quad : quads()) {
                auto* shape = new lm::RectShape(kSide, kSide, 0);
                shape->position = lm::Point(quad.x, quad.y, 0);
                shape->fillColor = quad.color;
                root->addChild(shape);
            }
            return root.get();
        };
        lm::setPlatform(std::move(platform));
    }
    void frame()
    {
        window->update();
        window->draw();
        glFinish();
    }

private:
    lm::Camera2D camera{lm::Color(0, 0, 0, 1)};
    std::unique_ptr<lm::Object> root;
    std::unique_ptr<lm::Window> window;
};

// The same squares with nothing but GL: the program of the framework's colour
// shader, the projection of its 2D camera, the blending of its window.
class BareLoop {
public:
    BareLoop() : list(quads())
    {
        program = glview::linkProgram(
            "uniform mat4 mvp;\n"
            "attribute vec4 position;\n"
            "void main() { gl_Position = mvp * position; }\n",
            "precision mediump float;\n"
            "uniform vec4 color;\n"
            "void main() { gl_FragColor = color; }\n",
            {"position"});
        mvpLocation = glGetUniformLocation(program, "mvp");
        colorLocation = glGetUniformLocation(program, "color");
        projection = glm::ortho(0.0f, float(kViewWidth), float(kViewHeight), 0.0f, -1.0f, 1.0f);
    }
    ~BareLoop() { glDeleteProgram(program); }
    void frame()
    {
        benchmarks::startBareFrame(kViewWidth, kViewHeight, program);
        for (const Quad& quad : list) {
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, quad.corners.data());
            const glm::mat4 mvp = projection * glm::translate(glm::mat4(1.0f), glm::vec3(quad.x, quad.y, 0));
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniform4f(colorLocation, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        }
        glDisableVertexAttribArray(0);
        glFinish();
    }

private:
    std::vector<Quad> list;
    GLuint program = 0;
    GLint mvpLocation = -1;
    GLint colorLocation = -1;
    glm::mat4 projection{1.0f};
};

// Draws a frame each way and compares the pixels once per run.
bool samePixels()
{
    static const bool same = [] {
        view();
        Scene scene;
        scene.frame();
        const glview::PixelImage framework = view().readPixels();
        BareLoop bare;
        bare.frame();
        const glview::PixelImage plain = view().readPixels();
        int differing = 0;
        for (int y = 0; y < kViewHeight; ++y) {
            for (int x = 0; x < kViewWidth; ++x) {
                const glview::Pixel a = framework.at(x, y), b = plain.at(x, y);
                differing += (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ? 1 : 0;
            }
        }
        if (differing > 0) {
            std::fprintf(stderr, "rect_shapes_benchmark: %d pixels differ between the two ways\n", differing);
        }
        return differing == 0;
    }();
    return same;
}

// Frames drawn one way, after the check that both ways draw the same.
template <typename Drawing>
void drawFrames(benchmark::State& state)
{
    view();
    if (!samePixels()) {
        state.SkipWithError("the two ways draw different pixels");
        return;
    }
    Drawing drawing;
    for (auto _ : state) {
        drawing.frame();
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_BareGles2Quads(benchmark::State& state)
{
    drawFrames<BareLoop>(state);
}

void BM_LmcodeRectShapes(benchmark::State& state)
{
    drawFrames<Scene>(state);
}

}  // namespace

BENCHMARK(BM_BareGles2Quads)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LmcodeRectShapes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
