/*
 * Checks a response from the cheapest test to the dearest: status, then content type, then
 * decoding the body. The first failure ends the work with an error that carries the response's
 * URL.
 */
#include "platform/net/image_response_serializer.h"

#include "platform/foundation/string_compare.h"
#include "platform/net/http_status_text.h"
#include "platform/net/url_error.h"

namespace net {
namespace {

bool isImageContentType(const std::optional<std::string>& contentType)
{
    // A missing header passes and leaves the verdict to the decoder. Searching backwards from
    // position 0 can match only at the start, so "Image/PNG" passes once lowercased and
    // "text/image/" does not.
    return !contentType || foundation::lowercased(*contentType).rfind("image/", 0) == 0;
}

}  // namespace

std::shared_ptr<ImageResponseSerializer> ImageResponseSerializer::defaultSerializer()
{
    static auto serializer = std::make_shared<ImageResponseSerializer>();
    return serializer;
}

ImageRef ImageResponseSerializer::imageForResponse(const URLResponse& response, std::vector<std::uint8_t> body,
                                                   foundation::Error* error) const
{
    // Returns null so that each check can leave in one statement; a caller that wants no details
    // may pass a null error.
    auto fail = [&](URLErrorCode code, const std::string& message) -> ImageRef {
        if (error) *error = urlError(code, message, response.url);
        return nullptr;
    };
    // A 404 gives "Request failed: not found (404)".
    if (response.statusCode < 200 || response.statusCode > 299)
        return fail(URLErrorCode::BadServerResponse, "Request failed: " +
                                                         localizedStringForStatusCode(response.statusCode) + " (" +
                                                         std::to_string(response.statusCode) + ")");
    const auto contentType = response.valueForHeaderField("Content-Type");
    // The check fails only when a header is present, so dereferencing contentType in the message
    // is valid.
    if (!isImageContentType(contentType))
        return fail(URLErrorCode::CannotDecodeContentData, "Request failed: unacceptable content-type: " + *contentType);
    auto image = Image::fromData(std::move(body));
    if (!image) return fail(URLErrorCode::CannotDecodeContentData, "The image data could not be decoded");
    return image;
}

}  // namespace net
