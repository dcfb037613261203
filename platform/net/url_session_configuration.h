#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/net/http_header.h"

namespace net {

// Runs a block on the thread that owns a session's results. The default hands
// it to the main queue.
using HandBack = std::function<void(std::function<void()>)>;

struct URLSessionConfiguration {
    // Names a background session; it reports the end of its events
    // (didFinishEventsForBackgroundSession) when its last task ends.
    std::string identifier;
    bool background = false;
    // The application-group container the session's downloads are meant for.
    std::string sharedContainerIdentifier;
    // Longest wait for the next byte of a response (and for the connection).
    double timeoutIntervalForRequest = 60;
    // Longest time for a whole task.
    double timeoutIntervalForResource = 7 * 24 * 3600;
    HeaderFields additionalHeaders;
    // Where download tasks write their temporary files; the system's
    // temporary directory when empty.
    std::filesystem::path downloadDirectory;
    HandBack handBack;

    static URLSessionConfiguration defaultConfiguration() { return {}; }
    static URLSessionConfiguration backgroundConfiguration(std::string identifier)
    {
        URLSessionConfiguration configuration;
        configuration.identifier = std::move(identifier);
        configuration.background = true;
        return configuration;
    }
};

}  // namespace net
