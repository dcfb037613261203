#pragma once

#include <string>

#include "platform/ui/collection_view_layout.h"
#include "platform/ui/view.h"

namespace ui {

// An item of a collection view: a content view filling it, reusable by
// identifier; it takes its place and look from the layout's attributes.
class CollectionViewCell : public View {
public:
    CollectionViewCell();

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    // Subclasses put their views here (also from their constructors).
    const ViewRef& contentView()
    {
        attachContentView();
        return contentView_;
    }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    virtual void prepareForReuse();
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);
    const CollectionViewLayoutAttributes& layoutAttributes() const { return attributes_; }

    void layoutSubviews() override;
    std::shared_ptr<View> hitTest(Point point, const TouchEvent* event) override;

private:
    void attachContentView();

    std::string reuseIdentifier_;
    ViewRef contentView_;
    CollectionViewLayoutAttributes attributes_;
    bool selected_ = false;
    bool highlighted_ = false;
};

using CollectionViewCellRef = std::shared_ptr<CollectionViewCell>;

}  // namespace ui
