/*
 * Builds bar button items, turns them into views a bar can place, and stores what a navigation
 * item shows. The factories fill in just the fields their kind needs, and viewForBarButtonItem
 * later decides from those fields what to build. The NavigationItem setters here store the new
 * value first and then call notify(), so a change handler that reads the item back sees the new
 * state. They don't compare with the old value, so setting an equal one notifies too.
 */
#include "platform/ui/view_controller_navigation_item.h"

#include "platform/ui/button.h"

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

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace()
{
    auto item = std::make_shared<BarButtonItem>();
    item->isFlexibleSpace = true;
    return item;
}

ViewRef viewForBarButtonItem(const BarButtonItemRef& item)
{
    if (item->customView) return item->customView;
    auto button = std::make_shared<Button>(ButtonType::System);
    if (item->image) button->setImage(item->image);
    if (!item->title.empty()) button->setTitle(item->title);
    // Read once: a later change to the item's enabled flag doesn't reach a button already built.
    button->setEnabled(item->enabled);
    // The handler holds the item weakly, so the button doesn't keep it alive; once its owners drop
    // it, a tap does nothing.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addTarget(
        [weakItem](Control&) {
            if (auto i = weakItem.lock(); i && i->action) i->action();
        },
        ControlEventTouchUpInside);
    button->sizeToFit();
    return button;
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
