#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/net/image.h"
#include "platform/net/url_response.h"

namespace net {

// Turns an image download's response into an image: the status must be 2xx
// and the content type, when the server names one, an image type; the body
// must decode.
class ImageResponseSerializer {
public:
    virtual ~ImageResponseSerializer() = default;

    // The serializer the image downloads of the process use unless told otherwise.
    static std::shared_ptr<ImageResponseSerializer> defaultSerializer();

    // The image, or null with *error filled (a kURLErrorDomain error naming
    // the response's URL).
    virtual ImageRef imageForResponse(const URLResponse& response, std::vector<std::uint8_t> body,
                                      foundation::Error* error) const;
};

}  // namespace net
