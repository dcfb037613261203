/*
 * Holds the table of demo clips and the ways to choose from it. The table is built once, on the
 * first call, and never changes, so the pointers and references handed out stay valid while the
 * program runs. Both the lookup by name and the choice by video id read this one table, and its
 * order decides which clip a video id gets.
 */
#include "tools/demo-videos/demo_clips.h"

#include <algorithm>

namespace demo_videos {

const std::vector<DemoClip>& demoClips()
{
    static const std::vector<DemoClip> clips{
        {"harbour-morning", "Harbour Morning", "Fishing boats head out at first light", 640, 360, 12, true, true, 440,
         {22, 58, 92}, {236, 180, 64}, {250, 250, 245},
         {{"en", "English",
           {{0.5, 2.8, "Before dawn the harbour is already awake."},
            {3.2, 6.0, "Nets are checked twice, then loaded aboard."},
            {6.4, 9.0, "The first boat clears the breakwater at six."},
            {9.4, 11.8, "By sunrise the quay stands empty and quiet."}}},
          {"es", "Español",
           {{0.5, 2.8, "Antes del alba el puerto ya está despierto."},
            {3.2, 6.0, "Las redes se revisan dos veces y se cargan."},
            {6.4, 9.0, "El primer barco cruza el rompeolas a las seis."},
            {9.4, 11.8, "Al salir el sol el muelle queda vacío y en calma."}}}}},
        {"canyon-light", "Canyon Light", "Three days along the river's oldest walls", 1280, 720, 20, true, true, 330,
         {120, 52, 34}, {40, 120, 110}, {255, 214, 150},
         {{"en", "English",
           {{1.0, 4.0, "The river carved these walls over five million years."},
            {5.0, 8.5, "At noon the light reaches the canyon floor for an hour."},
            {10.0, 14.0, "Swallows nest in the cracks high above the water."},
            {15.0, 19.5, "By evening the stone glows the colour of embers."}}}}},
        {"workshop-hour", "The Workshop Hour", "A clockmaker restores a station clock", 640, 360, 10, true, true, 523.25,
         {48, 44, 60}, {200, 60, 70}, {230, 230, 210}, {}},
        {"radio-tone", "Test Tone", "Audio only", 640, 360, 6, false, true, 1000, {}, {}, {}, {}},
    };
    return clips;
}

// The name has to match exactly, case included; an unknown name gives a null pointer, which
// callers must check.
const DemoClip* demoClipNamed(const std::string& name)
{
    const auto& clips = demoClips();
    const auto it = std::find_if(clips.begin(), clips.end(), [&](const DemoClip& c) { return c.name == name; });
    return it == clips.end() ? nullptr : &*it;
}

// The remainder of a negative id is negative in C++, so the count is added and the remainder taken
// again to get a valid index. With three playable clips, id 7 gives 1 (canyon-light), and id -1
// gives -1, then 2 (workshop-hour). Adding, removing or reordering clips with a picture changes
// what existing ids play.
const DemoClip& demoClipForVideo(std::int64_t videoId)
{
    // Only clips with a picture stand in for catalogue videos.
    static const std::vector<const DemoClip*> playable = [] {
        std::vector<const DemoClip*> list;
        for (const auto& clip : demoClips())
            if (clip.hasVideo) list.push_back(&clip);
        return list;
    }();
    const auto count = static_cast<std::int64_t>(playable.size());
    return *playable[static_cast<std::size_t>(((videoId % count) + count) % count)];
}

// For a 640 by 360 picture the points are (40, 180), the middle of the 80 pixel wide sidebar, and
// (608, 30), near the upper right corner. Both scale with the clip's size, so a painter change
// must keep these places clear.
std::vector<ProbePoint> probePoints(const DemoClip& clip)
{
    return {{clip.width / 16, clip.height / 2, clip.sidebar},
            {clip.width - clip.width / 20, clip.height / 12, clip.background}};
}

}  // namespace demo_videos
