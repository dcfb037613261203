// Times 600 frames of the tablet's Watch our videos scene (1024 × 768,
// headless on Mesa's llvmpipe) over the demo catalogue (the build's shipped
// data folder) with every row and its stills from the demo channel service,
// the stack scrolling up and down through all its rows, and in the same run
// 600 frames of a bare OpenGL ES 2 loop that draws the textured quads the
// scene drew in its fullest frame. Prints the median and the worst frame of
// each and their ratio. With --screenshot FILE it also writes that frame.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <chrono>

#include "benchmarks/scene_quads.h"
#include "benchmarks/shipped_catalogue.h"
#include "lmcode/source/camera.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/window.h"
#include "platform/foundation/bundle.h"
#include "platform/glview/driver_pin.h"
#include "services/data/user_data_provider.h"
#include "tablet/browse/featured_item.h"
#include "tablet/browse/featured_playlist.h"
#include "tablet/browse/featured_scene.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/main_view.h"
#include "tablet/data/image_names.h"
#include "tablet/data/store.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using benchmarks::kStageHeight;
using benchmarks::kStageWidth;

// The tablet's GL view controller, headless: the image shapes make their
// textures in its share group, as they do in the application.
lumoraCodeViewController& controller()
{
    static lumoraCodeViewController* made = [] {
        glview::keepDriverLoaded();
        glview::GLViewOptions options;
        options.width = kStageWidth;
        options.height = kStageHeight;
        options.headless = true;
        return new lumoraCodeViewController(options);
    }();
    made->getContext().makeCurrent();
    return *made;
}

// The stack's position in frame i: down and back through the whole range.
float stackY(int i, float lowest, float highest)
{
    const double phase = 0.5 - 0.5 * std::cos(double(i) * 2.0 * M_PI / 300.0);
    return float(highest + (lowest - highest) * phase);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string screenshot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
    controller();
    // The demo service is started from the build's bin folder.
    ::setenv("OVL_BIN_DIR", (std::filesystem::path(foundation::resourceDirectory()).parent_path() / "bin").c_str(), 0);
    channel_service::ChannelServiceProcess service;
    OVL::Data::setCatalogueImageBase(service.baseURL() + "/site/image-bin/images/");
    std::string folder;
    const std::unique_ptr<OVL::Data::Store> loaded = benchmarks::loadShippedCatalogue("watch_scene_benchmark", folder);
    if (loaded == nullptr) return 1;
    OVL::Data::Store& store = *loaded;
    OVL::MainView::setGLController(&controller());

    lm::Camera2D camera(lm::Color(0, 0, 0, 1));
    std::unique_ptr<lm::Object> root;
    lm::Window window("benchmark", 0, 0, 0, float(kStageWidth), float(kStageHeight), 1.0f);
    OVL::Featured::Scene* scene = nullptr;
    benchmarks::installStage(window, camera, root, [&](lm::Object& stage) {
        scene = stage.addChild(new OVL::Featured::Scene(store));
        scene->transitionIn(2);
    });

    int frameIndex = 0;
    float lowest = 0;
    const float highest = 104.0f;
    const auto sceneFrame = [&] {
        controller();
        scene->rowStack->position.y = stackY(frameIndex++, lowest, highest);
        window.update();
        window.draw();
        glFinish();
    };
    window.update();
    scene->scrollTo(-1.0e6f, false);
    lowest = scene->rowStack->position.y;
    const auto loading = [&] {
        for (const OVL::Featured::Playlist* row : scene->rows)
            for (const OVL::Featured::Item* item : row->items)
                if (item->thumbnail->isLoading()) return true;
        return false;
    };
    // One pass through the stack downloads every still once; the timed
    // frames read them from the documents folder.
    for (int i = 0; i < 300; ++i) {
        sceneFrame();
        while (loading()) {
            window.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    frameIndex = 75;
    sceneFrame();
    std::vector<benchmarks::Quad> quads;
    benchmarks::collectQuads(*root, quads);
    if (!screenshot.empty() && !controller().getContext().readPixels().writePng(screenshot)) {
        std::fprintf(stderr, "watch_scene_benchmark: cannot write %s\n", screenshot.c_str());
    }

    frameIndex = 0;
    const benchmarks::Times timed = benchmarks::timeFrames(sceneFrame);
    benchmarks::BareLoop bare(quads);
    bare.frame();
    const benchmarks::Times loop = benchmarks::timeFrames([&] { bare.frame(); });

    std::printf("watch scene: %zu rows, %zu textured quads in the measured frame, %d frames each\n",
                scene->rows.size(), quads.size(), benchmarks::kTimedFrames);
    std::printf("| way | median | worst | frames over 16.7 ms |\n|---|---|---|---|\n");
    std::printf("| bare GLES2 loop | %.2f ms | %.2f ms | %d |\n", loop.median, loop.worst, loop.overBudget);
    std::printf("| watch scene | %.2f ms | %.2f ms | %d |\n", timed.median, timed.worst, timed.overBudget);
    std::printf("median ratio %.2f, worst ratio %.2f\n", timed.median / loop.median, timed.worst / loop.worst);
    root.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
