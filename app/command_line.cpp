/*
 * Sorts the arguments in one pass from left to right: switches known here fill fields of the
 * result, and the rest keeps its order for the host's own parser. A bad value does not end the
 * pass; it sets the error text, which a later bad value overwrites.
 */
#include "app/command_line.h"

#include "platform/location/location_settings.h"

namespace app {

CommandLine parseCommandLine(int argc, char** argv)
{
    CommandLine line;
    if (argc > 0) line.hostArguments.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--developer-mode") {
            const std::string value = i + 1 < argc ? argv[++i] : "";
            if (value == "on" || value == "off")
                line.developerMode = value == "on";
            else
                line.error = "--developer-mode needs on or off";
        } else if (arg == "--search-result") {
            if (i + 1 < argc)
                line.searchResultText = argv[++i];
            else
                line.error = "--search-result needs a text";
        } else if (arg == "--location") {
            // The next argument is taken even if it begins with a dash, since a southern latitude
            // does, as in -33.9,151.2.
            const std::string value = i + 1 < argc ? argv[++i] : "";
            if (location::parseCoordinate(value))
                line.location = value;
            else
                line.error = "--location needs LAT,LON in decimal degrees";
        } else if (arg == "--continue-activity") {
            // Set before looking further, so the switch alone counts as given.
            line.continueActivityFile = "";
            // A following argument is the file unless it is a switch or a link.
            if (i + 1 < argc && argv[i + 1][0] != '-' && std::string(argv[i + 1]).find("://") == std::string::npos)
                line.continueActivityFile = argv[++i];
        } else {
            line.hostArguments.push_back(arg);
        }
    }
    return line;
}

}  // namespace app
