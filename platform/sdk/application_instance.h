#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/value.h"
#include "platform/net/local_request_server.h"

namespace sdk {

// One running application per home folder. The first instance holds a lock
// in the runtime directory ("application.lock") and listens on
// "application.sock" there (owner-only); a later one hands its request to
// it and ends. Requests are JSON objects:
//   {"openURL": URL}                a link for the application delegate
//   {"continueActivity": ACTIVITY}  a published user activity to take up
//   {"activityContinued": ID}       another instance took up our activity
//   {"activate": true}              nothing to hand on
class ApplicationInstance {
public:
    static constexpr const char* kSocketName = "application.sock";
    static constexpr const char* kLockFileName = "application.lock";

    // Takes the lock; true when this process is the first instance. The
    // lock lasts as long as the process.
    static bool becomeFirstInstance(foundation::Error* error);
    static std::string socketPath();

    // Listens for requests until the returned server is destroyed; each one
    // is delivered on the main thread.
    static std::unique_ptr<net::LocalRequestServer> listen(foundation::Error* error);

    // Sends a request to the first instance, waiting up to `timeout` seconds
    // for it to answer (it may still be starting).
    static std::optional<foundation::Value> send(const std::string& socketPath, const foundation::Value& request,
                                                 double timeout, foundation::Error* error);

    // Carries a request out in this process (main thread): the URL goes to
    // the application delegate's openURL, the activity to its continuation.
    // False when the request is not one of the kinds above.
    static bool deliver(const foundation::Value& request);
};

}  // namespace sdk
