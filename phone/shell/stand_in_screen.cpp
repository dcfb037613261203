/*
 * Shows a centred, uppercased title and stores the item, video or sharing values handed to it.
 * Setters may run before or after the view loads: showTitle() keeps the title in the controller,
 * and loadView() copies it into the label later.
 */
#include "phone/shell/stand_in_screen.h"

#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/screen.h"

namespace ovl {

OVLStandInScreen::OVLStandInScreen(std::string title) { setTitle(title); }

void OVLStandInScreen::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make<ui::View>(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    // Centred with a margin of 20 on each side: on a screen of 320 by 568 the label starts at y
    // 254 and is 280 wide and 60 high.
    auto label = ui::View::make<ui::Label>(ui::Rect::make(20, bounds.size.height / 2 - 30, bounds.size.width - 40, 60));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(2);
    label->setTextColor(ovlTitleColor());
    if (auto font = ovlDefaultViewTitleFont()) label->setFont(*font);
    root->addSubview(label);
    // The view tree owns the label; the weak reference is empty until the view is loaded.
    titleLabel_ = label;
    setView(root);
    showTitle(title());
}

void OVLStandInScreen::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    injectOVLMenuBarButtonItem(*this);
}

void OVLStandInScreen::showTitle(const std::string& title)
{
    setTitle(title);
    if (auto label = titleLabel_.lock()) label->setText(foundation::uppercased(title));
}

void OVLStandInScreen::setContentCollectionItem(const std::shared_ptr<OVLContentItem>& item)
{
    // Compares pointers, so setting the same object again does not refresh a changed title.
    if (item == contentItem) return;
    contentItem = item;
    if (item) showTitle(item->presentationTitle());
}

void OVLStandInScreen::setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& currentVideo,
                                            const std::vector<std::shared_ptr<OVLVideoModel>>& collection,
                                            const std::optional<std::string>&, const std::string& backTitle)
{
    video = currentVideo;
    videoCollection = collection;
    backButtonTitle = backTitle;
    if (currentVideo) showTitle(currentVideo->presentationTitle());
}

}  // namespace ovl
