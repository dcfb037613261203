#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace ui {

enum class ButtonType { Custom, System };
enum class ContentHorizontalAlignment { Center, Left };

// A control with a title, an image and a background image for each state;
// a state without its own falls back to the normal state's. The image sits
// left of the title, both centred vertically and, unless aligned left,
// horizontally; the title's insets move it by left − right and top −
// bottom from there. A system button draws its title and
// template images in the tint colour and dims them while highlighted.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);

    ButtonType buttonType() const { return type_; }

    void setTitle(const std::string& title, unsigned state = ControlStateNormal);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(const Color& color, unsigned state = ControlStateNormal);
    std::optional<Color> titleColorForState(unsigned state) const;
    void setAttributedTitle(const AttributedString& title, unsigned state = ControlStateNormal);
    void setImage(ImageRef image, unsigned state = ControlStateNormal);
    ImageRef imageForState(unsigned state) const;
    void setBackgroundImage(ImageRef image, unsigned state = ControlStateNormal);
    ImageRef backgroundImageForState(unsigned state) const;

    const std::string& currentTitle() const { return titleLabel_->text(); }
    ImageRef currentImage() const { return imageForState(state()); }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    EdgeInsets contentEdgeInsets;
    EdgeInsets titleEdgeInsets;
    ContentHorizontalAlignment contentHorizontalAlignment = ContentHorizontalAlignment::Center;

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void draw(cairo_t* cr, const Rect& bounds) override;

protected:
    void stateChanged() override;

private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& table, unsigned state);
    void refresh();

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, ImageRef> images_;
    std::map<unsigned, ImageRef> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
};

}  // namespace ui
