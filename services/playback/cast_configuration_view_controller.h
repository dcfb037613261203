#pragma once

#include <memory>
#include <string>

#include "services/playback/cast_device_controller.h"
#include "services/app/segue_block_screen.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

// A row of the picker: a template picture left of the text.
class OVLCastDeviceCell : public ui::TableViewCell {
public:
    OVLCastDeviceCell();
    const std::shared_ptr<ui::ImageView>& imageView() const { return picture_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> picture_;
};

// The device picker: this device and every receiver found, the one cast to
// highlighted; picking one connects, picks the connected one or this device
// again to stop casting. Landscape only.
class OVLCastConfigurationViewController : public OVLSegueBlockScreen {
public:
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr double kRowHeight = 48;

    // The controller the screen shows (the shared one unless a test sets another before loading).
    void setCastDeviceController(std::shared_ptr<OVLCastDeviceController> controller) { controller_ = std::move(controller); }
    const std::shared_ptr<OVLCastDeviceController>& castDeviceController();

    bool hideCloseButton() const { return hideCloseButton_; }
    void setHideCloseButton(bool hide) { hideCloseButton_ = hide; }
    std::shared_ptr<ui::ImageView> castIconImageView() const { return castIconImageView_.lock(); }
    std::shared_ptr<ui::Label> castStatusLabel() const { return castStatusLabel_.lock(); }
    std::shared_ptr<ui::Button> closeButton() const { return closeButton_.lock(); }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }

    void closeButtonTapped();
    void castDeviceControllerStatusDidChange();
    void castDeviceControllerDevicesDidChange();

    // The table's data source and delegate operations (one section).
    int numberOfRows() const;
    ui::TableViewCellRef cellForRow(ui::TableView& table, int row);
    void didSelectRow(ui::TableView& table, int row);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskLandscape; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

private:
    // The receiver cast to now, or null.
    sdk::CastDeviceRef castingDevice();
    void stopObserving();

    std::shared_ptr<OVLCastDeviceController> controller_;
    bool hideCloseButton_ = false;
    std::weak_ptr<ui::ImageView> castIconImageView_;
    std::weak_ptr<ui::Label> castStatusLabel_;
    std::weak_ptr<ui::Button> closeButton_;
    std::weak_ptr<ui::TableView> tableView_;
    foundation::Observation statusObservation_;
    foundation::Observation devicesObservation_;
};

// The text of this device's row.
std::string thisDeviceModelName();

}  // namespace ovl
