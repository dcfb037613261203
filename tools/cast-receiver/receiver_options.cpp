/*
 * Turns the command line into the receiver's options and start-up choices. Switches are read left
 * to right, a repeated one replaces its earlier value, and reading stops at --help or the first
 * error. Problems come back as text in the result, so the caller must look at help and error
 * before using the rest.
 */
#include "tools/cast-receiver/receiver_options.h"

#include <sstream>

namespace cast_receiver {

namespace {

// Empty pieces are dropped and spaces kept: "A,,B," gives A and B, while "," gives an empty list,
// which later fails the check for required switches.
std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// The whole text must be a number: for "12x" std::stod uses 2 of 3 characters, so the result is
// false although out already holds 12. Text it cannot convert makes it throw, which also ends as
// false.
bool parseNumber(const std::string& text, double& out)
{
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

const char* receiverUsage()
{
    return "usage: cast-receiver --id ID --name NAME [--model MODEL] --applications APP[,APP...]\n"
           "                     [--port N] [--bind 127.0.0.1] [--announce-address ADDRESS]\n"
           "                     [--discovery-directory DIR] [--answer-delay SECONDS] [--refuse-applications]\n"
           "                     [--drop-after SECONDS] [--drop-code CODE]\n";
}

ParsedOptions parseReceiverOptions(const std::vector<std::string>& arguments)
{
    ParsedOptions parsed;
    auto& r = parsed.receiver;
    r.device.modelName = "Orvandelyte Receiver";
    std::optional<std::string> announceAddress;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help") {
            parsed.help = true;
            return parsed;
        }
        if (a == "--refuse-applications") {
            r.refusesApplications = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = "missing value after " + a;
            return parsed;
        }
        // Takes the next argument whatever it looks like: "--name --help" names the device
        // "--help".
        const std::string& v = arguments[++i];
        double number = 0;
        // Tried on text values too; failure matters only to the numeric switches, whose conditions
        // then fall through to the error branch, as does --port 65536.
        const bool numeric = parseNumber(v, number);
        if (a == "--id") r.device.deviceID = v;
        else if (a == "--name") r.device.friendlyName = v;
        else if (a == "--model") r.device.modelName = v;
        else if (a == "--applications") r.device.applications = splitList(v);
        else if (a == "--bind") r.bindAddress = v;
        else if (a == "--announce-address") announceAddress = v;
        else if (a == "--discovery-directory") parsed.discoveryDirectory = v;
        else if (a == "--port" && numeric && number >= 0 && number < 65536) r.device.servicePort = static_cast<int>(number);
        else if (a == "--answer-delay" && numeric && number >= 0) r.answerDelaySeconds = number;
        else if (a == "--drop-after" && numeric && number >= 0) r.dropAfterSeconds = number;
        else if (a == "--drop-code" && numeric) r.dropCode = static_cast<int>(number);
        else {
            parsed.error = "unknown switch or bad value: " + a + " " + v;
            return parsed;
        }
    }
    if (r.device.deviceID.empty() || r.device.friendlyName.empty() || r.device.applications.empty())
        parsed.error = "--id, --name and --applications are required";
    // Waits until the loop is over so that --bind counts wherever it stands among the switches.
    r.device.ipAddress = announceAddress.value_or(r.bindAddress);
    return parsed;
}

}  // namespace cast_receiver
