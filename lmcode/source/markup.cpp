#include "lmcode/source/markup.h"

#include <cstdlib>
#include <sstream>

#include <pugixml.hpp>

#include "lmcode/source/color.h"
#include "lmcode/source/log.h"
#include "lmcode/source/utf8_decoding.h"

namespace lm {

namespace {

const char* const kWrapper = "SPECIAL_HOLDER_TAG_PLEASE_IGNORE";

struct Walk {
    const std::map<std::string, Font*>& fonts;
    Markup result;
    int codePoints = 0;

    void node(const pugi::xml_node& current)
    {
        if (current.type() == pugi::node_pcdata) {
            const std::string data = current.value();
            result.plainText += data;
            codePoints += utf8Length(data);
            return;
        }
        if (current.type() != pugi::node_element) {
            return;
        }
        const int start = codePoints;
        Dictionary attributes;
        if (auto font = fonts.find(current.name()); font != fonts.end()) {
            attributes.set("font", static_cast<void*>(font->second));
        }
        for (const pugi::xml_attribute& attribute : current.attributes()) {
            const std::string name = attribute.name();
            if (name == "tracking" || name == "leading") {
                attributes.set(name, std::strtof(attribute.value(), nullptr));
            } else if (name == "color") {
                Color color;
                if (color.set(std::string(attribute.value()))) {
                    attributes.set("color", color);
                }
            }
        }
        for (const pugi::xml_node& child : current.children()) {
            node(child);
        }
        result.ranges.push_back({start, codePoints, attributes});
    }
};

}  // namespace

Markup parseMarkup(const std::string& text, const std::map<std::string, Font*>& fonts)
{
    std::istringstream stream(std::string("<") + kWrapper + ">" + text + "</" + kWrapper + ">");
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load(stream, pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_escapes, pugi::encoding_utf8);
    if (!parsed) {
        log("Markup: %s at byte %td of the rich text", parsed.description(),
            parsed.offset - std::ptrdiff_t(std::string(kWrapper).size() + 2));
    }
    Walk walk{fonts, {}, 0};
    walk.node(document.first_child());
    return walk.result;
}

std::string escapeMarkup(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace lm
