#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

namespace lm {

// The deepest nesting of elements a read accepts (the root is level 1).
inline constexpr int kMaxReadDepth = 256;

// A non-owning handle of one element, or an empty handle. The document it
// came from must outlive it. Every operation on an empty handle does nothing
// and reads as empty.
class XMLNode {
public:
    XMLNode() = default;
    explicit XMLNode(pugi::xml_node node) : node_(node) {}

    bool isValid() const { return bool(node_); }
    // The first child element of that name, or an empty handle.
    XMLNode getChild(const std::string& name) const;
    // Appends a child element and returns it (empty on an empty handle).
    XMLNode addChild(const std::string& name);

    // The value of the first text (or CDATA) child; empty when there is none.
    std::string getInnerString() const;
    // The whole text as a number (no blanks, no trailing characters). Text
    // that is not a number logs one line naming the node and gives 0, so a
    // damaged settings file cannot stop a start; an empty handle gives 0.
    int getInnerInt() const;
    float getInnerFloat() const;

    // Replaces every child by one text child with the text.
    void setInnerString(const std::string& text);
    // Sets the value of the first child (a new text child when there is none)
    // to the number: integers in decimal, floats as "%.9g" (nan, inf, -inf).
    void setInnerInt(int value);
    void setInnerFloat(float value);
    void setAttribute(const std::string& name, const std::string& value);

    pugi::xml_node getHandle() const { return node_; }

private:
    void setFirstChildValue(const std::string& text);

    pugi::xml_node node_;
};

// A shared handle of one parsed document: copies share it.
class XMLDocument {
public:
    // A new document holding one element, "root".
    XMLDocument();
    // Reads the file; on failure the document is empty.
    explicit XMLDocument(const std::string& path);

    // Replaces the document by the file's; a missing or malformed file, or
    // one nesting elements deeper than kMaxReadDepth, logs one line, leaves
    // the document empty and answers false.
    bool read(const std::string& path);
    // Saves with one tab per level of indentation, streamed to the file and
    // atomically: a failed write leaves the previous file as it was.
    bool write(const std::string& path) const;
    XMLNode getRootNode() const;

private:
    std::shared_ptr<pugi::xml_document> document_;
};

}  // namespace lm
