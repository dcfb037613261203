#pragma once

#include <map>
#include <memory>
#include <vector>

#include "lmcode/source/rect.h"

namespace lm {

// Places rectangles on pages of a fixed size, row by row, each row a
// guillotine tree. Rectangles are sorted tallest first (among different
// widths) before packing; every rectangle gets padding around it.
class BinPacker {
public:
    struct Node {
        // Places a w × h rectangle in this subtree; the node that holds it, or null.
        Node* insert(unsigned w, unsigned h);

        unsigned x = 0, y = 0, width = 0, height = 0;
        int id = -1;
        bool used = false;
        std::unique_ptr<Node> first;
        std::unique_ptr<Node> second;
    };

    BinPacker(unsigned pageWidth, unsigned pageHeight, unsigned padding);

    // Queues a rectangle of the rect's width and height (truncated) and
    // returns its id. One wider than the page minus the padding could never
    // be placed: it is refused (logged, never placed) but still uses an id,
    // so ids keep counting the rectangles added.
    int addRect(const Rect& rect);
    // Places every queued rectangle on fresh pages; the queue is empty after.
    void pack();
    int getNumPages() const { return int(pages.size()); }
    // The rectangle without its padding, and its page; (0, 0, 0, 0) and the
    // page untouched for an id that was not placed.
    Rect getRect(int id, int& page) const;
    // Empties the queue and starts ids at 0 again.
    void reset();

private:
    struct Pending {
        unsigned width, height;
        int id;
    };
    struct Page {
        std::vector<std::unique_ptr<Node>> rows;
        std::map<int, Node*> placed;
    };

    unsigned pageWidth;
    unsigned pageHeight;
    unsigned padding;
    int nextId = 0;
    std::vector<Pending> pending;
    std::vector<Page> pages;
};

}  // namespace lm
