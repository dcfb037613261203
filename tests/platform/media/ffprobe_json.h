#pragma once

#include <cstdio>
#include <string>

namespace media_test {

// What ffprobe says of `file` as JSON: the entries named by `showEntries`
// ("format=duration:stream=width,height"), frames counted when asked.
// Empty when ffprobe cannot be run.
inline std::string ffprobeJson(const std::string& file, const std::string& showEntries, bool countFrames = false)
{
    const std::string command = std::string("ffprobe -v error ") + (countFrames ? "-count_frames " : "") +
                                "-show_entries " + showEntries + " -of json '" + file + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

}  // namespace media_test
