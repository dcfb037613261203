// media_decode_benchmark: decodes and shows the 720p demo clip headless as
// fast as the media stand-in can (a virtual clock moved one frame at a time,
// as soon as the frame is there), each picture drawn into a 1280x720 toolkit
// layer on a canvas that lasts (as the window's does), then through the
// tablet's video plane of a 1280x720 headless GLES2 view, as ARGB32 frames
// and as the decoder's YUV planes converted by the plane's shader, each
// uploaded only, then uploaded and drawn over the whole view (glFinish after
// each picture). It runs `ffmpeg -i URL -f null -` on the same stream twice a
// round: with one decoding thread per stream, as the stand-in has, and with
// libavcodec's frame threads, as ffmpeg decodes by default. The ways take turns,
// OVL_BENCHMARK_RUNS rounds (default 7); OVL_BENCHMARK_WAYS (name prefixes
// separated by '|') runs only some of them. Prints frames per second and CPU
// time per frame of each, the ratio of the stand-in's CPU time to ffmpeg's in
// each round, the medians, and the ratio of the CPU times summed over all
// rounds. Run headless: EGL_PLATFORM=surfaceless MESA_GLES_VERSION_OVERRIDE=2.0.

#include <sys/resource.h>
#include <sys/wait.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/headless_gl_view.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/glview/video_plane.h"
#include "platform/media/player_layer.h"
#include "platform/media/video_texture.h"
#include "platform/ui/renderer.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/demo-videos/demo_clips.h"

namespace {

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    int frames = 0;
    double wall = 0, cpu = 0;
};

void print(const char* what, const Figures& f)
{
    std::printf("%-28s %5d frames  %7.1f frames/s  %6.2f ms CPU per frame\n", what, f.frames, f.frames / f.wall,
                1000 * f.cpu / f.frames);
}

// Plays the stream through the stand-in; `show` puts each picture where it is seen.
Figures throughMediaStandIn(const std::string& url, bool planar,
                            const std::function<void(media::PlayerItem&, const std::shared_ptr<media::QueuePlayer>&)>& show)
{
    foundation::ScopedVirtualTime time;
    auto item = media::PlayerItem::withURL(url);
    item->setPlanarPictures(planar);
    auto player = media::QueuePlayer::withItems({item});
    auto& loop = foundation::RunLoop::main();
    while (item->status() == media::PlayerItemStatus::Unknown) loop.runUntil([] { return false; }, 0.005);
    player->play();
    const double duration = item->duration().seconds();
    Figures f;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds(RUSAGE_SELF);
    constexpr double kFrame = 1.0 / demo_videos::kFramesPerSecond;
    std::shared_ptr<const media::VideoFrame> shown;
    while (player->currentItem() == item && item->currentTime().seconds() < duration - 1e-6) {
        // Wait (real time) until the picture for the item's time is decoded, show each new
        // one once, then move the clock a frame on (a stall holds the item's time meanwhile).
        // A missing picture is looked for again 5 ms later, as the run loop does at most:
        // meanwhile the decoder fills its queue, and the pictures are then shown one after
        // the other. Looking every half millisecond made eleven futex calls a picture, whose
        // CPU time was about that of uploading it, and which a window drawing at its
        // display's rate never spends.
        loop.advance(0);
        if (item->status() == media::PlayerItemStatus::Failed) return f;
        const auto frame = item->currentFrame();
        if (!frame || frame->time < item->currentTime().seconds() - kFrame / 2) {
            loop.runUntil([] { return false; }, 0.005);
            continue;
        }
        if (frame != shown) {
            show(*item, player);
            shown = frame;
            ++f.frames;
        }
        time.advance(kFrame);
    }
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.cpu = cpuSeconds(RUSAGE_SELF) - cpuStart;
    return f;
}

// `options` chooses the decoding threads: "-threads 1" for one per stream, as the stand-in's,
// none for libavcodec's frame threads, one a core and one more (which cost CPU time of their
// own, varying with the load).
Figures throughFfmpeg(const std::string& url, int frames, const std::string& options)
{
    const double cpuStart = cpuSeconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    const std::string command = "ffmpeg -v error -nostdin " + options + " -i '" + url + "' -f null - ";
    const int status = std::system(command.c_str());
    Figures f;
    f.frames = status == 0 ? frames : 0;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuStart;
    return f;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The ways whose names begin with one of OVL_BENCHMARK_WAYS's '|'-separated prefixes (all when unset).
bool chosen(const std::string& name)
{
    const char* setting = std::getenv("OVL_BENCHMARK_WAYS");
    if (!setting || !*setting) return true;
    std::string prefixes = setting;
    for (std::size_t start = 0; start <= prefixes.size();) {
        const std::size_t end = std::min(prefixes.find('|', start), prefixes.size());
        const std::string prefix = prefixes.substr(start, end - start);
        if (!prefix.empty() && name.starts_with(prefix)) return true;
        start = end + 1;
    }
    return false;
}

int rounds()
{
    const char* setting = std::getenv("OVL_BENCHMARK_RUNS");
    const int runs = setting ? std::atoi(setting) : 7;
    return runs > 0 ? runs : 7;
}

}  // namespace

int main()
{
    const channel_service::ChannelServiceProcess service;
    const auto& clip = *demo_videos::demoClipNamed("canyon-light");
    const std::string url = service.baseURL() + "/videos/clips/" + clip.name + "/master.m3u8";
    std::printf("%s, %dx%d, %.0f s\n", url.c_str(), clip.width, clip.height, clip.seconds);
    // The toolkit's way: the player layer draws the frame into a 1280x720 layer, on a canvas
    // that lasts as the window's does (the window redraws what changed in the canvas it keeps).
    std::shared_ptr<ui::Layer> layer;
    std::shared_ptr<media::PlayerLayer> playerLayer;
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> canvas(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720), cairo_surface_destroy);
    auto drawn = [&](media::PlayerItem&, const std::shared_ptr<media::QueuePlayer>& player) {
        if (!layer) {
            layer = ui::Layer::make();
            layer->setFrame({{0, 0}, {1280, 720}});
            playerLayer = media::PlayerLayer::make();
            playerLayer->attach(layer);
        }
        playerLayer->setPlayer(player);
        cairo_t* cr = cairo_create(canvas.get());
        ui::Renderer::draw(*layer, cr, foundation::sharedClock().now());
        cairo_destroy(cr);
        cairo_surface_flush(canvas.get());
    };
    // The tablet's way: the frame goes into the video plane's textures, and in the ways that
    // draw, the plane is drawn over the whole view (where the planes' shader converts).
    benchmarks::headlessGLView(1280, 720);
    glview::VideoPlane plane;
    plane.place(glview::VideoPlacement{{0, 0, 1, 1}, glview::PlaneRect{0, 0, 1, 1}, 1});
    media::VideoTexture texture;
    auto shownOnGL = [&](bool draw) {
        return [&, draw](media::PlayerItem& item, const std::shared_ptr<media::QueuePlayer>&) {
            texture.upload(item.currentFrame(), plane);
            if (draw) {
                glViewport(0, 0, 1280, 720);
                plane.draw();
            }
            glFinish();
        };
    };
    // The yardsticks, each run once a round: ffmpeg decoding with one thread per stream, as the
    // stand-in does, and ffmpeg as it runs by default (`ffmpeg -i URL -f null -`).
    struct Yardstick {
        const char* name;
        const char* options;
        double cpu = 0;  // over all rounds
    };
    std::vector<Yardstick> yardsticks{{"ffmpeg -threads 1 -f null", "-threads 1"}, {"ffmpeg -f null", ""}};
    struct Way {
        const char* name;
        bool planar;
        std::function<void(media::PlayerItem&, const std::shared_ptr<media::QueuePlayer>&)> show;
        std::vector<std::vector<double>> ratios{};  // a list per yardstick
        double cpu = 0;                             // over all rounds
    };
    // The cairo layer asks its item for planes itself when it first draws.
    std::vector<Way> ways{{"cairo layer", false, drawn},
                          {"GL ARGB, uploaded", false, shownOnGL(false)},
                          {"GL planes, uploaded", true, shownOnGL(false)},
                          {"GL ARGB, drawn", false, shownOnGL(true)},
                          {"GL planes, drawn", true, shownOnGL(true)}};
    std::erase_if(ways, [](const Way& way) { return !chosen(way.name); });
    if (ways.empty()) {
        std::fprintf(stderr, "OVL_BENCHMARK_WAYS chooses none of the ways\n");
        return 1;
    }
    for (Way& way : ways) way.ratios.resize(yardsticks.size());
    for (int run = 1; run <= rounds(); ++run) {
        std::vector<Figures> figures;
        for (Way& way : ways) figures.push_back(throughMediaStandIn(url, way.planar, way.show));
        for (std::size_t i = 0; i < ways.size(); ++i) print(ways[i].name, figures[i]);
        if (std::any_of(figures.begin(), figures.end(), [](const Figures& f) { return f.frames == 0; })) {
            std::fprintf(stderr, "run %d: a way played no frame\n", run);
            return 1;
        }
        for (std::size_t i = 0; i < ways.size(); ++i) ways[i].cpu += figures[i].cpu;
        for (std::size_t y = 0; y < yardsticks.size(); ++y) {
            const Figures ffmpeg = throughFfmpeg(url, figures.front().frames, yardsticks[y].options);
            print(yardsticks[y].name, ffmpeg);
            if (ffmpeg.frames == 0) {
                std::fprintf(stderr, "run %d: %s failed\n", run, yardsticks[y].name);
                return 1;
            }
            yardsticks[y].cpu += ffmpeg.cpu;
            std::printf("run %d: CPU against %s:", run, yardsticks[y].name);
            for (std::size_t i = 0; i < ways.size(); ++i) {
                ways[i].ratios[y].push_back(figures[i].cpu / ffmpeg.cpu);
                std::printf("%s %s %.2fx", i ? "," : "", ways[i].name, ways[i].ratios[y].back());
            }
            std::printf("\n");
        }
    }
    for (std::size_t y = 0; y < yardsticks.size(); ++y) {
        std::printf("medians of %d runs against %s:", rounds(), yardsticks[y].name);
        for (std::size_t i = 0; i < ways.size(); ++i)
            std::printf("%s %s %.2fx", i ? "," : "", ways[i].name, median(ways[i].ratios[y]));
        std::printf("\n");
        // The machine's speed moves from one second to the next: the sums weigh every round alike.
        std::printf("CPU time of all %d runs against %s's:", rounds(), yardsticks[y].name);
        for (std::size_t i = 0; i < ways.size(); ++i)
            std::printf("%s %s %.2fx", i ? "," : "", ways[i].name, ways[i].cpu / yardsticks[y].cpu);
        std::printf("\n");
    }
    return 0;
}
