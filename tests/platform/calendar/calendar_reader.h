#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/json.h"

namespace calendar::test {

// What Python's icalendar reads in a calendar file
// (tests/platform/calendar/parse_calendar.py): {"version", "events": [{"uid",
// "summary", "location", "description", "url", "start", "end", "alarms"}]}
// with times in seconds since 1970 and alarm triggers in seconds; a null
// value with the script's output in *output when it could not read the file.
inline foundation::Value readCalendarWithICalendar(const std::filesystem::path& file, std::string* output = nullptr)
{
    const char* source = std::getenv("OVL_SOURCE_DIR");
    if (!source) return {};
    const auto script = std::filesystem::path(source) / "tests/platform/calendar/parse_calendar.py";
    // Debian's interpreter, which has the python3-icalendar package, even when another python3 comes first on PATH.
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string command = python + " '" + script.string() + "' '" + file.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, read);
        ::pclose(pipe);
    }
    if (output) *output = out;
    auto parsed = foundation::parseJson(out);
    return parsed ? *parsed.value : foundation::Value();
}

}  // namespace calendar::test
