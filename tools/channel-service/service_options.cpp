/*
 * Turns the argument list into a CommandLine and holds the help text. The parser walks the
 * switches once from left to right and takes the next argument where a value is needed, so a
 * repeated switch overrides its earlier value, except that faults add up. The first bad switch
 * ends parsing with an error text and no result. The schedule's default start and the user and
 * password pair are settled after the loop, because the switches may come in any order.
 */
#include "tools/channel-service/service_options.h"

#include <charconv>

#include "tools/channel-service/eastern_time.h"
#include "tools/channel-service/included_data_writer.h"

namespace channel_service {

namespace {

// The whole text must be the number, so "", "80x" and "+80" fail, and both bounds are allowed
// values. The target is written only on success, which leaves its default in place otherwise.
template <class T>
bool readNumber(const std::string& text, T& target, T low, T high)
{
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    target = value;
    return true;
}

}  // namespace

// The switches and defaults are repeated here by hand, such as port 8642 from kDefaultDemoPort, so
// a change to the parser or a default needs one here too.
std::string usageText()
{
    return "usage: channel-service [switches]\n"
           "  --port N                 listen on port N (0, the default: a free port)\n"
           "  --bind ADDRESS           loopback address to listen on (default 127.0.0.1)\n"
           "  --scale N                catalogue size factor (default 1: a few hundred videos)\n"
           "  --schedule-start EPOCH   first day of the schedule (default: today, US Eastern time;\n"
           "                           2026-12-21 for --write-included-data)\n"
           "  --minimum-version V      minimum application version in the dictionary (default 1.0)\n"
           "  --user NAME --password P require HTTP Basic credentials for feeds and endpoints\n"
           "  --fault [PATH:]SPEC      a fault switch; SPEC is KEY[=VALUE],... with hold, delay=MS,\n"
           "                           status=CODE, truncate, cut, drop, wrong-checksum, redirect=BASE_URL,\n"
           "                           times=N (a held request waits for a release command)\n"
           "  --write-included-data DIR  write the feed copies of the application package and exit\n"
           "  --base-url URL           base of the addresses in those copies (default http://127.0.0.1:8642)\n"
           "  --video-directory DIR    folder of the demo movies (default: demo-videos beside bin/)\n"
           "  --verbose                log every request on standard error\n"
           "The first line on standard output is \"listening ADDRESS:PORT\".\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments, std::string& error)
{
    CommandLine line;
    // Records that the switch was seen, since its value cannot show it: 0 is an accepted epoch.
    bool scheduleStartGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Bound to the switch before value() advances the index, so error texts name the switch
        // and not its value.
        const std::string& name = arguments[i];
        // Takes the next argument whatever it looks like, even one that starts with dashes, and
        // moves the loop past it.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                error = name + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        auto bad = [&](const std::string& v) {
            error = "bad value for " + name + ": " + v;
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            // Parsing goes on after a help switch, so a bad switch behind it is still an error.
            line.help = true;
        } else if (name == "--verbose") {
            line.server.verbose = true;
        } else if (name == "--port" || name == "--bind" || name == "--scale" || name == "--schedule-start" ||
                   name == "--minimum-version" || name == "--user" || name == "--password" || name == "--fault" ||
                   name == "--write-included-data" || name == "--base-url" || name == "--video-directory") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (name == "--port") {
                if (!readNumber(*v, line.server.port, 0, 65535)) return bad(*v);
            } else if (name == "--bind") {
                line.server.bindAddress = *v;
            } else if (name == "--scale") {
                if (!readNumber(*v, line.server.catalogue.scale, 1, 1000)) return bad(*v);
            } else if (name == "--schedule-start") {
                long long epoch = 0;
                // The upper bound does not fit in 32 bits, hence long long, and the LL suffixes
                // make all the arguments the one type the template needs.
                if (!readNumber(*v, epoch, 0LL, 32503680000LL)) return bad(*v);
                line.server.catalogue.scheduleStart = foundation::Date(static_cast<double>(epoch));
                scheduleStartGiven = true;
            } else if (name == "--minimum-version") {
                line.server.minimumVersion = *v;
            } else if (name == "--user") {
                line.server.user = *v;
            } else if (name == "--password") {
                line.server.password = *v;
            } else if (name == "--fault") {
                // The spec parser is handed the same error text to fill; rules are kept in the
                // order given.
                auto rule = parseFaultSpec(*v, error);
                if (!rule) return std::nullopt;
                line.server.faults.push_back(std::move(*rule));
            } else if (name == "--video-directory") {
                line.server.videoDirectory = *v;
            } else if (name == "--write-included-data") {
                line.includedDataDirectory = *v;
            } else {
                // Only --base-url is left at this point. A switch added to the condition above
                // without a branch of its own would overwrite this address.
                line.includedDataBaseURL = *v;
            }
        } else {
            error = "unknown switch " + name;
            return std::nullopt;
        }
    }
    // The shipped copies are committed, so their schedule starts on a fixed day;
    // the service's schedule starts today.
    if (!scheduleStartGiven)
        line.server.catalogue.scheduleStart = line.includedDataDirectory ? kIncludedDataScheduleStart
                                                                         : easternMidnightOf(foundation::Date::now());
    // Both must be filled or both empty; a value given as an empty string counts as not given.
    if (line.server.user.empty() != line.server.password.empty()) {
        error = "--user and --password go together";
        return std::nullopt;
    }
    return line;
}

}  // namespace channel_service
