/*
 * Listens on a local socket in the runtime directory, hands each request's dictionary to
 * OVLWatchKitUtilities and sends the answer back through the server's reply.
 */
#include "services/data/watch_kit_endpoint.h"

#include "platform/foundation/standard_directories.h"

namespace ovl {

std::string OVLWatchKitEndpoint::socketPath()
{
    return foundation::standardDirectoryPath(foundation::StandardDirectory::Runtime) + "/" + kSocketName;
}

std::unique_ptr<net::LocalRequestServer> OVLWatchKitEndpoint::listen(OVLWatchKitApplication application,
                                                                     foundation::Error* error)
{
    return net::LocalRequestServer::listen(
        socketPath(),
        [application](const foundation::Value& request, net::LocalRequestServer::Reply reply) {
            // The answer callback holds its own copy of reply, so it does not depend on the
            // request callback's variables still being there.
            OVLWatchKitUtilities::applicationHandleWatchKitExtensionRequest(
                application, request.asDictionary(),
                [reply](const foundation::Dictionary& answer) { reply(foundation::Value(answer)); });
        },
        error);
}

}  // namespace ovl
