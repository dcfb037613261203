#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>

namespace media {

// What writeMovie() encodes: H.264 video (libx264, yuv420p, a key frame
// every `keyframeSeconds`) and AAC audio (a steady sine tone), muxed by the
// named libavformat muxer ("hls", "mp4"). The demo movies and the export
// session are written by it.
struct MovieSpec {
    std::string path;
    std::string format;
    std::map<std::string, std::string> muxerOptions;
    int width = 640;
    int height = 360;
    double seconds = 10;
    bool video = true;
    bool audio = true;
    double toneHertz = 440;
    std::string preset = "veryfast";  // libx264's speed preset
    int encoderThreads = 2;           // libx264's frame threads
    bool weightedPrediction = true;   // libx264's weighted prediction of P frames (fades)
    int framesPerSecond = 30;
    double keyframeSeconds = 2;  // one key frame this often (HLS segments start on one)
    // Each frame's surface is left transparent black once it is encoded (its
    // pixels zeroed), for a caller that draws the next frame into it.
    bool clearsFrames = false;
};

inline constexpr int kMovieAudioSampleRate = 48000;

// Paints frame n (ARGB32 surface of the movie's size); it may throw to give up.
using FrameSource = std::function<cairo_surface_t*(int frame)>;

// Encodes the movie; throws std::runtime_error with the library's message on
// failure. The same spec and frames always give the same bytes.
void writeMovie(const MovieSpec& spec, const FrameSource& frames);

}  // namespace media
