// Times 600 frames of the tablet's home scene (1024 × 768, headless on
// Mesa's llvmpipe) with a background picture in its zoom-hold-fade cycle and
// the schedule strip scrolling, and in the same run 600 frames of a bare
// OpenGL ES 2 loop that draws the textured quads the home scene draws at its
// fullest frame (the same rectangles, one texture each, blended). Prints the
// median and the worst frame of each and their ratio. With --screenshot FILE
// it also writes that fullest frame as PNG.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <vector>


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
#include "benchmarks/scene_quads.h"
#include "platform/glview/gl_objects.h"
#include "platform/glview/gl_view_controller.h"
#include "tablet/home/home_background.h"
#include "tablet/home/home_scene.h"
#include "tablet/home/home_schedule_scroller.h"
#include "tablet/data/schedule.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrames = benchmarks::kTimedFrames;

// The first call creates the view and every call makes its context current, so main calls it
// before it makes any texture or window.
glview::GLViewController& view() { return benchmarks::headlessGLView(kWidth, kHeight); }

// The three shows of the evening's schedule.
class EveningRecords : public OVL::Data::AiringRecords, public OVL::Data::CatalogueNames {
public:
    // Shows are stored in id order from 1, so id 2 is found at index 1.
    EveningRecords()
    {
        const char* titles[] = {"Secrets of Saturn's Rings", "Reef Nights", "The Comet Hunters"};
        for (int id = 1; id <= 3; ++id) {
            lm::Dictionary row;
            row.set("id", id).set("title", titles[id - 1]).set("presentationTitle", titles[id - 1]);
            shows.push_back(std::make_unique<Show>(row, nullptr, *this));
        }
    }
    // Ids outside 1 to 3 give null instead of reading past the vector.
    Show* showForId(int id) override { return id >= 1 && id <= 3 ? shows[std::size_t(id - 1)].get() : nullptr; }
    Series* seriesForId(int) override { return nullptr; }
    std::string tagNameForId(int) override { return ""; }
    std::string categoryNameForId(int) override { return ""; }

    std::vector<std::unique_ptr<Show>> shows;
};

// Writes four airings under a fixed name, replacing the file of an earlier run. The first ends at
// 18:00, two hours before the next; the other three follow one another from 20:00 to 22:00. The
// stream is a temporary, so the file is closed before the path is returned.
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
            // Integer arithmetic keeps each channel within a byte: red runs from 40 to 159, green
            // from 60 to 159 and blue from 120 to 179.
            p[0] = static_cast<unsigned char>(40 + x * 120 / kWidth);
            p[1] = static_cast<unsigned char>(60 + y * 100 / kHeight);
            p[2] = static_cast<unsigned char>(120 + (x + y) * 60 / (kWidth + kHeight));
        }
    }
    const lm::Image image(kWidth, kHeight, 3, pixels.data());
    return new lm::Texture(&image);
}

}  // namespace

int main(int argc, char** argv)
{
    // Only exactly two arguments, the option and a file name, ask for a picture; anything else
    // leaves the name empty and none is written.
    const std::string screenshot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
    if (!view().isValid()) {
        std::fprintf(stderr, "home_scene_benchmark: %s\n", view().error().c_str());
        return 1;
    }
    // Installed before the window, the schedule and the scene are built, so that none of them
    // starts from another clock.
    auto clock = std::make_shared<foundation::VirtualClock>();
    foundation::setSharedClock(clock);
    lm::getElapsedTime();

    lm::Camera2D camera(lm::Color(0, 0, 0, 1));
    std::unique_ptr<lm::Object> root;
    lm::Window window("benchmark", 0, 0, 0, float(kWidth), float(kHeight), 1.0f);
    EveningRecords records;
    OVL::Data::Schedule schedule("http://127.0.0.1:9/airings", records);
    schedule.loadFile(scheduleFile());
    // Set inside the callback below. The scene belongs to the stage it is added to, so this
    // pointer must not be deleted here.
    OVL::HomeScreen::Scene* home = nullptr;

    benchmarks::installStage(window, camera, root, [&](lm::Object& stage) {
        home = stage.addChild(new OVL::HomeScreen::Scene());
        OVL::HomeScreen::ScheduleScroller* strip = home->scheduleScroller;
        // The strip gets all three of its sources before refresh is called. They capture the
        // schedule by reference, so it has to outlive the scene.
        strip->scheduleSource = [&schedule] { return &schedule; };
        strip->channelSource = [] { return std::string("12"); };
        // A fixed moment that does not follow the virtual clock, so the strip sees the same time
        // of day in every run.
        strip->now = [] { return *foundation::dateFromComponents(2026, 7, 15, 22, 0, 0, foundation::TimeZone::utc()); };
        strip->refresh();
        OVL::HomeScreen::Background* background = home->background;
        background->backgroundsSource = [] { return std::vector<OVL::Data::HomeBackground>{{1, ""}}; };
        background->showSource = [&records](int id) { return records.showForId(id); };
        // Stored under the same number as the single background above, and before the rotation
        // starts, so the picture is already there.
        background->textures[1] = showPicture();
        background->startRotation();
        // Moves the last change back by one whole restart delay, so that the delay counts as
        // already over when the first frame is drawn.
        background->lastChange -= float(background->restartDelay);
    });

    // Each frame moves the virtual time on by a sixtieth of a second, however long the drawing
    // really takes. glFinish waits until the drawing is done, so its cost falls within the frame
    // being timed.
    const auto homeFrame = [&] {
        clock->advance(1.0 / 60.0);
        window.update();
        window.draw();
        glFinish();
    };
    // Into the hold, where the picture and the title are both on screen.
    for (int i = 0; i < 150; ++i) homeFrame();
    // The 150 frames above are 2.5 seconds of virtual time. The quads are collected now because
    // the timed frames move the scene on by another ten seconds.
    std::vector<benchmarks::Quad> quads;
    benchmarks::collectQuads(*root, quads);
    // Read before the bare loop draws into the same view. A failed write is reported, but the
    // timing still goes ahead.
    if (!screenshot.empty() && !view().readPixels().writePng(screenshot)) {
        std::fprintf(stderr, "home_scene_benchmark: cannot write %s\n", screenshot.c_str());
    }

    // The scene is timed before the bare loop is even built, so the loop's GL state cannot affect
    // the scene's frames.
    const benchmarks::Times scene = benchmarks::timeFrames(homeFrame);
    benchmarks::BareLoop bare(quads);
    bare.frame();  // the driver takes the textures in at their first draw
    const benchmarks::Times loop = benchmarks::timeFrames([&] { bare.frame(); });

    std::printf("home scene: %zu textured quads at its fullest frame, %d frames each\n", quads.size(), kFrames);
    std::printf("| way | median | worst | frames over 16.7 ms |\n|---|---|---|---|\n");
    std::printf("| bare GLES2 loop | %.2f ms | %.2f ms | %d |\n", loop.median, loop.worst, loop.overBudget);
    std::printf("| home scene | %.2f ms | %.2f ms | %d |\n", scene.median, scene.worst, scene.overBudget);
    // Above 1 the scene is slower than the bare loop: 6 ms against 4 ms prints 1.50.
    std::printf("median ratio %.2f, worst ratio %.2f\n", scene.median / loop.median, scene.worst / loop.worst);
    // The root is declared before the records and the schedule, so left alone it would be
    // destroyed after them, while its callbacks still refer to both. Resetting it here ends the
    // scene first, with the window and the GL view still alive.
    root.reset();
    return 0;
}
