/*
 * Fits wrapped text under a height limit by trial: each candidate is set on the label itself and
 * measured there, so the label's own text doubles as scratch space. The setters store their value
 * and then refit, so they can be called in any order.
 */
#include "phone/browse/truncating_text_label.h"

#include <vector>

namespace ovl {

namespace {

// The byte positions where a shorter text may end: before each space.
std::vector<std::size_t> wordEnds(const std::string& text)
{
    std::vector<std::size_t> ends;
    // Only the first space of a run counts: "ab  cd" gives the single end 2, so a cut leaves no
    // space before the token.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == ' ' && text[i - 1] != ' ') ends.push_back(i);
    return ends;
}

}  // namespace

OVLTruncatingTextLabel::OVLTruncatingTextLabel() { setNumberOfLines(0); }

void OVLTruncatingTextLabel::setFullText(const ui::AttributedString& text)
{
    fullText_ = text;
    refit();
}

void OVLTruncatingTextLabel::setTruncationToken(const ui::AttributedString& token)
{
    truncationToken_ = token;
    refit();
}

void OVLTruncatingTextLabel::setMaximumTextHeight(double height)
{
    maximumTextHeight_ = height;
    refit();
}

void OVLTruncatingTextLabel::setPreferredMaxLayoutWidth(double width)
{
    ui::Label::setPreferredMaxLayoutWidth(width);
    if (width == width_) return;
    width_ = width;
    refit();
}

void OVLTruncatingTextLabel::refit()
{
    auto fits = [this](const ui::AttributedString& text) {
        setAttributedText(text);
        // Until a positive width is set, the full text passes as fitting.
        return width_ <= 0 || sizeThatFits({width_, 1e6}).height <= maximumTextHeight_ + 0.5;
    };
    truncated_ = false;
    if (fits(fullText_)) return;
    const std::string& text = fullText_.string();
    const auto ends = wordEnds(text);
    const ui::TextAttributes attributes = fullText_.length() ? fullText_.attributesAt(0) : ui::TextAttributes{};
    auto cut = [&](std::size_t end) {
        ui::AttributedString shorter(text.substr(0, end), attributes);
        shorter.append(truncationToken_);
        return shorter;
    };
    // The longest word prefix that fits, by bisection over the word ends.
    std::size_t low = 0, high = ends.size();
    while (low < high) {
        // Rounding up keeps middle above low, so the loop ends: with low 0 and high 1 it tries the
        // first end instead of repeating low.
        const std::size_t middle = (low + high + 1) / 2;
        if (fits(cut(ends[middle - 1])))
            low = middle;
        else
            high = middle - 1;
    }
    truncated_ = true;
    // The last trial may have been one that was too tall, so the winner is set again.
    setAttributedText(low > 0 ? cut(ends[low - 1]) : truncationToken_);
}

}  // namespace ovl
