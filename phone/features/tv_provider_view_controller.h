#pragma once

#include <array>
#include <memory>
#include <string>

#include "phone/features/tv_provider_cells.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/map/map_view.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/table_view.h"
#include "services/providers/channel_finder_flow.h"

namespace ovl {

inline constexpr const char* kOVLTVProviderViewControllerScene = "OVLTVProviderViewController";

// The phone provider finder: a map with a pin under a table of translucent
// rows. Section 0: the ZIP code (typed, or from the device's location), the
// provider drop-down and, once decided, the verdict; section 1, while the
// chosen provider does not carry the channel: the request form. The flow
// is the shared OVLChannelFinderFlow; the screen keeps one cell per row.
class OVLTVProviderViewController : public OVLViewController {
public:
    static constexpr double kProviderRowHeight = 45;
    static constexpr double kTableHeaderHeight = 1000;

    explicit OVLTVProviderViewController(ChannelFinderServices services = ChannelFinderServices::platform());

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<OVLChannelFinderFlow>& flow() const { return flow_; }
    const std::shared_ptr<ui::TableView>& providerTableView() const { return table_; }
    const std::shared_ptr<map::MapView>& mapView() const { return map_; }
    const std::shared_ptr<OVLTVProviderTextField>& zipCodeTextField() const { return location_->zipCodeTextField(); }
    const std::shared_ptr<OVLTVProviderLabel>& selectedProviderLabel() const { return choose_->selectedProviderLabel(); }
    const std::shared_ptr<ui::TableView>& providerListTableView() const { return list_; }
    const std::shared_ptr<ui::Label>& providerResultLabel() const { return result_->label(); }
    const std::shared_ptr<OVLTVProviderTextField>& formField(std::size_t index) const { return fields_.at(index)->textField(); }
    const std::shared_ptr<ui::TextView>& commentsTextView() const { return comments_->commentsTextView(); }
    const std::shared_ptr<ui::Button>& submitButton() const { return submit_->submitButton(); }
    bool isDisplayingProviderList() const { return displayingProviderList_; }
    double keyboardHeight() const { return keyboardHeight_; }

    int numberOfRowsInSection(int section) const;
    double heightForRow(ui::IndexPath indexPath) const;
    ui::AttributedString determineProviderResultText() const;

    void currentLocationButtonTapped();
    void zipCodeClearButtonTapped();
    void displayProviderList();
    void hideProviderList();
    void chooseProvider(std::size_t index);
    void submitProviderRequest();
    void addLocationToMap(const location::Location& location);

private:
    std::weak_ptr<OVLTVProviderViewController> weakSelf();
    void wireControls();
    ui::TableViewCellRef cellForRow(ui::IndexPath indexPath) const;
    void zipCodeEditingEnded();
    // A new lookup or a new edit drops a short-ZIP error still waiting to show.
    void cancelInvalidZipCodeAlert();
    void stateChanged();
    void resetSelectedProviderLabel();
    void commentsBeganEditing();
    void commentsEndedEditing();
    // The keyboard covers the table's bottom: the comments view shortens the
    // table so that its row ends above the keyboard; any other control only
    // adds the keyboard's height to the bottom insets.
    void keyboardWillShow(const foundation::Notification& notification);
    void adjustProviderTableViewForKeyboard();
    void readjustProviderTableViewForKeyboard();
    void resetProviderTableViewKeyboardAdjustments();

    std::shared_ptr<OVLChannelFinderFlow> flow_;
    std::shared_ptr<map::MapView> map_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::TableView> list_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<OVLTVProviderLocationLookupTableViewCell> location_;
    std::shared_ptr<OVLTVProviderChooseProviderTableViewCell> choose_;
    std::shared_ptr<OVLTVProviderDescriptionTableViewCell> result_;
    std::shared_ptr<OVLTVProviderDescriptionTableViewCell> instructions_;
    std::array<std::shared_ptr<OVLTVProviderEntryFieldTableViewCell>, 3> fields_;
    std::shared_ptr<OVLTVProviderCommentsTableViewCell> comments_;
    std::shared_ptr<OVLTVProviderSubmitTableViewCell> submit_;
    std::vector<OVLTVProvider> shownProviders_;
    bool displayingProviderList_ = false;
    bool keyboardVisible_ = false;
    double keyboardHeight_ = 0;
    const ui::View* activeTextControl_ = nullptr;
    ui::EdgeInsets tableInsets_;
    ui::Rect originalProviderTableViewFrame_;
    std::vector<foundation::NotificationToken> keyboardObservers_;
    std::pair<int, int> shownRows_{1, 0};
    std::shared_ptr<int> delayedCallTarget_ = std::make_shared<int>(0);
};

void registerOVLTVProviderScene();

}  // namespace ovl
