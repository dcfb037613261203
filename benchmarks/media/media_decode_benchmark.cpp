// media_decode_benchmark: decodes and shows the 720p demo clip headless as
// fast as the media stand-in can (a virtual clock moved one frame at a time,
// as soon as the frame is there), each picture drawn into a 1280x720 toolkit
// layer, and runs `ffmpeg -i URL -f null -` on the same stream in the same
// run. Prints frames per second and CPU time per frame of both.

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/player_layer.h"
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

Figures throughMediaStandIn(const std::string& url)
{
    foundation::ScopedVirtualTime time;
    auto item = media::PlayerItem::withURL(url);
    auto player = media::QueuePlayer::withItems({item});
    auto& loop = foundation::RunLoop::main();
    while (item->status() == media::PlayerItemStatus::Unknown) loop.runUntil([] { return false; }, 0.005);
    auto layer = ui::Layer::make();
    layer->setFrame({{0, 0}, {1280, 720}});
    auto shown = media::PlayerLayer::make();
    shown->attach(layer);
    shown->setPlayer(player);
    player->play();
    const double duration = item->duration().seconds();
    Figures f;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds(RUSAGE_SELF);
    for (double t = 0; t < duration - 1e-6; t += 1.0 / demo_videos::kFramesPerSecond) {
        // Wait (real time) until the picture for this moment is decoded, then show it.
        while (true) {
            loop.advance(0);
            const auto frame = item->currentFrame();
            if (frame && frame->time >= t - 1e-3) break;
            if (item->status() == media::PlayerItemStatus::Failed) return f;
            loop.runUntil([] { return false; }, 0.0005);
        }
        ui::Renderer::renderImageAt(*layer, 1.0, time.now());
        ++f.frames;
        time.advance(1.0 / demo_videos::kFramesPerSecond);
    }
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.cpu = cpuSeconds(RUSAGE_SELF) - cpuStart;
    return f;
}

Figures throughFfmpeg(const std::string& url, int frames)
{
    const double cpuStart = cpuSeconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    const std::string command = "ffmpeg -v error -nostdin -i '" + url + "' -f null - ";
    const int status = std::system(command.c_str());
    Figures f;
    f.frames = status == 0 ? frames : 0;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuStart;
    return f;
}

}  // namespace

int main()
{
    const channel_service::ChannelServiceProcess service;
    const auto& clip = *demo_videos::demoClipNamed("canyon-light");
    const std::string url = service.baseURL() + "/videos/clips/" + clip.name + "/master.m3u8";
    std::printf("%s, %dx%d, %.0f s\n", url.c_str(), clip.width, clip.height, clip.seconds);
    for (int run = 1; run <= 3; ++run) {
        const Figures ours = throughMediaStandIn(url);
        print("media stand-in, shown", ours);
        print("ffmpeg -f null", throughFfmpeg(url, ours.frames));
    }
    return 0;
}
