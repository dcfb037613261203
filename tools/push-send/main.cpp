/*
 * Checks a push payload, finds the application's socket and token in a registration file, sends
 * all of it as one local request and waits for the reply. The payload is checked before the
 * registration is read, so wrong use is reported even when no application has registered. The exit
 * status is 0 when the application says it delivered the push, 1 when there is no usable
 * registration, no answer or no delivery, and 2 on wrong use.
 */
#include <iostream>
#include <string>

#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/net/local_request_server.h"
#include "platform/sdk/push_notifications.h"

// Delivers a push payload to the running application of this home folder
// (OVL_HOME, else the XDG directories) through the push registration it
// published, and prints the application's answer as one JSON line.
namespace {

constexpr const char* kUsage =
    "usage: push-send [--registration FILE] [--opened] [--timeout SECONDS] PAYLOAD\n"
    "  PAYLOAD   the push's JSON object, e.g. '{\"aps\":{\"alert\":\"New episode\"},\"videoID\":42}'\n"
    "  --opened  the viewer opened the notification (the application comes to the front)\n";

// Returns the exit status for wrong use, so main can report and leave in one statement.
int usage(const std::string& error)
{
    std::cerr << "push-send: " << error << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string registrationFile = sdk::PushNotificationService::registrationFilePath();
    bool opened = false;
    double timeout = 10;
    std::string payloadText;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--registration" && i + 1 < argc) {
            registrationFile = argv[++i];
        } else if (arg == "--opened") {
            opened = true;
        } else if (arg == "--timeout" && i + 1 < argc) {
            timeout = std::atof(argv[++i]);
        } else if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (payloadText.empty()) {
            payloadText = arg;
        } else {
            return usage("one payload only");
        }
    }
    auto payload = foundation::parseJson(payloadText);
    // Valid JSON is not enough: a list or a bare number parses but is turned away here.
    if (!payload || !payload.value->isDictionary()) return usage("the payload is not a JSON object");
    auto registrationText = foundation::readFile(registrationFile);
    // A file that cannot be read becomes an empty parse result, so it meets the same test and
    // message as one with bad contents.
    auto registration = registrationText ? foundation::parseJson(*registrationText) : foundation::JsonParseResult{};
    if (!registration || !registration.value->isDictionary()) {
        std::cerr << "push-send: no application has registered for pushes (" << registrationFile << ")\n";
        return 1;
    }
    const auto& fields = registration.value->asDictionary();
    auto socket = fields.find("socket");
    auto token = fields.find("token");
    // Each find result is compared with end() before it is used. The socket must be a string,
    // while the token need only be present, as it is passed on unchanged.
    if (socket == fields.end() || !socket->second.isString() || token == fields.end()) {
        std::cerr << "push-send: the registration names no socket\n";
        return 1;
    }
    foundation::Error error;
    auto reply = net::sendLocalRequest(
        socket->second.asString(),
        foundation::Value::dictionary({{"token", token->second}, {"payload", *payload.value}, {"opened", opened}}),
        timeout, &error);
    if (!reply) {
        std::cerr << "push-send: no answer from the application: " << error.localizedDescription() << "\n";
        return 1;
    }
    std::cout << foundation::writeJson(*reply) << std::endl;
    const auto& answer = reply->asDictionary();
    auto delivered = answer.find("delivered");
    // Only a boolean true counts as delivered: a missing field, false or the text "true" gives 1.
    // The reply has been printed by then, so the reason can be read in either case.
    return delivered != answer.end() && delivered->second.isBool() && delivered->second.asBool() ? 0 : 1;
}
