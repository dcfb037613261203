#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace ui {

// A button of a navigation bar or a toolbar: a title or an image the bar
// draws, or a custom view the bar only places. The action runs when the
// bar's button for it is tapped. A flexible space (toolbars only) is no
// button: it takes the room the buttons leave.
class BarButtonItem {
public:
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, std::function<void()> action);
    static std::shared_ptr<BarButtonItem> withImage(ImageRef image, std::function<void()> action);
    static std::shared_ptr<BarButtonItem> withCustomView(ViewRef view);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    std::string title;
    ImageRef image;
    ViewRef customView;
    std::function<void()> action;
    bool enabled = true;
    bool isFlexibleSpace = false;
};

using BarButtonItemRef = std::shared_ptr<BarButtonItem>;

// The view a bar shows for a button item: its custom view, or a system
// button sized to its title or image that runs the item's action.
ViewRef viewForBarButtonItem(const BarButtonItemRef& item);

// What a navigation bar shows for one screen: its title (or title view), the
// left and right bar button items, and whether the back button is hidden.
class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    ViewRef titleView() const { return titleView_; }
    void setTitleView(ViewRef view);
    const std::vector<BarButtonItemRef>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<BarButtonItemRef> items, bool animated = false);
    const std::vector<BarButtonItemRef>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<BarButtonItemRef> items, bool animated = false);
    BarButtonItemRef rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(BarButtonItemRef item) { setRightBarButtonItems(item ? std::vector{item} : std::vector<BarButtonItemRef>{}); }
    BarButtonItemRef leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(BarButtonItemRef item) { setLeftBarButtonItems(item ? std::vector{item} : std::vector<BarButtonItemRef>{}); }
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // Called after every change (the bar that shows the item refreshes).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void notify()
    {
        if (changed_) changed_();
    }

    std::string title_;
    ViewRef titleView_;
    std::vector<BarButtonItemRef> left_;
    std::vector<BarButtonItemRef> right_;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;
};

}  // namespace ui
