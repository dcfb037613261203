// lmcode-demo: draws a scene of framework shapes in a window, or off screen
// with --headless; --scene widgets shows the widgets instead (a toggle
// button, radio buttons, a scroller and floating particles); --scale 2
// draws at two pixels a point; --screenshot FILE writes a frame as PNG and
// quits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/window.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "tools/lmcode-demo/demo_scene.h"
#include "tools/lmcode-demo/widgets_scene.h"

namespace {

// The defaults describe a plain run: a window, the shapes and one pixel a point. An empty
// screenshot name means that no picture was asked for.
struct Options {
    bool headless = false;
    std::string screenshot;
    bool widgets = false;
    float scale = 1;
    bool help = false;
    bool valid = true;
};

constexpr const char* kUsage = "usage: lmcode-demo [--headless] [--scene widgets] [--scale 1|2] [--screenshot FILE]\n";

constexpr const char* kHelp =
    "Draws a scene of lmcode shapes, or the widgets, in a window.\n"
    "\n"
    "  --headless         draw off screen, without a window\n"
    "  --scene widgets    show the widgets (a toggle button, radio buttons, a scroller\n"
    "                     and floating particles) instead of the shapes\n"
    "  --scale 1|2        pixels a point (1 by default)\n"
    "  --screenshot FILE  write a frame as PNG to FILE after half a second and quit\n"
    "  --help             print this help and quit\n";

// Goes through the arguments once. An option with a value matches only when a fitting value
// follows, so a final "--screenshot" without a name, or "--scale 3", drops to the last branch and
// clears valid. Parsing goes on after such an argument, so a later --help is still seen.
Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(argv[i], "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "1") == 0 || std::strcmp(argv[i + 1], "2") == 0)) {
            // The condition above lets only "1" or "2" through, so atoi yields one of these two
            // scales.
            options.scale = float(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "widgets") == 0) {
            options.widgets = true;
            ++i;
        } else {
            options.valid = false;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    // Tested before valid, so "--bogus --help" prints the help and returns 0 instead of 2.
    if (options.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (!options.valid) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    glview::GLViewOptions view;
    view.headless = options.headless;
    view.scale = options.scale;
    view.title = "lmcode demo";
    lumoraCodeViewController controller(view);
    if (!controller.getContext().isValid()) {
        std::fprintf(stderr, "lmcode-demo: %s\n", controller.getContext().error().c_str());
        return 1;
    }
    // The current platform is fetched, two of its hooks are replaced and the whole is set again,
    // so its other fields keep the values they had.
    lm::Platform platform = lm::getPlatform();
    platform.resourceDirectory = [] { return foundation::resourceDirectory().string(); };
    // The flag is copied into the closure, so the factory does not refer to the local options when
    // it is called.
    platform.createApplicationObject = [widgets = options.widgets](std::uint32_t) -> lm::Object* {
        if (widgets) {
            return new demo::WidgetsScene();
        }
        return new demo::DemoScene();
    };
    lm::setPlatform(std::move(platform));

    // The screenshot callback writes this through a reference, and main returns it after the run
    // loop stops. The locals captured by reference stay alive meanwhile, because main waits inside
    // run().
    int status = 0;
    // Closing the window ends run() below. Status is then still 0 unless a screenshot failed.
    controller.setCloseHandler([] { foundation::RunLoop::main().stop(); });
    if (!options.screenshot.empty()) {
        // A few frames first, so the animation has moved.
        foundation::RunLoop::main().postAfter(0.5, [&] {
            controller.getContext().requestScreenshot(options.screenshot, [&](bool written) {
                if (!written) {
                    std::fprintf(stderr, "lmcode-demo: cannot write %s\n", options.screenshot.c_str());
                    status = 1;
                }
                // Stops the loop whether or not the file was written; otherwise a failed write
                // would print its message and leave the program running.
                foundation::RunLoop::main().stop();
            });
        });
    }
    controller.viewWillAppear();
    foundation::RunLoop::main().run();
    return status;
}
