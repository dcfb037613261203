/*
 * Declares the tablet screen that holds the views of a provider search and shares a flow object
 * for the search itself. Public actions, such as choosing a provider or submitting the request,
 * sit beside read-only accessors, so a caller can drive the screen and then look at the resulting
 * views. The open provider list, the control being edited and the keyboard height are state of the
 * screen and are kept here.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/map/map_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_controller.h"
#include "services/providers/channel_finder_flow.h"
#include "services/providers/provider_finder_views.h"

namespace OVL {

// The tablet's provider finder, 1024 × 592 points: on the left the ZIP
// field (typed, or the device's location, looked up when the view loads),
// the provider drop-down (45 points a row), the verdict with the contact
// advice and, when the chosen provider does not carry the channel, the
// request form; on the right the map with the pin. The logic is the shared
// OVLChannelFinderFlow.
class OVLChannelFinderViewController : public ui::ViewController {
public:
    static constexpr double kWidth = 1024;
    static constexpr double kHeight = 592;
    // At 45 points a row, the full height of 592 holds 13 whole rows (585 points), so a longer
    // list cannot be shown whole.
    static constexpr double kProviderRowHeight = 45;

    // Other services can be passed in place of the platform's without a change to this class.
    explicit OVLChannelFinderViewController(
        ovl::ChannelFinderServices services = ovl::ChannelFinderServices::platform());
    ~OVLChannelFinderViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The accessors return references to the members, so a caller that keeps a view beyond the
    // controller's life must copy the shared pointer. The const covers the pointer alone; the view
    // behind it can still be changed.
    const std::shared_ptr<ovl::OVLChannelFinderFlow>& flow() const { return flow_; }
    const std::shared_ptr<ovl::OVLInsetTextField>& zipCodeTextField() const { return zipCodeTextField_; }
    const std::shared_ptr<ui::Label>& selectedProviderLabel() const { return selectedProviderLabel_; }
    const std::shared_ptr<ui::TableView>& providerListTableView() const { return providerListTableView_; }
    const std::shared_ptr<map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::View>& providerResultsView() const { return providerResultsView_; }
    const std::shared_ptr<ui::Label>& providerResultLabel() const { return providerResultLabel_; }
    const std::shared_ptr<ui::Label>& providerContactLabel() const { return providerContactLabel_; }
    const std::shared_ptr<ui::View>& providerRequestView() const { return providerRequestView_; }
    const std::vector<std::shared_ptr<ovl::OVLInsetTextField>>& formFields() const { return formFields_; }
    const std::shared_ptr<ui::TextView>& commentsTextView() const { return commentsTextView_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    // The rows double as the open state: there is no separate flag, so a list opened without
    // providers reads as closed.
    bool isDisplayingProviderList() const { return !tableViewProviderList_.empty(); }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    double keyboardHeight() const { return keyboardHeight_; }

    void currentLocationButtonTapped();
    void zipCodeClearButtonTapped();
    void toggleProviderList();
    void displayProviderList();
    void hideProviderList();
    void chooseProvider(std::size_t index);
    void submitProviderRequest();
    void resetUI();
    void addLocationToMap(const location::Location& location);

private:
    // Lets a stored callback refer to the controller without keeping it alive; lock() gives null
    // once the controller is gone, so the result must be checked.
    std::weak_ptr<OVLChannelFinderViewController> weakSelf();
    void buildForm(ui::View& root);
    void wire();
    void zipCodeEditingEnded();
    void displayProviderResultsViews();
    void resetSelectedProviderLabel();
    // The keyboard: its height pads the scroll view's bottom, and editing the
    // request form scrolls the form to the top.
    void setActiveTextControl(ui::View* control);
    void setKeyboardHeight(double height);
    void adjustInsets();
    void adjustScrollPosition();

    // Members are destroyed in reverse order, so this share of the flow is released after the
    // views and the keyboard observers. Moving the declaration changes that.
    std::shared_ptr<ovl::OVLChannelFinderFlow> flow_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> contentContainerView_;
    std::shared_ptr<ovl::OVLInsetTextField> zipCodeTextField_;
    std::shared_ptr<ui::Button> clearButton_;
    std::shared_ptr<ui::Button> currentLocationButton_;
    std::shared_ptr<ui::Label> selectedProviderLabel_;
    std::shared_ptr<ui::View> providerListContainerView_;
    std::shared_ptr<ui::TableView> providerListTableView_;
    std::shared_ptr<map::MapView> mapView_;
    std::shared_ptr<ui::View> providerResultsView_;
    std::shared_ptr<ui::Label> providerResultLabel_;
    std::shared_ptr<ui::Label> providerContactLabel_;
    std::shared_ptr<ui::View> providerRequestView_;
    std::vector<std::shared_ptr<ovl::OVLInsetTextField>> formFields_;
    std::shared_ptr<ui::TextView> commentsTextView_;
    std::shared_ptr<ui::Button> submitButton_;
    std::vector<ovl::OVLTVProvider> tableViewProviderList_;
    // Borrowed, not owned: it must be null or point at a living view, because a raw pointer does
    // not notice when its view is destroyed.
    ui::View* activeTextControl_ = nullptr;
    double keyboardHeight_ = 0;
    std::vector<foundation::NotificationToken> keyboardObservers_;
    // Declared last, so it is released before the other members; weak pointers to it then expire
    // unless another share exists.
    std::shared_ptr<int> delayedCallTarget_ = std::make_shared<int>(0);
};

}  // namespace OVL
