#pragma once

#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace mail {

struct MailAttachment {
    foundation::Data data;
    std::string mimeType;
    std::string fileName;
};

// One composed mail, written as a MIME message (RFC 5322 headers, a
// multipart/mixed body when it has attachments; text and attachments in
// base64). Header values lose their line breaks so a recipient or subject
// can never add headers of its own.
struct MimeMessage {
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;

    // `date` in seconds since 1970; `boundary` separates the parts.
    std::string render(double date, const std::string& boundary) const;
};

// A header value on one line: CR and LF become spaces.
std::string singleLineHeaderValue(const std::string& value);
// The value as an RFC 2047 encoded word when it holds non-ASCII bytes.
std::string encodedHeaderWord(const std::string& value);

}  // namespace mail
