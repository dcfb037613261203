#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr const char* kUsage =
    "usage: ovl [--idiom phone|tablet] [--headless]\n"
    "           [--screenshot FILE | --screenshot-at SECONDS FILE | --screenshot-every SECONDS FILE]\n"
    "           [--location LAT,LON] [URL]\n"
    "       ovl --continue-activity [FILE]\n"
    "       ovl --search-result TEXT\n"
    "       ovl --developer-mode on|off\n"
    "       ovl --help\n"
    "\n"
    "  URL                      a link of the application's scheme (vodudozevivovorara://...),\n"
    "                           handed to the running instance, or opened by a new one\n"
    "  --idiom phone|tablet     the device idiom (phone by default)\n"
    "  --headless               draw off screen\n"
    "  --screenshot FILE        write the screen as PNG once start-up has settled (the first\n"
    "                           screen after loading shown, nothing moving; at most 120 s),\n"
    "                           then quit\n"
    "  --screenshot-at SECONDS FILE\n"
    "                           write the screen as PNG at that time, then quit\n"
    "  --screenshot-every SECONDS FILE\n"
    "                           write the screen as PNG once start-up has settled, then\n"
    "                           again every SECONDS (replacing FILE), until stopped\n"
    "  --location LAT,LON       the device's position in decimal degrees (else the setting\n"
    "                           OVLDeviceLocation, else none), for the provider finder\n"
    "  --continue-activity [FILE]\n"
    "                           take up the user activity another instance published\n"
    "                           (FILE: its user-activity.json; this home's by default)\n"
    "  --search-result TEXT     open the best match for TEXT in the device search index,\n"
    "                           as when the viewer picks it from the desktop's search\n"
    "  --developer-mode on|off  let settings links change settings, or stop them; kept\n"
    "                           in the user defaults\n"
    "  --help                   this text\n"
    "\n"
    "One instance runs per home folder (OVL_HOME, else the XDG directories): a second\n"
    "call hands its link or activity to the running one and ends.\n";

// What the command line asks beyond the host's own switches, which stay in
// `hostArguments` (program name first) for the application main.
struct CommandLine {
    bool help = false;
    std::optional<bool> developerMode;
    // Set when an activity is to be continued; empty text: this home's file.
    std::optional<std::string> continueActivityFile;
    // Set when the best search-index match of the text is to be opened.
    std::optional<std::string> searchResultText;
    // The device's position, "LAT,LON", checked.
    std::optional<std::string> location;
    std::vector<std::string> hostArguments;
    std::string error;
};

CommandLine parseCommandLine(int argc, char** argv);

}  // namespace app
