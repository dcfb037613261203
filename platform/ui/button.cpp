/*
 * Keeps a table per kind of content, keyed by state, and copies the entries for the current state
 * into one label and one image view. Setters and state changes end in refresh(), which picks
 * entries through lookup() and asks for layout; layoutSubviews() then places the two views. The
 * background image has no view of its own: draw() looks it up, so the setters also mark the button
 * for display.
 */
#include "platform/ui/button.h"

#include <algorithm>

namespace ui {

Button::Button(ButtonType type)
    : type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>())
{
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setTextColor(Color::whiteColor());
    imageView_->setContentMode(ContentMode::Center);
}

template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& table, unsigned state)
{
    // With entries for normal and selected, a highlighted and selected button has no exact match
    // and none for highlighted, so it gets the selected entry; one that is only highlighted gets
    // the normal entry.
    if (auto exact = table.find(state); exact != table.end()) return exact->second;
    // A combined state falls back to its strongest single part, then normal.
    for (unsigned part : {ControlStateDisabled, ControlStateHighlighted, ControlStateSelected}) {
        if (!(state & part)) continue;
        if (auto found = table.find(part); found != table.end()) return found->second;
    }
    if (auto normal = table.find(ControlStateNormal); normal != table.end()) return normal->second;
    return std::nullopt;
}

void Button::setTitle(const std::string& title, unsigned state)
{
    setNeedsDisplay();
    titles_[state] = title;
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const { return lookup(titles_, state); }

void Button::setTitleColor(const Color& color, unsigned state)
{
    setNeedsDisplay();
    titleColors_[state] = color;
    refresh();
}

std::optional<Color> Button::titleColorForState(unsigned state) const { return lookup(titleColors_, state); }

void Button::setAttributedTitle(const AttributedString& title, unsigned state)
{
    setNeedsDisplay();
    attributedTitles_[state] = title;
    refresh();
}

void Button::setImage(ImageRef image, unsigned state)
{
    setNeedsDisplay();
    // A null image is still an entry, so it leaves that state without an image instead of falling
    // back to the normal one.
    images_[state] = std::move(image);
    refresh();
}

ImageRef Button::imageForState(unsigned state) const { return lookup(images_, state).value_or(nullptr); }

void Button::setBackgroundImage(ImageRef image, unsigned state)
{
    setNeedsDisplay();
    backgroundImages_[state] = std::move(image);
    refresh();
}

ImageRef Button::backgroundImageForState(unsigned state) const
{
    return lookup(backgroundImages_, state).value_or(nullptr);
}

void Button::stateChanged() { refresh(); }

void Button::refresh()
{
    const unsigned s = state();
    // An attributed title wins over a plain one, even when it comes from the normal state and the
    // plain title was set for exactly this state.
    if (auto attributed = lookup(attributedTitles_, s)) titleLabel_->setAttributedText(*attributed);
    else titleLabel_->setText(lookup(titles_, s).value_or(""));
    const Color fallback = type_ == ButtonType::System ? tintColor() : Color::whiteColor();
    Color color = lookup(titleColors_, s).value_or(fallback);
    // The factors multiply the colour's own alpha: 0.5 becomes 0.1 on a highlighted system button.
    // The disabled dimming applies to both button types, unless a disabled colour was set.
    if (type_ == ButtonType::System && isHighlighted()) color = color.withAlpha(color.alpha * 0.2);
    if (!isEnabled() && !titleColors_.count(ControlStateDisabled)) color = color.withAlpha(color.alpha * 0.35);
    titleLabel_->setTextColor(color);
    imageView_->setImage(imageForState(s));
    imageView_->setAlpha(type_ == ButtonType::System && isHighlighted() ? 0.2 : 1.0);
    // The views join the button at the first refresh, not in the constructor. The image goes in
    // first, so the title lies above it where they overlap.
    if (!imageView_->superview()) addSubview(imageView_);
    if (!titleLabel_->superview()) addSubview(titleLabel_);
    setNeedsLayout();
}

Size Button::intrinsicContentSize() const
{
    const Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->intrinsicContentSize();
    const Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    // A 60 by 18 title beside a 20 by 24 image, with content insets of 5 all round, gives 90 by
    // 34. The title's insets are not counted, as they only move the title.
    return {title.width + image.width + contentEdgeInsets.left + contentEdgeInsets.right,
            std::max(title.height, image.height) + contentEdgeInsets.top + contentEdgeInsets.bottom};
}

void Button::layoutSubviews()
{
    Control::layoutSubviews();
    const Rect content = contentEdgeInsets.inset(bounds());
    const Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->intrinsicContentSize();
    const Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    // The image keeps its width and the title takes what is left, down to zero: 100 points of
    // content with a 30 point image cut a 90 point title to 70.
    const double titleWidth = std::min(title.width, std::max(0.0, content.width() - image.width));
    const double left = contentHorizontalAlignment == ContentHorizontalAlignment::Left
                            ? content.minX()
                            : content.midX() - (image.width + titleWidth) / 2;
    imageView_->setFrame(Rect::make(left, content.midY() - image.height / 2, image.width, image.height));
    titleLabel_->setFrame(Rect::make(left + image.width + titleEdgeInsets.left - titleEdgeInsets.right,
                                     content.midY() - title.height / 2 + titleEdgeInsets.top - titleEdgeInsets.bottom,
                                     titleWidth, title.height));
}

void Button::draw(cairo_t* cr, const Rect& bounds)
{
    if (auto background = backgroundImageForState(state())) background->drawInRect(cr, bounds, tintColor());
}

}  // namespace ui
