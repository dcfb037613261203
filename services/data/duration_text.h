#pragma once

#include <string>

namespace ovl {

// A running time split into whole hours, minutes and seconds, each truncated
// toward zero (a negative interval gives negative or zero parts).
struct TimeSplit {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

TimeSplit convertTimeInterval(double interval);

// "1h 2m 5s": leading zero parts left out, empty below one second.
std::string ovlHMSStringWithTimeInterval(double interval);

// "62:05", "01:15", "00:05": minutes do not wrap at 60.
std::string ovlMMSSStringWithTimeInterval(double interval);

}  // namespace ovl
