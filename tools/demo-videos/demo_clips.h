#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo_videos {

struct Rgb {
    int red = 0, green = 0, blue = 0;  // 0 to 255
};

struct Cue {
    double start = 0, end = 0;  // seconds
    std::string text;
};

struct SubtitleTrack {
    std::string language;  // BCP 47, "en"
    std::string name;      // shown in a caption menu, "English"
    std::vector<Cue> cues;
};

// One invented demo clip. Every frame shows the sidebar (the left eighth of
// the picture) in `sidebar` and the background in `background` at the upper
// right corner, so tests can check decoded pixels at those places on any
// frame; moving shapes and the running clock keep out of both.
struct DemoClip {
    std::string name;  // folder name under clips/
    std::string title;
    std::string strapline;
    int width = 640;
    int height = 360;
    double seconds = 10;
    bool hasVideo = true;
    bool hasAudio = true;
    double toneHertz = 440;
    Rgb background;
    Rgb sidebar;
    Rgb accent;
    std::vector<SubtitleTrack> subtitles;
};

inline constexpr int kFramesPerSecond = 30;
inline constexpr int kAudioSampleRate = 48000;
inline constexpr double kSegmentSeconds = 2.0;

// The clips the demo service streams, in a fixed order.
const std::vector<DemoClip>& demoClips();
const DemoClip* demoClipNamed(const std::string& name);
// The clip that plays for a catalogue video: videos share the streamed clips in turn.
const DemoClip& demoClipForVideo(std::int64_t videoId);

// Places where tests read a clip's known colours, in pixels of the picture.
struct ProbePoint {
    int x = 0, y = 0;
    Rgb colour;
};
std::vector<ProbePoint> probePoints(const DemoClip& clip);

// The short black clip the movie exporter repeats under its layers.
inline constexpr const char* kBlankClipFile = "blank_1080p.mp4";
inline constexpr double kBlankClipSeconds = 2.0;

}  // namespace demo_videos
