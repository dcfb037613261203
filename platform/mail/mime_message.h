#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace mail {

struct MailAttachment {
    foundation::Data data;
    std::string mimeType;
    std::string fileName;
};

// One composed mail, written as an RFC 5322 message in ASCII only: From,
// Date, Message-ID, To and Cc as mailboxes, the subject and display names as
// RFC 2047 encoded words when they need it, attachment names as RFC 2231
// parameters, header lines folded at 78 characters; a multipart/mixed body
// when it has attachments, text and attachments in base64. Bcc recipients are
// never written into the message: they travel in the envelope only. Header
// values lose their line breaks so a recipient or subject can never add
// headers of its own.
struct MimeMessage {
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;

    // `date` in seconds since 1970; `messageID` without angle brackets;
    // `boundary` separates the parts.
    std::string render(double date, const std::string& messageID, const std::string& boundary) const;
    // The sender and every recipient's address (To, Cc and Bcc), as a mail
    // transport needs them: {"from": ..., "recipients": [...]}.
    foundation::Value envelope() const;
    // Why the first address that cannot be written (sender or any
    // recipient) cannot be, or nothing: a message is sent only without one.
    std::optional<std::string> addressProblem() const;
};

}  // namespace mail
