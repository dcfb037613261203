#pragma once

#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/label.h"

namespace ovl {

// A wrapping label that shows its whole text when it fits in the maximum
// height, else the longest run of whole words that fits with the
// truncation token after it ("… [+]").
class OVLTruncatingTextLabel : public ui::Label {
public:
    OVLTruncatingTextLabel();

    const ui::AttributedString& fullText() const { return fullText_; }
    void setFullText(const ui::AttributedString& text);
    const ui::AttributedString& truncationToken() const { return truncationToken_; }
    void setTruncationToken(const ui::AttributedString& token);
    double maximumTextHeight() const { return maximumTextHeight_; }
    void setMaximumTextHeight(double height);
    // Whether the shown text is cut (the token shows).
    bool isTruncated() const { return truncated_; }

    void setPreferredMaxLayoutWidth(double width);

private:
    void refit();

    ui::AttributedString fullText_;
    ui::AttributedString truncationToken_;
    double maximumTextHeight_ = 1e6;
    double width_ = 0;
    bool truncated_ = false;
};

}  // namespace ovl
