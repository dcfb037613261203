#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace ui {

enum class TableViewCellSelectionStyle { None, Default };

// A row of a table: a content view filling it (subclasses put their views
// there), a text label made on first use, a selected background shown
// while selected or highlighted. Self-sizing rows measure the content view.
class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    // Subclasses put their views here (also from their constructors).
    const ViewRef& contentView()
    {
        attachContentView();
        return contentView_;
    }
    const std::shared_ptr<Label>& textLabel();
    ViewRef selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewRef view);
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Default;

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    Size fittingSize(Size targetSize) override;
    std::shared_ptr<View> hitTest(Point point, const TouchEvent* event) override;

private:
    void showSelection();
    // The content view joins the cell once the cell is owned (not while constructing).
    void attachContentView();

    std::string reuseIdentifier_;
    ViewRef contentView_;
    std::shared_ptr<Label> textLabel_;
    ViewRef selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

// A section header or footer view of a table, reusable like cells.
class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    const ViewRef& contentView()
    {
        attachContentView();
        return contentView_;
    }
    const std::shared_ptr<Label>& textLabel();
    virtual void prepareForReuse() {}
    void layoutSubviews() override;
    std::shared_ptr<View> hitTest(Point point, const TouchEvent* event) override;

private:
    void attachContentView();

    std::string reuseIdentifier_;
    ViewRef contentView_;
    std::shared_ptr<Label> textLabel_;
};

using TableViewCellRef = std::shared_ptr<TableViewCell>;

}  // namespace ui
