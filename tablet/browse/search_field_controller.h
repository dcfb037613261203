#pragma once

#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace ui {
class ImageView;
class TextField;
}  // namespace ui

// The native search field of Find a Show, laid over the GL view: a 304-point
// line with a magnifier, the field ("Enter Search") and a cancel button over
// a grey underline. Done with a query that is not blank keeps it as the last
// query (shared by every controller) and announces
// "OVL_FIND_A_SHOW_SEARCH_CHANGED_MESSAGE"; a blank one puts the last query
// back and announces nothing.
class OVLSearchFieldViewController : public ui::ViewController {
public:
    static const std::string searchChangedMessage;  // "OVL_FIND_A_SHOW_SEARCH_CHANGED_MESSAGE"

    void viewDidLoad() override;

    // Slides in to x 512 − width / 2 at y (animated: empty field, keyboard
    // up; at once: the last query, keyboard down).
    void show(int y, bool animated);
    // Slides out to the right and leaves its superview (at once without animation).
    void hide(bool animated);
    void clear();
    // What Done does; answers yes.
    bool textFieldShouldReturn();
    // The last accepted query; empty when there is none.
    std::string getText() const;
    // Forgets the last accepted query (tests).
    static void resetLastQuery();

    std::shared_ptr<ui::TextField> tf;
    std::shared_ptr<ui::ImageView> searchIcon;
};
