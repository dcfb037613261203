// The MIME writer's header fields: whatever the sender, recipients, subject,
// message ID and attachment names hold, the message has exactly the header
// fields it is meant to have, every line ends in CRLF with no other CR or LF,
// the parts keep their boundaries, and every recipient stays one recipient.
#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "platform/mail/mime_message.h"

using ovl_fuzz::require;

namespace {

constexpr const char* kBoundary = "ovl-b-1";

std::vector<std::string> lines(const std::string& message)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = message.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(message.substr(start, end - start));
    require(start == message.size());
    return out;
}

// The names of the header fields of the block starting at `line`, which is
// left on the blank line that ends the block.
std::vector<std::string> fieldNames(const std::vector<std::string>& all, std::size_t& line)
{
    std::vector<std::string> names;
    for (; line < all.size() && !all[line].empty(); ++line) {
        const std::string& text = all[line];
        if (text[0] == ' ' || text[0] == '\t') {
            require(!names.empty());
            continue;
        }
        const auto colon = text.find(':');
        require(colon != std::string::npos);
        names.push_back(text.substr(0, colon));
    }
    require(line < all.size());
    return names;
}

// The mailboxes of an address-list field of the main header: its value
// unfolded and cut at the commas outside quoted strings and angle brackets
// (a quoted local part may stand inside the brackets).
std::size_t mailboxCount(const std::vector<std::string>& all, const std::string& name)
{
    std::string value;
    for (std::size_t line = 0; line < all.size() && !all[line].empty(); ++line) {
        if (!all[line].starts_with(name + ":")) continue;
        value = all[line].substr(name.size() + 1);
        while (line + 1 < all.size() && !all[line + 1].empty() && (all[line + 1][0] == ' ' || all[line + 1][0] == '\t'))
            value += all[++line];
        break;
    }
    std::size_t count = 1;
    bool quoted = false, angle = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted && c == '\\') ++i;
        else if (c == '"') quoted = !quoted;
        else if (!quoted && c == '<') angle = true;
        else if (!quoted && c == '>') angle = false;
        else if (!quoted && !angle && c == ',') ++count;
    }
    require(!quoted && !angle);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = ovl_fuzz::fields(ovl_fuzz::text(data, size));
    const auto field = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    mail::MimeMessage message;
    message.from = field(0);
    message.subject = field(1);
    message.to = {field(2)};
    if (parts.size() > 8) message.to.push_back(field(8));
    if (parts.size() > 3) message.cc = {field(3)};
    if (parts.size() > 4) message.bcc = {field(4)};
    message.body = "Thank you for watching.";
    message.attachments.push_back({foundation::Data{'o', 'v', 'l'}, field(5), field(6)});
    const std::string text = message.render(0, field(7), kBoundary);
    const auto all = lines(text);
    for (const auto& line : all) require(line.find_first_of("\r\n") == std::string::npos);

    std::size_t line = 0;
    std::vector<std::string> expected{"From", "Date", "Message-ID", "To"};
    if (!message.cc.empty()) expected.push_back("Cc");
    expected.insert(expected.end(), {"Subject", "MIME-Version", "Content-Type"});
    require(fieldNames(all, line) == expected);
    const std::string separator = std::string("--") + kBoundary;
    const std::vector<std::vector<std::string>> partFields{
        {"Content-Type", "Content-Transfer-Encoding"},
        {"Content-Type", "Content-Disposition", "Content-Transfer-Encoding"}};
    for (const auto& wanted : partFields) {
        while (line < all.size() && all[line] != separator) ++line;
        require(line < all.size());
        ++line;
        require(fieldNames(all, line) == wanted);
    }
    require(std::count(all.begin(), all.end(), separator) == 2);
    require(std::count(all.begin(), all.end(), separator + "--") == 1);

    require(mailboxCount(all, "To") == message.to.size());
    if (!message.cc.empty()) require(mailboxCount(all, "Cc") == message.cc.size());
    return 0;
}
