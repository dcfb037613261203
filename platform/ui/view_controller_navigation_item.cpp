#include "platform/ui/view_controller_navigation_item.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, std::function<void()> action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->title = std::move(title);
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(ImageRef image, std::function<void()> action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->image = std::move(image);
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(ViewRef view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->customView = std::move(view);
    return item;
}

void NavigationItem::setTitle(const std::string& title)
{
    title_ = title;
    notify();
}

void NavigationItem::setTitleView(ViewRef view)
{
    titleView_ = std::move(view);
    notify();
}

void NavigationItem::setLeftBarButtonItems(std::vector<BarButtonItemRef> items, bool)
{
    left_ = std::move(items);
    notify();
}

void NavigationItem::setRightBarButtonItems(std::vector<BarButtonItemRef> items, bool)
{
    right_ = std::move(items);
    notify();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    hidesBackButton_ = hides;
    notify();
}

}  // namespace ui
