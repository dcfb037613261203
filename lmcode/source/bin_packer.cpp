/*
 * Queued rectangles are sorted, then laid out in horizontal rows that are stacked down a page
 * until a new page is needed. Each row is a binary tree of free areas: an area that takes a
 * rectangle is cut until one piece has exactly its size. Call addRect for each rectangle, then
 * pack, then getRect with the ids; pages keep the last result until the next pack, even across
 * reset.
 */
#include "lmcode/source/bin_packer.h"

#include "lmcode/source/log.h"

namespace lm {

namespace {

// Stable merge sort with the packer's order: a comes before b when their
// widths differ and a is taller. That order is not transitive, so the
// standard sorts (which require a strict weak order) are not used.
template <typename T, typename Before>
void mergeSort(std::vector<T>& items, Before before)
{
    if (items.size() < 2) {
        return;
    }
    const auto middle = items.begin() + std::ptrdiff_t(items.size() / 2);
    std::vector<T> left(items.begin(), middle);
    std::vector<T> right(middle, items.end());
    mergeSort(left, before);
    mergeSort(right, before);
    std::size_t l = 0, r = 0, out = 0;
    while (l < left.size() && r < right.size()) {
        // The right item goes first only when it is strictly before the left one, so undecided
        // pairs keep their order.
        items[out++] = before(right[r], left[l]) ? right[r++] : left[l++];
    }
    while (l < left.size()) {
        items[out++] = left[l++];
    }
    while (r < right.size()) {
        items[out++] = right[r++];
    }
}

}  // namespace

BinPacker::Node* BinPacker::Node::insert(unsigned w, unsigned h)
{
    if (used) {
        return nullptr;
    }
    // A split area holds no rectangle itself; its second part is tried once the first has refused.
    if (first) {
        Node* placed = first->insert(w, h);
        return placed != nullptr ? placed : second->insert(w, h);
    }
    if (width < w || height < h) {
        return nullptr;
    }
    if (width == w && height == h) {
        used = true;
        return this;
    }
    const auto child = [](unsigned cx, unsigned cy, unsigned cw, unsigned ch) {
        auto node = std::make_unique<Node>();
        node->x = cx;
        node->y = cy;
        node->width = cw;
        node->height = ch;
        return node;
    };
    // The cut runs across the side with more space left over, so the larger remainder stays in one
    // piece. The first part then matches the rectangle in one dimension and needs at most one more
    // cut. A 30 × 20 rectangle in a 100 × 20 row leaves 70 × 20 at x + 30.
    if (height - h < width - w) {
        first = child(x, y, w, height);
        second = child(x + w, y, width - w, height);
    } else {
        first = child(x, y, width, h);
        second = child(x, y + h, width, height - h);
    }
    return first->insert(w, h);
}

BinPacker::BinPacker(unsigned width, unsigned height, unsigned pad)
    : pageWidth(width), pageHeight(height), padding(pad)
{
}

int BinPacker::addRect(const Rect& rect)
{
    const int id = nextId++;
    const unsigned width = unsigned(rect.width);
    const unsigned height = unsigned(rect.height);
    if (width + padding > pageWidth) {
        log("BinPacker: a rectangle %u wide does not fit a page %u wide with padding %u; not placed", width,
            pageWidth, padding);
        return id;
    }
    pending.push_back({width, height, id});
    return id;
}

void BinPacker::pack()
{
    pages.clear();
    // Equal widths count as undecided: 80 × 10, 80 × 30, 50 × 40 becomes 50 × 40, 80 × 10, 80 ×
    // 30.
    mergeSort(pending, [](const Pending& a, const Pending& b) { return a.width != b.width && a.height > b.height; });
    pages.emplace_back();
    unsigned y = 0;
    while (!pending.empty()) {
        // The front rectangle sets the row's height and fits its width because addRect refused
        // wider ones, so each pass removes at least one and the loop ends.
        const unsigned rowHeight = padding + pending.front().height;
        if (y + rowHeight >= pageHeight) {
            pages.emplace_back();
            y = 0;
        }
        Page& page = pages.back();
        page.rows.push_back(std::make_unique<Node>());
        Node& row = *page.rows.back();
        row.x = 0;
        row.y = y;
        row.width = pageWidth;
        row.height = rowHeight;
        for (auto it = pending.begin(); it != pending.end();) {
            if (Node* node = row.insert(it->width + padding, it->height + padding)) {
                node->id = it->id;
                // The nodes live on the heap, so these pointers stay valid when the page list
                // grows.
                page.placed[it->id] = node;
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        y += rowHeight;
    }
}

Rect BinPacker::getRect(int id, int& page) const
{
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (auto found = pages[index].placed.find(id); found != pages[index].placed.end()) {
            const Node& node = *found->second;
            page = int(index);
            // The node's size includes the padding. With padding 4, a 24 × 14 node at (0, 0) gives
            // (2, 2, 20, 10).
            const unsigned half = padding / 2;
            return Rect(float(node.x + half), float(node.y + half), float(node.width - padding),
                        float(node.height - padding));
        }
    }
    return Rect(0, 0, 0, 0);
}

void BinPacker::reset()
{
    pending.clear();
    nextId = 0;
}

}  // namespace lm
