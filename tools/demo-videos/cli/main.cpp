// demo-videos: draws and encodes the demo channel's movies into a folder
// (HLS clips for the channel service and the blank clip of the application
// package).

#include <chrono>
#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

#include "tools/demo-videos/demo_library_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: demo-videos OUTPUT_FOLDER\n";
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    const auto started = std::chrono::steady_clock::now();
    try {
        demo_videos::writeDemoLibrary(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "demo-videos: " << e.what() << "\n";
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "demo-videos: wrote " << argv[1] << " in " << took.count() << " s\n";
    return 0;
}
