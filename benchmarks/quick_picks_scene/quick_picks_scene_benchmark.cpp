// Times 600 frames of the Quick Picks scene (320 × 568 points at scale 2,
// headless on Mesa's llvmpipe, on the virtual clock, each frame 1/60 s
// later) in two phases: the intro (both firefly fields and the intro
// squadron flying out, then the five card pictures flying in, again and
// again) and the carousel (the fields under a picture of the carousel's
// views composed over every frame). In the same run a bare OpenGL ES 2 loop
// draws, 600 times, the sprites the scene drew at its fullest frame (the
// same quads and textures, one buffer upload, no scene update). Prints the
// median and the worst frame of each.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <cairo.h>

#include "benchmarks/headless_gl_view.h"
#include "phone/features/quick_picks_scene.h"
#include "platform/foundation/clock.h"
#include "platform/glview/gl_objects.h"
#include "platform/sprite/renderer.h"

namespace {

constexpr int kFrames = 600;
constexpr int kPointsWide = 320, kPointsHigh = 568, kScale = 2;
constexpr int kPixelsWide = kPointsWide * kScale, kPixelsHigh = kPointsHigh * kScale;

struct Timing {
    double median = 0, worst = 0;
    int overBudget = 0;
};

Timing timeFrames(const std::function<void()>& frame)
{
    std::vector<double> ms;
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    Timing t{ms[ms.size() / 2], ms.back(), 0};
    t.overBudget = static_cast<int>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 1000.0 / 60.0; }));
    return t;
}

// The quads of one frame with nothing but GL: one program, each texture
// uploaded once, one buffer upload and a draw call per texture.
class BareLoop {
public:
    explicit BareLoop(const std::vector<sprite::Renderer::Quad>& quads)
    {
        program_ = glview::linkProgram(
            "attribute vec2 position; attribute vec2 coord; attribute vec4 color; varying vec2 uv; varying vec4 tint;"
            "void main() { uv = coord; tint = color; gl_Position = vec4(position, 0.0, 1.0); }",
            "precision mediump float; uniform sampler2D tex; varying vec2 uv; varying vec4 tint;"
            "void main() { gl_FragColor = texture2D(tex, uv) * tint; }",
            {"position", "coord", "color"});
        glGenBuffers(1, &buffer_);
        const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const int order[6] = {0, 1, 2, 2, 1, 3};
        for (const auto& q : quads) {
            auto& run = runs_[q.texture.get()];
            if (!run.texture) run.texture = upload(*q.texture);
            for (int k : order)
                run.vertices.insert(run.vertices.end(),
                                    {float(q.corners[k].x / kPointsWide * 2), float(q.corners[k].y / kPointsHigh * 2), uv[k][0], uv[k][1],
                                     q.color[0], q.color[1], q.color[2], q.color[3]});
        }
    }
    void frame()
    {
        glViewport(0, 0, kPixelsWide, kPixelsHigh);
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        for (auto& [key, run] : runs_) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(run.vertices.size() * sizeof(float)), run.vertices.data(), GL_STREAM_DRAW);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, nullptr);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(8));
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(16));
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(run.vertices.size() / 8));
        }
    }

private:
    static GLuint upload(const sprite::Texture& texture)
    {
        auto* surface = texture.image()->surface();
        cairo_surface_flush(surface);
        GLuint name = glview::makeTexture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, cairo_image_surface_get_data(surface));
        return name;
    }
    struct Run {
        GLuint texture = 0;
        std::vector<float> vertices;
    };
    GLuint program_ = 0, buffer_ = 0;
    std::map<const sprite::Texture*, Run> runs_;
};

}  // namespace

int main()
{
    auto clock = std::make_shared<foundation::VirtualClock>();
    foundation::setSharedClock(clock);
    auto& view = benchmarks::headlessGLView(kPixelsWide, kPixelsHigh);
    auto card = ui::Image::named("discover_intro_3");
    auto scene = ovl::OVLMyScene::make({kPointsWide, kPointsHigh});
    scene->animator().datasource().imageForItemAtIndex = [&](std::size_t) { return card; };
    scene->addBackParticleSystem();
    scene->addFrontParticleSystem();
    scene->update();
    sprite::Renderer renderer;
    std::size_t fullest = 0;
    std::vector<sprite::Renderer::Quad> fullestQuads;
    int phaseFrame = 0;
    auto step = [&] {
        clock->advance(1.0 / 60);
        scene->update();
        renderer.draw(*scene, kPixelsWide, kPixelsHigh);
        if (renderer.quadsDrawn() > fullest) {
            fullest = renderer.quadsDrawn();
            fullestQuads = sprite::Renderer::quads(*scene);
        }
    };
    // The intro: stand 0.5 s, fly out (2 s), the card pictures fly in (1.3 s), again.
    const Timing intro = timeFrames([&] {
        const int at = phaseFrame++ % 240;
        if (at == 0) scene->displayInitialSquadron();
        if (at == 30) scene->dismissInitialSquadronWithCompletion({});
        if (at == 150) scene->flySquadronWithCompletion({});
        step();
    });
    // The carousel: the fields under the views' picture, composed every frame.
    scene->removeAllSquadronNodes();
    std::vector<std::uint32_t> picture(std::size_t(kPixelsWide) * kPixelsHigh, 0);
    for (int y = 200; y < 1000; ++y)
        for (int x = 40; x < 600; ++x) picture[std::size_t(y) * kPixelsWide + x] = 0xC0202020u;
    view.setOverlay(reinterpret_cast<const std::uint8_t*>(picture.data()), kPixelsWide, kPixelsHigh, kPixelsWide * 4);
    view.setDelegate({.update = [&] { scene->update(); }, .draw = [&] { renderer.draw(*scene, kPixelsWide, kPixelsHigh); }});
    view.startAnimation();
    const Timing carousel = timeFrames([&] {
        clock->advance(1.0 / 60);
        view.frame();
    });
    view.stopAnimation();
    view.setDelegate({});
    view.makeCurrent();
    BareLoop bare(fullestQuads);
    const Timing loop = timeFrames([&] { bare.frame(); });
    std::printf("fullest frame: %zu sprites\n", fullest);
    std::printf("bare loop: median %.2f ms, worst %.2f ms, over 16.7 ms: %d\n", loop.median, loop.worst, loop.overBudget);
    std::printf("intro:     median %.2f ms, worst %.2f ms, over 16.7 ms: %d\n", intro.median, intro.worst, intro.overBudget);
    std::printf("carousel:  median %.2f ms, worst %.2f ms, over 16.7 ms: %d\n", carousel.median, carousel.worst, carousel.overBudget);
    renderer.releaseGL();
    foundation::setSharedClock(nullptr);
    return 0;
}
