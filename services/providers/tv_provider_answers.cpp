/*
 * Turns the lookup service's XML bodies into values. Each reader first parses the body and gives
 * up with an empty outer optional if that fails, then searches the whole tree by XPath and copies
 * what it finds into owned strings and numbers. Callers therefore have to tell two kinds of
 * nothing apart: an unusable document, and a usable one without the wanted element.
 */
#include "services/providers/tv_provider_answers.h"

#include <pugixml.hpp>

#include <charconv>
#include <memory>

namespace ovl::tv_provider_answers {

namespace {

// The document of a body, or nothing when it is no XML document or names a
// document type. Entities other than the five predefined ones are never
// expanded, and nothing outside the body is read.
std::unique_ptr<pugi::xml_document> parse(std::string_view body)
{
    auto document = std::make_unique<pugi::xml_document>();
    // By default pugixml skips a document type silently; parse_doctype keeps it as a node, which
    // the loop below needs in order to refuse it. The encoding is fixed to UTF-8 rather than
    // detected.
    const auto result = document->load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_doctype,
                                              pugi::encoding_utf8);
    if (!result || !document->document_element()) return nullptr;
    for (auto node : document->children())
        if (node.type() == pugi::node_doctype) return nullptr;
    return document;
}

// Reads a whole element as one decimal number, ignoring white space around it: " 42 " gives 42,
// while "42a", "+5", an empty text and a value too large for 64 bits give nothing.
std::optional<std::int64_t> number(const pugi::xml_node& element)
{
    if (!element) return std::nullopt;
    std::string_view text = element.text().get();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    // For " 42 " the first and last kept positions are 1 and 2, so the length is 2 - 1 + 1 = 2.
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A missing child yields an empty string, because pugixml's null nodes can be read like real ones.
std::string text(const pugi::xml_node& parent, const char* child) { return parent.child(child).text().get(); }

}  // namespace

std::optional<std::optional<std::int64_t>> serviceIdentifier(std::string_view body)
{
    const auto document = parse(body);
    if (!document) return std::nullopt;
    // An element whose text is not a number is passed over and the search goes on.
    for (const auto& match : document->select_nodes("//kpiid"))
        if (auto value = number(match.node())) return std::optional<std::int64_t>(value);
    // The typed empty optional fills the outer one; a plain nullopt here would report a bad
    // document instead.
    return std::optional<std::int64_t>();
}

std::optional<std::vector<OVLTVProvider>> providers(std::string_view body)
{
    const auto document = parse(body);
    if (!document) return std::nullopt;
    std::vector<OVLTVProvider> list;
    for (const auto& match : document->select_nodes("//provider")) {
        const auto element = match.node();
        // An entry without a readable client number stays in the list, with no value in that
        // field.
        list.push_back({number(element.child("clientid")), text(element, "name")});
    }
    sortByName(list);
    return list;
}

std::optional<std::optional<OVLTVExtendedDetailTVProvider>> providerMessage(std::string_view body,
                                                                             const std::string& name)
{
    const auto document = parse(body);
    if (!document) return std::nullopt;
    for (const auto& match : document->select_nodes("//clientinfo")) {
        const auto element = match.node();
        const auto clientID = number(element.child("clientid"));
        // Unlike in the list, an entry without a client number is skipped here.
        if (!clientID) continue;
        OVLTVExtendedDetailTVProvider provider;
        provider.clientID = clientID;
        provider.name = name;
        provider.phone = text(element, "provider_phone");
        provider.netID = number(element.child("sd_netid"));
        provider.affiliate = text(element, "sd_affiliate");
        provider.channel = text(element, "sd_channel");
        provider.heading = text(element, "sd_heading");
        provider.message = text(element, "sd_message");
        return std::optional<OVLTVExtendedDetailTVProvider>(std::move(provider));
    }
    return std::optional<OVLTVExtendedDetailTVProvider>();
}

std::optional<std::optional<std::string>> requestResult(std::string_view body)
{
    const auto document = parse(body);
    if (!document) return std::nullopt;
    const auto match = document->select_node("//request/result");
    // A missing element gives no value, whereas one that is present but empty gives an empty
    // string.
    if (!match) return std::optional<std::string>();
    return std::optional<std::string>(match.node().text().get());
}

}  // namespace ovl::tv_provider_answers
