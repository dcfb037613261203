#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_attributes.h"
#include "platform/ui/view_controller_navigation_item.h"

namespace ui {

// The bar at the top of a navigation controller: the top screen's title in
// the middle, its left items (or a back button when there is a screen to go
// back to) and its right items. Items are laid out from the edges inwards.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kItemSpacing = 8;

    NavigationBar();

    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; setNeedsDisplay(); }
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color) { barTintColor_ = color; setNeedsDisplay(); }
    // An empty image draws no background (a transparent bar); none draws the default.
    ImageRef backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(ImageRef image) { backgroundImage_ = std::move(image); setNeedsDisplay(); }
    ImageRef shadowImage() const { return shadowImage_; }
    void setShadowImage(ImageRef image) { shadowImage_ = std::move(image); setNeedsDisplay(); }
    const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);

    // Shows the item; `backAction` set means a back button stands left.
    void showItem(NavigationItem* item, std::function<void()> backAction);
    NavigationItem* topItem() const { return item_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The views standing for the left and right items, in order from the edges.
    const std::vector<ViewRef>& leftItemViews() const { return leftViews_; }
    const std::vector<ViewRef>& rightItemViews() const { return rightViews_; }
    std::shared_ptr<Button> backButton() const { return backButton_; }

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(cairo_t* cr, const Rect& bounds) override;

private:
    void rebuild();

    NavigationItem* item_ = nullptr;
    std::function<void()> backAction_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::vector<ViewRef> leftViews_;
    std::vector<ViewRef> rightViews_;
    std::optional<Color> barTintColor_;
    ImageRef backgroundImage_;
    ImageRef shadowImage_;
    TextAttributes titleAttributes_;
    bool translucent_ = true;
};

}  // namespace ui
