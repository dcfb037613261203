/*
 * Prepares a request with its header, timeout and optional login and returns it, leaving the
 * caller to start the transfer.
 */
#include "tablet/data/service_request.h"

#include "tablet/data/globals.h"

namespace OVL::Data {

lm::URL serviceRequest(const std::string& address)
{
    lm::URL url(address);
    url.addHeader("Accept: application/JSON");
    url.setTimeout(serviceRequestTimeout);
    if (OVL::useServerLogin) {
        url.setUser(OVL::serverUser);
        url.setPassword(OVL::serverPassword);
    }
    return url;
}

}  // namespace OVL::Data
