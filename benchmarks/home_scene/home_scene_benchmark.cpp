// Times 600 frames of the tablet's home scene (1024 × 768, headless on
// Mesa's llvmpipe) with a background picture in its zoom-hold-fade cycle and
// the schedule strip scrolling, and in the same run 600 frames of a bare
// OpenGL ES 2 loop that draws the textured quads the home scene draws at its
// fullest frame (the same rectangles, one texture each, blended). Prints the
// median and the worst frame of each and their ratio. With --screenshot FILE
// it also writes that fullest frame as PNG.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "lmcode/source/camera.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/image.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/shape2d.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/window.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/calendar.h"
#include "platform/foundation/clock.h"
#include "benchmarks/headless_gl_view.h"
#include "platform/glview/gl_objects.h"
#include "platform/glview/gl_view_controller.h"
#include "tablet/home/home_background.h"
#include "tablet/home/home_scene.h"
#include "tablet/home/home_schedule_scroller.h"
#include "tablet/data/schedule.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrames = 600;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

glview::GLViewController& view() { return benchmarks::headlessGLView(kWidth, kHeight); }

// The three shows of the evening's schedule.
class EveningRecords : public OVL::Data::AiringRecords, public OVL::Data::CatalogueNames {
public:
    EveningRecords()
    {
        const char* titles[] = {"Secrets of Saturn's Rings", "Reef Nights", "The Comet Hunters"};
        for (int id = 1; id <= 3; ++id) {
            lm::Dictionary row;
            row.set("id", id).set("title", titles[id - 1]).set("presentationTitle", titles[id - 1]);
            shows.push_back(std::make_unique<Show>(row, nullptr, *this));
        }
    }
    Show* showForId(int id) override { return id >= 1 && id <= 3 ? shows[std::size_t(id - 1)].get() : nullptr; }
    Series* seriesForId(int) override { return nullptr; }
    std::string tagNameForId(int) override { return ""; }
    std::string categoryNameForId(int) override { return ""; }

    std::vector<std::unique_ptr<Show>> shows;
};

std::string scheduleFile()
{
    const auto path = std::filesystem::temp_directory_path() / "home_scene_benchmark_schedule.json";
    std::ofstream(path) << R"({"airingList":{"airing":[)"
                        << R"({"dateTime":{"date":"202607151730"},"minutes":30,"show":{"id":1,"series":{"id":0}}},)"
                        << R"({"dateTime":{"date":"202607152000"},"minutes":30,"show":{"id":2,"series":{"id":0}}},)"
                        << R"({"dateTime":{"date":"202607152030"},"minutes":30,"show":{"id":3,"series":{"id":0}}},)"
                        << R"({"dateTime":{"date":"202607152100"},"minutes":60,"show":{"id":1,"series":{"id":0}}})"
                        << "]}}";
    return path.string();
}

// A 1024 × 768 picture: a diagonal gradient, as a featured show's still.
lm::Texture* showPicture()
{
    std::vector<unsigned char> pixels(std::size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &pixels[(std::size_t(y) * kWidth + x) * 3];
            p[0] = static_cast<unsigned char>(40 + x * 120 / kWidth);
            p[1] = static_cast<unsigned char>(60 + y * 100 / kHeight);
            p[2] = static_cast<unsigned char>(120 + (x + y) * 60 / (kWidth + kHeight));
        }
    }
    const lm::Image image(kWidth, kHeight, 3, pixels.data());
    return new lm::Texture(&image);
}

struct Quad {
    float x, y, width, height;
};

// The rectangles the scene drew in its last frame: each textured shape, each
// cached text and each glyph of the other texts.
void collectQuads(const lm::Object& object, std::vector<Quad>& quads)
{
    if (!object.visible || object.getAppliedAlpha() <= 0.0f) return;
    const auto add = [&](const lm::Rect& local) {
        const lm::Point a = object.localToGlobal(lm::Point(local.x, local.y, 0));
        const lm::Point b = object.localToGlobal(lm::Point(local.x + local.width, local.y + local.height, 0));
        quads.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    };
    if (const auto* shape = dynamic_cast<const lm::Shape2D*>(&object)) {
        if (shape->getNumPoints() > 0) add(shape->getBounds());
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
        projection = glm::ortho(0.0f, float(kWidth), float(kHeight), 0.0f, -1.0f, 1.0f);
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
        benchmarks::startBareFrame(kWidth, kHeight, program);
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

template <typename Frame>
Times timeFrames(Frame frame)
{
    std::vector<double> ms;
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Times times;
    times.worst = *std::max_element(ms.begin(), ms.end());
    times.overBudget = int(std::count_if(ms.begin(), ms.end(), [](double t) { return t > kFrameBudgetMs; }));
    std::nth_element(ms.begin(), ms.begin() + kFrames / 2, ms.end());
    times.median = ms[kFrames / 2];
    return times;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string screenshot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
    if (!view().isValid()) {
        std::fprintf(stderr, "home_scene_benchmark: %s\n", view().error().c_str());
        return 1;
    }
    auto clock = std::make_shared<foundation::VirtualClock>();
    foundation::setSharedClock(clock);
    lm::getElapsedTime();

    lm::Camera2D camera(lm::Color(0, 0, 0, 1));
    std::unique_ptr<lm::Object> root;
    lm::Window window("benchmark", 0, 0, 0, float(kWidth), float(kHeight), 1.0f);
    EveningRecords records;
    OVL::Data::Schedule schedule("http://127.0.0.1:9/airings", records);
    schedule.loadFile(scheduleFile());
    OVL::HomeScreen::Scene* home = nullptr;

    lm::Platform platform = lm::getPlatform();
    platform.resourceDirectory = [] { return foundation::resourceDirectory().string(); };
    platform.applicationWindow = [&window] { return &window; };
    platform.createApplicationObject = [&](std::uint32_t) {
        root = std::make_unique<lm::Object>("root");
        root->addModifier(&camera);
        home = root->addChild(new OVL::HomeScreen::Scene());
        OVL::HomeScreen::ScheduleScroller* strip = home->scheduleScroller;
        strip->scheduleSource = [&schedule] { return &schedule; };
        strip->channelSource = [] { return std::string("12"); };
        strip->now = [] { return *foundation::dateFromComponents(2026, 7, 15, 22, 0, 0, foundation::TimeZone::utc()); };
        strip->refresh();
        OVL::HomeScreen::Background* background = home->background;
        background->backgroundsSource = [] { return std::vector<OVL::Data::HomeBackground>{{1, ""}}; };
        background->showSource = [&records](int id) { return records.showForId(id); };
        background->textures[1] = showPicture();
        background->startRotation();
        background->lastChange -= float(background->restartDelay);
        return root.get();
    };
    lm::setPlatform(std::move(platform));

    const auto homeFrame = [&] {
        clock->advance(1.0 / 60.0);
        window.update();
        window.draw();
        glFinish();
    };
    // Into the hold, where the picture and the title are both on screen.
    for (int i = 0; i < 150; ++i) homeFrame();
    std::vector<Quad> quads;
    collectQuads(*root, quads);
    if (!screenshot.empty() && !view().readPixels().writePng(screenshot)) {
        std::fprintf(stderr, "home_scene_benchmark: cannot write %s\n", screenshot.c_str());
    }

    const Times scene = timeFrames(homeFrame);
    BareLoop bare(quads);
    bare.frame();  // the driver takes the textures in at their first draw
    const Times loop = timeFrames([&] { bare.frame(); });

    std::printf("home scene: %zu textured quads at its fullest frame, %d frames each\n", quads.size(), kFrames);
    std::printf("| way | median | worst | frames over 16.7 ms |\n|---|---|---|---|\n");
    std::printf("| bare GLES2 loop | %.2f ms | %.2f ms | %d |\n", loop.median, loop.worst, loop.overBudget);
    std::printf("| home scene | %.2f ms | %.2f ms | %d |\n", scene.median, scene.worst, scene.overBudget);
    std::printf("median ratio %.2f, worst ratio %.2f\n", scene.median / loop.median, scene.worst / loop.worst);
    root.reset();
    return 0;
}
