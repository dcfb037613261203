/*
 * Turns a composed mail into message text and into the address list for its transport. render()
 * writes the headers through the header encoding functions, then either a single text part or a
 * multipart body with the text first and the attachments in order. It does not check addresses
 * itself, so addressProblem() has to be asked beforehand.
 */
#include "platform/mail/mime_message.h"

#include <ctime>

#include "platform/foundation/base64.h"
#include "platform/mail/header_encoding.h"

namespace mail {

namespace {

// Base64 in lines of 76 characters.
std::string base64Lines(std::string_view bytes)
{
    const std::string encoded = foundation::base64Encode(bytes);
    std::string out;
    // 100 encoded characters make one line of 76 and one of 24. Each line ends in CRLF, so a
    // boundary appended afterwards starts on a line of its own.
    for (std::size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
    return out;
}

std::string rfc5322Date(double date)
{
    const std::time_t seconds = static_cast<std::time_t>(date);
    std::tm utc{};
    // UTC, because the format writes the offset +0000 literally.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

// A media type as type/subtype of token characters; anything else is sent
// as application/octet-stream rather than let it add parameters.
std::string mediaType(const std::string& type)
{
    const auto slash = type.find('/');
    // Requires exactly one slash with text on both sides. "text/plain; charset=x" falls back
    // because of its semicolon and space, "text/" because its subtype is empty.
    const bool token = !type.empty() && slash != std::string::npos && slash > 0 && slash + 1 < type.size() &&
                       type.find('/', slash + 1) == std::string::npos &&
                       type.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$&^_.+-/") ==
                           std::string::npos;
    return token ? type : "application/octet-stream";
}

HeaderPieces withParameter(HeaderPieces value, const std::string& name, const std::string& parameterValue)
{
    // The semicolon joins the piece before, so a fold can fall between parameters but never ahead
    // of a semicolon. A long value arrives as several sections, each becoming a piece here.
    // `value` must not be empty, since its last piece is extended.
    for (auto& piece : parameter(name, parameterValue)) {
        value.back() += ";";
        value.push_back(std::move(piece));
    }
    return value;
}

}  // namespace

std::string MimeMessage::render(double date, const std::string& messageID, const std::string& boundary) const
{
    std::string out;
    out += foldedHeader("From", mailbox(from));
    out += foldedHeader("Date", {rfc5322Date(date)});
    out += foldedHeader("Message-ID", {"<" + singleLineHeaderValue(messageID) + ">"});
    if (!to.empty()) out += foldedHeader("To", mailboxList(to));
    if (!cc.empty()) out += foldedHeader("Cc", mailboxList(cc));
    out += foldedHeader("Subject", unstructuredText(subject));
    out += "MIME-Version: 1.0\r\n";
    // Begins with its own headers, so it fits both places: without attachments they complete the
    // message's header block, otherwise they follow the first boundary line.
    const std::string textPart =
        foldedHeader("Content-Type", {bodyIsHTML ? "text/html;" : "text/plain;", "charset=UTF-8"}) +
        "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(body);
    if (attachments.empty()) return out + textPart;
    // The extra CRLF is the blank line that ends the message headers.
    out += foldedHeader("Content-Type", withParameter({"multipart/mixed"}, "boundary", boundary)) + "\r\n";
    out += "--" + boundary + "\r\n" + textPart;
    for (const auto& a : attachments) {
        out += "--" + boundary + "\r\n";
        out += foldedHeader("Content-Type", withParameter({mediaType(a.mimeType)}, "name", a.fileName));
        out += foldedHeader("Content-Disposition", withParameter({"attachment"}, "filename", a.fileName));
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(std::string_view(reinterpret_cast<const char*>(a.data.data()), a.data.size()));
    }
    return out + "--" + boundary + "--\r\n";
}

std::optional<std::string> MimeMessage::addressProblem() const
{
    // The qualifier is needed: inside this member the plain name would find the member itself, not
    // the function for a single recipient.
    if (auto problem = mail::addressProblem(from)) return problem;
    for (const auto* list : {&to, &cc, &bcc})
        for (const auto& recipient : *list)
            if (auto problem = mail::addressProblem(recipient)) return problem;
    return std::nullopt;
}

foundation::Value MimeMessage::envelope() const
{
    foundation::Array recipients;
    // Order is To, Cc, Bcc, and an address given twice is listed twice.
    for (const auto* list : {&to, &cc, &bcc})
        for (const auto& recipient : *list) recipients.emplace_back(addressOf(recipient));
    return foundation::Value(foundation::Dictionary{{"from", foundation::Value(addressOf(from))},
                                                    {"recipients", foundation::Value(std::move(recipients))}});
}

}  // namespace mail
