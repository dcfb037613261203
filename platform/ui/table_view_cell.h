#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace ui {

enum class TableViewCellSelectionStyle { None, Default };

// What cells and section header or footer views share: a reuse identifier, a
// content view filling the view (subclasses put their views there, also from
// their constructors) and a text label made on first use.
class ReusableContentView : public View {
public:
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    const ViewRef& contentView()
    {
        attachContentView();
        return contentView_;
    }
    const std::shared_ptr<Label>& textLabel();
    // Called before the table hands the view out again.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    std::shared_ptr<View> hitTest(Point point, const TouchEvent* event) override;

protected:
    using LabelFont = Font (*)(double pointSize);
    ReusableContentView(std::string reuseIdentifier, LabelFont labelFont, double labelFontSize);
    // The content view joins the view once the view is owned (not while constructing).
    void attachContentView();
    // Where the content view goes among the subviews.
    virtual std::size_t contentViewIndex() const { return 0; }

    ViewRef contentView_;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<Label> textLabel_;
    LabelFont labelFont_;
    double labelFontSize_;
};

// A row of a table: the content view and text label, and a selected
// background shown while selected or highlighted. Self-sizing rows measure
// the content view.
class TableViewCell : public ReusableContentView {
public:
    explicit TableViewCell(std::string reuseIdentifier = {});

    ViewRef selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewRef view);
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Default;

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    void prepareForReuse() override;

    // The hairline at the bottom of the row that its table sets: hidden, or
    // in the colour from `leftInset` points to the right edge.
    void setSeparator(bool shown, const Color& color, double leftInset);
    const ViewRef& separatorView() const { return separatorView_; }

    void layoutSubviews() override;
    Size fittingSize(Size targetSize) override;

protected:
    std::size_t contentViewIndex() const override { return selectedBackgroundView_ ? 1 : 0; }

private:
    void showSelection();

    ViewRef selectedBackgroundView_;
    ViewRef separatorView_;
    double separatorInset_ = 0;
    bool selected_ = false;
    bool highlighted_ = false;
};

// A section header or footer view of a table, reusable like cells.
class TableViewHeaderFooterView : public ReusableContentView {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});
};

using TableViewCellRef = std::shared_ptr<TableViewCell>;

}  // namespace ui
