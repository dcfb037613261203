#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/text_view.h"
#include "services/providers/provider_finder_views.h"

namespace ovl {

inline constexpr const char* kOVLTVProviderLocationLookupTableViewCellIdentifier =
    "kOVLTVProviderLocationLookupTableViewCellIdentifier";
inline constexpr const char* kOVLTVProviderChooseProviderTableViewCellIdentifier =
    "kOVLTVProviderChooseProviderTableViewCellIdentifier";
inline constexpr const char* kOVLTVProviderResultTableViewCellIdentifier = "kOVLTVProviderResultTableViewCellIdentifier";
inline constexpr const char* kOVLTVProviderRequestInstructionsTableViewCellIdentifier =
    "kOVLTVProviderRequestInstructionsTableViewCellIdentifier";
inline constexpr const char* kOVLTVProviderEntryFieldTableViewCellIdentifier =
    "kOVLTVProviderEntryFieldTableViewCellIdentifier";
inline constexpr const char* kOVLTVProviderCommentsTableViewCellIdentifier =
    "kOVLTVProviderCommentsTableViewCellIdentifier";
inline constexpr const char* kOVLTVProviderSubmitTableViewCellIdentifier = "kOVLTVProviderSubmitTableViewCellIdentifier";

// The rows of the phone provider finder, each laid out and styled once when
// made, on the finder's translucent overlay colour. The finder does all the
// wiring.
class OVLTVProviderCell : public ui::TableViewCell {
public:
    explicit OVLTVProviderCell(const std::string& reuseIdentifier);
};

// A ZIP field with a square clear button at its right end (as tall as the
// field, its cross centred) and the current-location button.
class OVLTVProviderLocationLookupTableViewCell : public OVLTVProviderCell {
public:
    OVLTVProviderLocationLookupTableViewCell();
    const std::shared_ptr<ui::Button>& currentLocationButton() const { return currentLocationButton_; }
    const std::shared_ptr<OVLTVProviderTextField>& zipCodeTextField() const { return zipCodeTextField_; }
    const std::shared_ptr<ui::Button>& clearButton() const { return clearButton_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> currentLocationButton_;
    std::shared_ptr<OVLTVProviderTextField> zipCodeTextField_;
    std::shared_ptr<ui::Button> clearButton_;
};

// The chosen provider's label, the drop-down button and the container the
// open list is shown in; a selected row shows no highlight.
class OVLTVProviderChooseProviderTableViewCell : public OVLTVProviderCell {
public:
    static constexpr double kClosedHeight = 48;
    OVLTVProviderChooseProviderTableViewCell();
    const std::shared_ptr<OVLTVProviderLabel>& selectedProviderLabel() const { return selectedProviderLabel_; }
    const std::shared_ptr<ui::Button>& dropDownButton() const { return dropDownButton_; }
    const std::shared_ptr<ui::View>& providerListContainerView() const { return providerListContainerView_; }
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<OVLTVProviderLabel> selectedProviderLabel_;
    std::shared_ptr<ui::Button> dropDownButton_;
    std::shared_ptr<ui::View> providerListContainerView_;
};

// A label in the description font and colour: the result and the form's
// instructions.
class OVLTVProviderDescriptionTableViewCell : public OVLTVProviderCell {
public:
    explicit OVLTVProviderDescriptionTableViewCell(const std::string& reuseIdentifier);
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    void layoutSubviews() override;
    ui::Size fittingSize(ui::Size targetSize) override;

private:
    std::shared_ptr<ui::Label> label_;
};

class OVLTVProviderEntryFieldTableViewCell : public OVLTVProviderCell {
public:
    OVLTVProviderEntryFieldTableViewCell();
    const std::shared_ptr<OVLTVProviderTextField>& textField() const { return textField_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<OVLTVProviderTextField> textField_;
};

// The form's comments.
class OVLTVProviderCommentsTableViewCell : public OVLTVProviderCell {
public:
    OVLTVProviderCommentsTableViewCell();
    const std::shared_ptr<ui::TextView>& commentsTextView() const { return commentsTextView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::TextView> commentsTextView_;
};

class OVLTVProviderSubmitTableViewCell : public OVLTVProviderCell {
public:
    OVLTVProviderSubmitTableViewCell();
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> submitButton_;
};

}  // namespace ovl
