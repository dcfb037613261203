/*
 * Loads an XML file into a shared pugixml tree, lets callers read and edit it through light
 * element handles, and saves it again. XMLDocument holds the tree; getRootNode gives the first
 * handle, and getChild or addChild steps down from there. A failed read leaves an empty tree whose
 * root is an empty handle, and that emptiness passes through further lookups until a getter
 * answers with an empty string or 0, so lookups can be chained without tests in between.
 */
#include "lmcode/source/xml.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <cmath>
#include <cstdio>

#include "platform/foundation/atomic_write.h"
#include "lmcode/source/log.h"

namespace lm {

namespace {

// Child elements ahead of the text are passed over. Without a text child the result is an empty
// node, whose value() is an empty string in pugixml, so callers need no test.
pugi::xml_node firstText(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) return child;
    }
    return {};
}

// lexical_cast takes the whole text or throws: "12" gives 12, while "12 " with its blank, an
// element without text and, for int, the out-of-range 3000000000 end in the log line and 0.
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

// Nine significant digits are enough for a float to read back as the same value: 0.1f becomes
// 0.100000001.
std::string floatText(float value)
{
    // Spelt out by hand because printf's text for NaN differs between C libraries; lexical_cast
    // reads these spellings back.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 9, double(value));
    return text;
}

// Hands pugixml's output straight to the file, so a save never holds the
// whole text in memory; a short write is remembered.
class FileWriter : public pugi::xml_writer {
public:
    explicit FileWriter(std::FILE* file) : file_(file) {}
    void write(const void* data, std::size_t size) override
    {
        // After the first short write the remaining chunks are dropped, and ok_ stays false to the
        // end.
        if (ok_ && std::fwrite(data, 1, size, file_) != size) ok_ = false;
    }
    bool ok() const { return ok_; }

private:
    std::FILE* file_;
    bool ok_ = true;
};

// Finds the deepest element without recursion (pugixml walks the tree in a loop).
class DepthWalker : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node&) override
    {
        deepest = std::max(deepest, depth());
        // Returning false ends the traversal at once, so a very deep tree is not walked to its
        // bottom; read then judges by deepest.
        return deepest <= kMaxReadDepth;
    }
    int deepest = 0;
};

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

// Child elements go too, and an empty text still leaves one empty text child.
void XMLNode::setInnerString(const std::string& text)
{
    if (!node_) return;
    while (node_.first_child()) node_.remove_child(node_.first_child());
    node_.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Children after the first stay, unlike in setInnerString.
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
    // An attribute that exists is reused; appending again would give the element two of the same
    // name.
    if (!attribute) attribute = node_.append_attribute(name.c_str());
    attribute.set_value(value.c_str());
}

XMLDocument::XMLDocument() : document_(std::make_shared<pugi::xml_document>())
{
    document_->append_child("root");
}

// The answer of read is dropped here, so a caller sees a failure by the root node being invalid.
XMLDocument::XMLDocument(const std::string& path) : document_(std::make_shared<pugi::xml_document>()) { read(path); }

bool XMLDocument::read(const std::string& path)
{
    // A fresh tree rather than a cleared one: copies made earlier keep the old tree and stop
    // sharing with this object.
    document_ = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result = document_->load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        // A parse error can leave the part parsed before it in the tree.
        document_->reset();
        lm::log("XML: parse error (file: %s) (error: %s)", path.c_str(), result.description());
        return false;
    }
    // Nesting this deep is no file of ours, and its tab indentation on the
    // next save would grow with the square of the depth.
    DepthWalker walker;
    document_->traverse(walker);
    if (walker.deepest > kMaxReadDepth) {
        document_->reset();
        lm::log("XML: parse error (file: %s) (error: elements nested deeper than %d levels)", path.c_str(),
                kMaxReadDepth);
        return false;
    }
    return true;
}

bool XMLDocument::write(const std::string& path) const
{
    foundation::AtomicFileWriter file(path);
    if (!file.isOpen()) return false;
    FileWriter writer(file.stream());
    document_->save(writer, "\t");
    // A short write skips commit altogether.
    return writer.ok() && file.commit();
}

// The default parse flags drop the declaration, comments and doctype, so the first child of a
// loaded document is its root element.
XMLNode XMLDocument::getRootNode() const { return XMLNode(document_->first_child()); }

}  // namespace lm
