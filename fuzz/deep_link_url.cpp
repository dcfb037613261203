// The deep-link and sharing-URL parsers: any text, read as a URL, parses or
// fails with an error; a sharing URL that converts gives a deep link that
// parses back to the same content.
#include "fuzz/fuzz_input.h"
#include "services/data/deep_link_url.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = ovl_fuzz::text(data, size);
    (void)ovl::ovl_queryParameters(std::string(text));
    const auto url = foundation::Url::parse(text);
    std::string host, contentType, source;
    std::optional<std::int64_t> contentID;
    foundation::Error error;
    if (!ovl::ovl_parseDeepLinkURL(url, &host, &contentType, &contentID, &source, &error))
        require(error.code() != 0);
    std::string sharingHost, sharingType;
    std::optional<std::int64_t> sharingID;
    const bool shared = ovl::ovl_parseSharingURL(url, &sharingHost, &sharingType, &sharingID, &error);
    const auto deepLink = ovl::ovl_parseIntoDeepLinkFromSharingURL(url, "fuzz");
    require(shared == deepLink.has_value());
    if (!deepLink) return 0;
    require(ovl::ovl_parseDeepLinkURL(deepLink, &host, &contentType, &contentID, &source, &error));
    require(contentType == sharingType && contentID == sharingID && source == "fuzz");
    return 0;
}
