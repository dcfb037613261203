#include "lmcode/source/xml.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "lmcode/source/atomic_file.h"
#include "lmcode/source/log.h"

namespace lm {

namespace {

pugi::xml_node firstText(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) return child;
    }
    return {};
}

template <class Number>
Number readNumber(pugi::xml_node node, const char* kind)
{
    if (!node) return Number{};
    std::string text = firstText(node).value();
    try {
        return boost::lexical_cast<Number>(text);
    } catch (const boost::bad_lexical_cast&) {
        lm::log("XML: <%s> holds \"%s\", not %s; read as 0", node.name(), text.c_str(), kind);
        return Number{};
    }
}

std::string floatText(float value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 9, double(value));
    return text;
}

}  // namespace

XMLNode XMLNode::getChild(const std::string& name) const
{
    if (!node_) return {};
    return XMLNode(node_.child(name.c_str()));
}

XMLNode XMLNode::addChild(const std::string& name)
{
    if (!node_) return {};
    return XMLNode(node_.append_child(name.c_str()));
}

std::string XMLNode::getInnerString() const
{
    if (!node_) return {};
    return firstText(node_).value();
}

int XMLNode::getInnerInt() const { return readNumber<int>(node_, "an integer"); }

float XMLNode::getInnerFloat() const { return readNumber<float>(node_, "a number"); }

void XMLNode::setInnerString(const std::string& text)
{
    if (!node_) return;
    while (node_.first_child()) node_.remove_child(node_.first_child());
    node_.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void XMLNode::setFirstChildValue(const std::string& text)
{
    if (!node_) return;
    pugi::xml_node first = node_.first_child();
    if (!first) first = node_.append_child(pugi::node_pcdata);
    first.set_value(text.c_str());
}

void XMLNode::setInnerInt(int value) { setFirstChildValue(std::to_string(value)); }

void XMLNode::setInnerFloat(float value) { setFirstChildValue(floatText(value)); }

void XMLNode::setAttribute(const std::string& name, const std::string& value)
{
    if (!node_) return;
    pugi::xml_attribute attribute = node_.attribute(name.c_str());
    if (!attribute) attribute = node_.append_attribute(name.c_str());
    attribute.set_value(value.c_str());
}

XMLDocument::XMLDocument() : document_(std::make_shared<pugi::xml_document>())
{
    document_->append_child("root");
}

XMLDocument::XMLDocument(const std::string& path) : document_(std::make_shared<pugi::xml_document>()) { read(path); }

bool XMLDocument::read(const std::string& path)
{
    document_ = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result = document_->load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8);
    if (result) return true;
    document_->reset();
    lm::log("XML: parse error (file: %s) (error: %s)", path.c_str(), result.description());
    return false;
}

bool XMLDocument::write(const std::string& path) const
{
    std::ostringstream text;
    document_->save(text, "\t");
    std::string bytes = text.str();
    AtomicFile file(path);
    if (!file.isOpen()) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) return false;
    return file.commit();
}

XMLNode XMLDocument::getRootNode() const { return XMLNode(document_->first_child()); }

}  // namespace lm
