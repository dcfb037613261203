// Times 600 frames of Create Your Channel (1024 × 768, headless on Mesa's
// llvmpipe) over the demo catalogue with 100 bubbles drifting in its
// background, in turn with 600 frames of a bare OpenGL ES 2 loop drawing the
// same quads (one texture and one draw call each), six blocks of 100 each.
// Then, in turn the same way, 600 frames of the home scene alone and 600 with
// Create Your Channel drawn behind it, shrunk and faded as leaving for home
// leaves it. Prints medians, worst frames and ratios (each round's too). With --screenshot FILE it writes the scene's
// last frame as PNG.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/scene_quads.h"
#include "benchmarks/shipped_catalogue.h"
#include "lmcode/source/camera.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/window.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/clock.h"
#include "platform/glview/driver_pin.h"
#include "tablet/channel/background.h"
#include "tablet/channel/channel_scene.h"
#include "tablet/channel/item.h"
#include "tablet/core/bundle_path.h"
#include "tablet/core/main_view.h"
#include "tablet/data/image_names.h"
#include "tablet/data/store.h"
#include "tablet/home/home_scene.h"

namespace {

constexpr int kBubbles = 100;

lumoraCodeViewController& controller()
{
    static lumoraCodeViewController* made = [] {
        glview::keepDriverLoaded();
        glview::GLViewOptions options;
        options.headless = true;
        return new lumoraCodeViewController(options);
    }();
    made->getContext().makeCurrent();
    return *made;
}

// The background's circles as the quads a bare loop draws.
void addBackgroundQuads(const OVL::LiveLayer::Background& background, std::vector<benchmarks::Quad>& quads)
{
    const lm::Texture* circle =
        lm::getTexture(lm::FilePath(OVL::bundlePath("images/7_Create/background_blurredcircle.png")), 0);
    const float w = circle != nullptr ? float(circle->getWidth()) : 140.0f;
    for (const OVL::LiveLayer::Item* item : background.particles()) {
        const lm::Point at = background.drawnPosition(*item);
        const lm::Point a = background.localToGlobal(at);
        const lm::Point b = background.localToGlobal(at + lm::Point(w * item->depth, w * item->depth, 0));
        quads.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
}

void printRow(const char* way, const benchmarks::Times& times)
{
    std::printf("| %s | %.2f ms | %.2f ms | %d |\n", way, times.median, times.worst, times.overBudget);
}

// The lowest and highest of the rounds' ratios.
std::string rangeOf(const std::vector<double>& ratios)
{
    if (ratios.empty()) return "none";
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    char text[32];
    std::snprintf(text, sizeof text, "%.2f to %.2f", *low, *high);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string screenshot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
    controller();
    // Catalogue pictures are asked of a loopback port where nothing listens.
    OVL::Data::setCatalogueImageBase("http://127.0.0.1:9/site/image-bin/images/");
    std::string folder;
    const std::unique_ptr<OVL::Data::Store> loaded = benchmarks::loadShippedCatalogue("channel_scene_benchmark", folder);
    if (loaded == nullptr) return 1;
    OVL::Data::Store& store = *loaded;
    OVL::MainView::setGLController(&controller());
    auto clock = std::make_shared<foundation::VirtualClock>();
    foundation::setSharedClock(clock);
    lm::getElapsedTime();

    lm::Camera2D camera(lm::Color(0, 0, 0, 1));
    std::unique_ptr<lm::Object> root;
    lm::Window window("benchmark", 0, 0, 0, float(benchmarks::kStageWidth), float(benchmarks::kStageHeight), 1.0f);
    OVL::LiveLayer::Scene* scene = nullptr;
    OVL::HomeScreen::Scene* home = nullptr;
    std::vector<std::unique_ptr<OVL::LiveLayer::Item>> extra;
    benchmarks::installStage(window, camera, root, [&](lm::Object& stage) {
        scene = stage.addChild(new OVL::LiveLayer::Scene(store));
        home = stage.addChild(new OVL::HomeScreen::Scene());
        home->visible = false;
        // The demo catalogue's shows, repeated up to 100 bubbles.
        const std::vector<OVL::LiveLayer::Item*> own = scene->items();
        for (std::size_t i = own.size(); i < std::size_t(kBubbles) && !own.empty(); ++i) {
            extra.push_back(std::make_unique<OVL::LiveLayer::Item>(own[i % own.size()]->show()));
            extra.back()->position = own[i % own.size()]->position + lm::Point(37, -23, 0);
            scene->background->addParticle(extra.back().get());
        }
        scene->transitionIn(2);
        scene->messageHandler(OVL::sceneTransitionInFinishedMessage, lm::Dictionary(), nullptr);
    });
    const auto frame = [&] {
        controller();
        clock->advance(1.0 / 60.0);
        window.update();
        window.draw();
        glFinish();
    };
    // The background fades in over 2 s and the bubbles gather.
    for (int i = 0; i < 180; ++i) frame();
    std::vector<benchmarks::Quad> quads;
    benchmarks::collectQuads(*root, quads);
    addBackgroundQuads(*scene->background, quads);
    if (!screenshot.empty() && !controller().getContext().readPixels().writePng(screenshot)) {
        std::fprintf(stderr, "channel_scene_benchmark: cannot write %s\n", screenshot.c_str());
    }
    benchmarks::BareLoop bare(quads);
    bare.frame();  // the driver takes the textures in at their first draw
    const benchmarks::PairedTimes channelAndBare = benchmarks::timeInTurn(frame, [&] { bare.frame(); }, [](int) {});
    const benchmarks::Times& channel = channelAndBare.first;
    const benchmarks::Times& loop = channelAndBare.second;

    // Home in front; the channel scene left behind it at 65 % and 25 % alpha, in turn with it hidden.
    scene->transitionOut(0);
    home->visible = true;
    home->transitionIn(2);
    for (int i = 0; i < 60; ++i) frame();
    const benchmarks::PairedTimes homeTimes = benchmarks::timeInTurn(frame, frame, [&](int way) {
        scene->visible = way == 0;
        for (int i = 0; i < 10; ++i) frame();
    });
    const benchmarks::Times& homeWithChannel = homeTimes.first;
    const benchmarks::Times& homeAlone = homeTimes.second;

    std::printf("Create Your Channel: %zu bubbles in the background, %zu quads in all, %d frames each\n",
                scene->background->particles().size(), quads.size(), benchmarks::kTimedFrames);
    std::printf("| way | median | worst | frames over 16.7 ms |\n|---|---|---|---|\n");
    printRow("bare GLES2 loop", loop);
    printRow("Create Your Channel", channel);
    printRow("home scene alone", homeAlone);
    printRow("home scene, Create Your Channel behind", homeWithChannel);
    std::printf("channel against the bare loop: median ratio %.2f (rounds %s), worst ratio %.2f\n",
                channel.median / loop.median, rangeOf(channelAndBare.roundRatios).c_str(), channel.worst / loop.worst);
    std::printf("home with the channel behind against home alone: median ratio %.2f (rounds %s)\n",
                homeWithChannel.median / homeAlone.median, rangeOf(homeTimes.roundRatios).c_str());
    root.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
