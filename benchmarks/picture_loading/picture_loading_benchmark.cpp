// Pictures shown through RectShape(path) in a running lmcode window: a real
// 16384 × 16384 PNG (under 1 MB, beyond the picture size rule) and a
// 4096 × 4096 one (the largest allowed). One iteration makes the shape and
// runs frames until its texture is done loading. Counters: the time the
// shape's construction held the main thread, the longest frame meanwhile,
// the frames it took, and the process's peak memory.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/headless_gl_view.h"
#include "lmcode/source/camera.h"
#include "lmcode/source/object.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/window.h"
#include "tests/lmcode/source/png_chunks.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A complete RGB PNG of one dark colour, its rows deflated one at a time.
fs::path writeSolidPng(unsigned side)
{
    const fs::path file = fs::temp_directory_path() /
                          ("ovl-picture-" + std::to_string(::getpid()) + "-" + std::to_string(side) + ".png");
    std::string compressed;
    z_stream stream{};
    deflateInit(&stream, 9);
    // A PNG row is a filter byte, here 0, and then three bytes a pixel: 12,289 bytes for side
    // 4096. One buffer serves for each row, so the roughly 805 MB of raw data for side 16384 are
    // never held at once and don't raise the peak memory reported later.
    std::vector<unsigned char> row(1 + std::size_t(side) * 3, 40);
    row[0] = 0;
    std::vector<unsigned char> out(1 << 16);
    // One pass more than there are rows: at y == side there is no input left and Z_FINISH writes
    // the end of the stream.
    for (unsigned y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : uInt(row.size());
        // A filled output buffer can mean more is pending, so deflate is called again until it
        // leaves room.
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    const std::string png = lmtest::kPngSignature + lmtest::pngChunk("IHDR", lmtest::rgbPngHeader(side, side)) +
                            lmtest::pngChunk("IDAT", compressed) + lmtest::pngChunk("IEND", "");
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    return file;
}

// ru_maxrss is in kilobytes on Linux and is a high-water mark for the whole process: it never
// falls, so the 4096 run, which comes second, reports at least the peak of the 16384 run.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The window gets its root through createApplicationObject, so the constructor installs the
// platform functions and then draws one frame; after that top() has an object to return. The
// functions capture this, so a Scene must stay where it was built.
class Scene {
public:
    Scene()
    {
        benchmarks::headlessGLView(1024, 768);
        window = std::make_unique<lm::Window>("benchmark", 0, 0, 0, 1024.0f, 768.0f, 1.0f);
        lm::Platform platform = lm::getPlatform();
        platform.applicationWindow = [this] { return window.get(); };
        platform.createApplicationObject = [this](std::uint32_t) {
            root = std::make_unique<lm::Object>("root");
            root->addModifier(&camera);
            return root.get();
        };
        lm::setPlatform(std::move(platform));
        frame();
    }
    void frame()
    {
        window->update();
        window->draw();
        glFinish();
    }
    lm::Object& top() { return *window->getRootObject(); }

private:
    // Members are destroyed in reverse order: the window goes first, then the root, then the
    // camera whose address the root was given.
    lm::Camera2D camera{lm::Color(0, 0, 0, 1)};
    std::unique_ptr<lm::Object> root;
    std::unique_ptr<lm::Window> window;
};

Scene& scene()
{
    static Scene shared;
    return shared;
}

void BM_RectShapeFromPictureFile(benchmark::State& state)
{
    // Builds the shared window now, so its set-up doesn't fall into the first iteration.
    scene();
    const unsigned side = unsigned(state.range(0));
    const fs::path original = writeSolidPng(side);
    double constructing = 0, longestFrame = 0, frames = 0;
    int copy = 0;
    for (auto _ : state) {
        // A file of its own each time: the resource store keeps one texture a file.
        const fs::path file = original.string() + "." + std::to_string(copy++) + ".png";
        // The copy counts in the iteration's time but not in construct_ms, whose clock starts
        // after it.
        fs::copy_file(original, file);
        const auto start = Clock::now();
        auto* shape = new lm::RectShape(lm::FilePath(file.string()), 0, lm::LM_TEX_FIT_EXACT, lm::LM_ALIGN_TOP_LEFT);
        constructing = std::max(constructing, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        scene().top().addChild(shape);
        const auto limit = Clock::now() + std::chrono::seconds(120);
        // Draws at least one frame even if the texture is ready at once. The sleep lies outside
        // the frame's timing, and the limit ends the wait for a load that never finishes.
        do {
            const auto frameStart = Clock::now();
            scene().frame();
            longestFrame =
                std::max(longestFrame, std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
            ++frames;
            if (shape->texture->isLoading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (shape->texture->isLoading() && Clock::now() < limit);
        state.counters["refused"] = shape->texture->isPlaceholder() ? 1 : 0;
        scene().top().removeChild(shape, true);
        fs::remove(file);
    }
    state.counters["file_kB"] = double(fs::file_size(original)) / 1024.0;
    fs::remove(original);
    state.counters["construct_ms"] = constructing;
    state.counters["longest_frame_ms"] = longestFrame;
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}

}  // namespace

// Real time is used because the sleeps between frames take no processor time.
BENCHMARK(BM_RectShapeFromPictureFile)->Arg(16384)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
