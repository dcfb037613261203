/*
 * Builds a native search line and keeps the last accepted query in one slot that all controllers
 * read and write. Loading lays out the views and parks them, invisible, beyond the right edge;
 * show moves them to the middle, and hide sends them back and detaches them. Done is the one step
 * that stores a query and broadcasts the change. The broadcast carries no text, so a listener has
 * to ask getText for it. Show and hide both work on the text field, so the view has to be loaded
 * before them.
 */
#include "tablet/browse/search_field_controller.h"

#include <optional>

#include "lmcode/source/message_center.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_animation.h"
#include "tablet/browse/catalogue_search.h"

const std::string OVLSearchFieldViewController::searchChangedMessage = "OVL_FIND_A_SHOW_SEARCH_CHANGED_MESSAGE";

namespace {

constexpr double kWidth = 304;
constexpr double kHeight = 24;
constexpr double kScreenWidth = 1024;
const ui::Color kBlue = ui::Color::hex(0x3996BD);
const ui::Color kMediumGrey = ui::Color::hex(0x666666);

// A function-local static is built on first use and outlives the controllers, so a field made
// later still shows the query an earlier one accepted.
std::optional<std::string>& lastQuery()
{
    static std::optional<std::string> query;
    return query;
}

void applyFieldFont(ui::TextField& field)
{
    if (auto font = ui::Font::named("Gotham-Medium", 16)) field.setFont(*font);
}

}  // namespace

void OVLSearchFieldViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const ui::ViewRef root = view();
    root->setFrame(ui::Rect::make(0, 0, kWidth, kHeight));
    root->setBackgroundColor(std::nullopt);

    const ui::ImageRef magnifier = ui::Image::named("5_Find/search");
    // A missing picture counts as 16 by 16, so the layout still comes out. With both pictures
    // missing, the field starts at 16 + 11 = 27 and is 304 − 27 − 16 − 2 = 259 wide.
    const ui::Size iconSize = magnifier ? magnifier->size() : ui::Size{16, 16};
    searchIcon = std::make_shared<ui::ImageView>(magnifier ? magnifier->tinted(kMediumGrey) : nullptr);
    searchIcon->setFrame(ui::Rect::make(0, 1, iconSize.width, iconSize.height));
    root->addSubview(searchIcon);

    const ui::ImageRef cancelImage = ui::Image::named("5_Find/search_cancel");
    const ui::Size cancelSize = cancelImage ? cancelImage->size() : ui::Size{16, 16};
    const double fieldX = iconSize.width + 11;
    tf = std::make_shared<ui::TextField>();
    tf->setFrame(ui::Rect::make(fieldX, 0, kWidth - fieldX - cancelSize.width - 2, iconSize.height + 10));
    applyFieldFont(*tf);
    tf->setPlaceholder("Enter Search");
    tf->textColor = kBlue;
    tf->setBackgroundColor(std::nullopt);
    tf->returnKeyType = ui::ReturnKeyType::Done;
    tf->delegate.shouldReturn = [this](ui::TextField&) { return textFieldShouldReturn(); };
    tf->addTarget([](ui::Control& field) { applyFieldFont(static_cast<ui::TextField&>(field)); },
                  ui::ControlEventEditingChanged);
    root->addSubview(tf);

    auto cancel = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    cancel->setImage(cancelImage);
    cancel->setBackgroundColor(std::nullopt);
    cancel->setFrame(ui::Rect::make(kWidth - cancelSize.width, 1, cancelSize.width, cancelSize.height + 2));
    cancel->addTarget([this](ui::Control&) { clear(); }, ui::ControlEventTouchUpInside);
    root->addSubview(cancel);

    auto underline = std::make_shared<ui::View>();
    underline->setFrame(ui::Rect::make(0, 33, kWidth, 1));
    underline->setBackgroundColor(kMediumGrey);
    root->addSubview(underline);

    // This is where the slide of show begins and that of hide ends. Only x changes here; show
    // reads the size back from the frame.
    root->setAlpha(0);
    ui::Rect frame = root->frame();
    frame.origin.x = kScreenWidth;
    root->setFrame(frame);
}

// With a width of 304, x comes to 512 − 152 = 360. Text and keyboard follow the animated flag
// alone, so an animated call empties the field and asks for focus even when it is in no window and
// the slide is skipped.
void OVLSearchFieldViewController::show(int y, bool animated)
{
    const ui::ViewRef root = view();
    const ui::Rect target = ui::Rect::make(kScreenWidth / 2 - root->frame().size.width / 2, y,
                                           root->frame().size.width, root->frame().size.height);
    // Only a field on screen slides; one in no window takes its place at once.
    if (animated && root->window()) {
        ui::ViewAnimation::animate(0.5, [root, target] {
            root->setFrame(target);
            root->setAlpha(1);
        });
    } else {
        root->setFrame(target);
        root->setAlpha(1);
    }
    if (animated) {
        tf->setText("");
        tf->becomeFirstResponder();
    } else {
        tf->setText(lastQuery().value_or(""));
    }
}

void OVLSearchFieldViewController::hide(bool animated)
{
    const ui::ViewRef root = view();
    // Focus is given up before the two ways part, so the keyboard goes down whether the field
    // slides or leaves at once.
    tf->resignFirstResponder();
    if (!animated || !root->window()) {
        root->removeFromSuperview();
        return;
    }
    ui::Rect target = root->frame();
    target.origin.x = kScreenWidth;
    // Both blocks capture the view and not this, so they can finish after the owner has let go of
    // the controller, as the search view does right after calling hide.
    ui::ViewAnimation::animate(
        0.5,
        [root, target] {
            root->setFrame(target);
            root->setAlpha(0);
        },
        [root](bool) { root->removeFromSuperview(); });
}

// Empties the shown text only. The last query stays and nothing is broadcast, so the results on
// screen remain until Done accepts another query.
void OVLSearchFieldViewController::clear()
{
    tf->setText("");
    applyFieldFont(*tf);
}

bool OVLSearchFieldViewController::textFieldShouldReturn()
{
    const std::string typed = tf->text();
    tf->resignFirstResponder();
    if (OVL::FindAShow::Search::isBlankQuery(typed)) {
        tf->setText(lastQuery().value_or(""));
        return true;
    }
    // Stored before the broadcast, because listeners fetch the query through getText and would
    // otherwise search for the previous one.
    lastQuery() = typed;
    lm::MessageCenter::broadcastMessage(searchChangedMessage, nullptr, lm::Dictionary());
    return true;
}

std::string OVLSearchFieldViewController::getText() const
{
    return lastQuery().value_or("");
}

void OVLSearchFieldViewController::resetLastQuery()
{
    lastQuery().reset();
}
