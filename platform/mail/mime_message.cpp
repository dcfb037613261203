#include "platform/mail/mime_message.h"

#include <ctime>

#include "platform/foundation/base64.h"

namespace mail {

namespace {

std::string joined(const std::vector<std::string>& values)
{
    std::string line;
    for (const auto& v : values) {
        if (!line.empty()) line += ", ";
        line += singleLineHeaderValue(v);
    }
    return line;
}

// Base64 in lines of 76 characters.
std::string base64Lines(std::string_view bytes)
{
    const std::string encoded = foundation::base64Encode(bytes);
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
    return out;
}

std::string rfc5322Date(double date)
{
    const std::time_t seconds = static_cast<std::time_t>(date);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

std::string quotedFileName(const std::string& name)
{
    std::string safe;
    for (char c : singleLineHeaderValue(name)) {
        if (c == '"' || c == '\\') safe += '\\';
        safe += c;
    }
    return "\"" + safe + "\"";
}

}  // namespace

std::string singleLineHeaderValue(const std::string& value)
{
    std::string line = value;
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

std::string encodedHeaderWord(const std::string& value)
{
    const std::string line = singleLineHeaderValue(value);
    for (unsigned char c : line) {
        if (c >= 0x80) return "=?UTF-8?B?" + foundation::base64Encode(line) + "?=";
    }
    return line;
}

std::string MimeMessage::render(double date, const std::string& boundary) const
{
    std::string out;
    out += "MIME-Version: 1.0\r\n";
    out += "Date: " + rfc5322Date(date) + "\r\n";
    if (!to.empty()) out += "To: " + joined(to) + "\r\n";
    if (!cc.empty()) out += "Cc: " + joined(cc) + "\r\n";
    if (!bcc.empty()) out += "Bcc: " + joined(bcc) + "\r\n";
    out += "Subject: " + encodedHeaderWord(subject) + "\r\n";
    const std::string textType = std::string(bodyIsHTML ? "text/html" : "text/plain") + "; charset=UTF-8";
    const std::string textPart = "Content-Type: " + textType + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                                 base64Lines(body);
    if (attachments.empty()) return out + textPart;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + textPart;
    for (const auto& a : attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + singleLineHeaderValue(a.mimeType) + "; name=" + quotedFileName(a.fileName) + "\r\n";
        out += "Content-Disposition: attachment; filename=" + quotedFileName(a.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(std::string_view(reinterpret_cast<const char*>(a.data.data()), a.data.size()));
    }
    return out + "--" + boundary + "--\r\n";
}

}  // namespace mail
