/*
 * Shows the cast picker: a header above a table whose first row is this device and whose other
 * rows are the devices the cast controller has found. While the screen is visible it observes the
 * controller's "status" and "devices", and each change reloads the table. A tap connects, or
 * disconnects, through the controller and then closes the screen. Rows are worked out from the
 * controller's current state each time, so no copy of the device list has to be kept in step.
 */
#include "services/playback/cast_configuration_view_controller.h"

#include "services/playback/cast_artwork.h"
#include "services/app/gotham_faces.h"
#include "services/app/player_theme.h"
#include "platform/foundation/log.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/window.h"

namespace ovl {

namespace {

constexpr double kMargin = 20;
constexpr double kIconSide = 24;
constexpr double kHeaderHeight = 64;

}  // namespace

// Adds its own picture view and turns off the selection look, as the rows mark the active device
// by colour.
OVLCastDeviceCell::OVLCastDeviceCell() : ui::TableViewCell(OVLCastConfigurationViewController::kCellIdentifier)
{
    picture_ = std::make_shared<ui::ImageView>();
    picture_->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(picture_);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

// The base class lays out first, so that the frames set here are the ones that stay. The text
// starts at 20 + 24 + 14 = 58 and ends 20 short of the right edge.
void OVLCastDeviceCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    picture_->setFrame(ui::Rect::make(kMargin, (b.height() - kIconSide) / 2, kIconSide, kIconSide));
    const double textLeft = kMargin + kIconSide + 14;
    textLabel()->setFrame(ui::Rect::make(textLeft, 0, b.width() - textLeft - kMargin, b.height()));
}

std::string thisDeviceModelName()
{
    return ui::Device::idiom() == ui::UserInterfaceIdiom::Pad ? "Tablet" : "Phone";
}

// Binds to the shared controller on first use; one that is already set is kept.
const std::shared_ptr<OVLCastDeviceController>& OVLCastConfigurationViewController::castDeviceController()
{
    if (!controller_) controller_ = OVLCastDeviceController::sharedInstance();
    return controller_;
}

// Builds the views by hand. The heading gets no text here: castDeviceControllerStatusDidChange()
// fills it in.
void OVLCastConfigurationViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setFrame(ui::Rect::make(0, 0, 568, 320));

    auto icon = std::make_shared<ui::ImageView>(castArtworkImage("cast_off"));
    icon->setTintColor(ovlVideoCastButtonColor());
    root->addSubview(icon);
    castIconImageView_ = icon;

    auto heading = std::make_shared<ui::Label>();
    if (auto font = ovlGothamMediumWithSize(17)) heading->setFont(*font);
    heading->setTextColor(ui::Color::white(1.0));
    root->addSubview(heading);
    castStatusLabel_ = heading;

    auto close = std::make_shared<ui::Button>(ui::ButtonType::System);
    close->setTitle("Close");
    if (auto font = ovlGothamBookWithSize(15)) close->titleLabel()->setFont(*font);
    close->setTintColor(ovlVideoCastButtonColor());
    close->setTitleColor(ovlVideoCastButtonColor());
    // The button belongs to this screen's view, so a strong capture in its handler would form a
    // cycle and keep the screen alive.
    std::weak_ptr<OVLCastConfigurationViewController> weak =
        std::static_pointer_cast<OVLCastConfigurationViewController>(shared_from_this());
    close->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    root->addSubview(close);
    closeButton_ = close;

    auto table = std::make_shared<ui::TableView>();
    table->rowHeight = kRowHeight;
    root->addSubview(table);
    tableView_ = table;

    // Captures the subviews but takes the root as an argument, since a root captured in its own
    // handler would never be freed. At 568 by 320 the heading runs from 58 to 462, the close
    // button starts at 478, and the table gets the 256 points below the header.
    root->setLayoutHandler([icon, heading, close, table](ui::View& v) {
        const auto b = v.bounds();
        icon->setFrame(ui::Rect::make(kMargin, (kHeaderHeight - kIconSide) / 2, kIconSide, kIconSide));
        close->setFrame(ui::Rect::make(b.width() - kMargin - 70, (kHeaderHeight - 32) / 2, 70, 32));
        heading->setFrame(ui::Rect::make(kMargin + kIconSide + 14, 0, b.width() - 2 * kMargin - kIconSide - 100, kHeaderHeight));
        table->setFrame(ui::Rect::make(0, kHeaderHeight, b.width(), b.height() - kHeaderHeight));
    });
    setView(root);
}

void OVLCastConfigurationViewController::viewDidLoad()
{
    OVLSegueBlockScreen::viewDidLoad();
    auto table = tableView();
    table->registerCell(kCellIdentifier, [] { return std::make_shared<OVLCastDeviceCell>(); });
    table->setBackgroundColor(ui::Color::clear());
    table->setTableFooterView(std::make_shared<ui::View>());
    std::weak_ptr<OVLCastConfigurationViewController> weak =
        std::static_pointer_cast<OVLCastConfigurationViewController>(shared_from_this());
    // The table's callbacks go through this weak lookup and must cope with the screen being gone:
    // they then report no rows, return no cell or ignore the tap.
    auto self = [weak] { return weak.lock(); };
    table->dataSource.numberOfSections = [](ui::TableView&) { return 1; };
    table->dataSource.numberOfRowsInSection = [self](ui::TableView&, int) {
        auto s = self();
        return s ? s->numberOfRows() : 0;
    };
    table->dataSource.cellForRowAtIndexPath = [self](ui::TableView& t, ui::IndexPath path) {
        auto s = self();
        return s ? s->cellForRow(t, path.row) : nullptr;
    };
    table->tableDelegate.didSelectRowAtIndexPath = [self](ui::TableView& t, ui::IndexPath path) {
        if (auto s = self()) s->didSelectRow(t, path.row);
    };
    view()->setBackgroundColor(ovlVideoCastDeviceSelectionBackgroundColor());
}

// Observation starts on each appearance and ends on each disappearance, so a hidden screen does no
// reloading.
void OVLCastConfigurationViewController::viewWillAppear(bool animated)
{
    OVLSegueBlockScreen::viewWillAppear(animated);
    auto controller = castDeviceController();
    std::weak_ptr<OVLCastConfigurationViewController> weak =
        std::static_pointer_cast<OVLCastConfigurationViewController>(shared_from_this());
    // Initial asks for a first call without waiting for a change, which gives the heading its text
    // and the table its rows as the screen comes up.
    const auto options = foundation::ObservingOptions::Initial | foundation::ObservingOptions::New;
    statusObservation_ = controller->observe("status", options, [weak](const foundation::Change&) {
        if (auto s = weak.lock())
            s->castDeviceControllerStatusDidChange();
    });
    devicesObservation_ = controller->observe("devices", options, [weak](const foundation::Change&) {
        if (auto s = weak.lock())
            s->castDeviceControllerDevicesDidChange();
    });
    // The scan is active only while the picker is showing; viewWillDisappear() makes it passive
    // again.
    if (controller->deviceScanner()) controller->deviceScanner()->setPassiveScan(false);
    if (hideCloseButton_) closeButton()->setHidden(true);
}

void OVLCastConfigurationViewController::viewWillDisappear(bool animated)
{
    OVLSegueBlockScreen::viewWillDisappear(animated);
    stopObserving();
    // Uses the stored controller rather than the accessor, so leaving the screen does not bind one
    // that was never used.
    if (controller_ && controller_->deviceScanner()) controller_->deviceScanner()->setPassiveScan(true);
}

// Dropping the two handles ends the observations; doing so again when they are already empty has
// no effect.
void OVLCastConfigurationViewController::stopObserving()
{
    statusObservation_.reset();
    devicesObservation_.reset();
}

// Keeps the landscape side the window already has, so presenting does not turn the picture over.
// In portrait, or when the icon is not in a window yet, it falls back to LandscapeLeft.
ui::InterfaceOrientation OVLCastConfigurationViewController::preferredInterfaceOrientationForPresentation() const
{
    auto icon = castIconImageView_.lock();
    auto window = icon ? icon->window() : nullptr;
    const auto current = window ? window->interfaceOrientation() : ui::InterfaceOrientation::Unknown;
    return ui::isLandscape(current) ? current : ui::InterfaceOrientation::LandscapeLeft;
}

void OVLCastConfigurationViewController::closeButtonTapped() { dismissViewController(true); }

void OVLCastConfigurationViewController::castDeviceControllerStatusDidChange()
{
    castStatusLabel()->setText(foundation::uppercased("Select device"));
    foundation::log("-[OVLCastConfigurationViewController castDeviceControllerStatusDidChange:]");
    // The status decides which row is marked as connected, so the rows must be redrawn even though
    // the list itself is the same.
    tableView()->reloadData();
}

void OVLCastConfigurationViewController::castDeviceControllerDevicesDidChange() { tableView()->reloadData(); }

// Null unless the status is 3, the one for which the cast button shows "cast_on". A device that is
// still connecting therefore does not count, and this device's row stays marked until then.
sdk::CastDeviceRef OVLCastConfigurationViewController::castingDevice()
{
    auto controller = castDeviceController();
    if (controller->status() != 3 || !controller->deviceManager()) return nullptr;
    return controller->deviceManager()->device();
}

int OVLCastConfigurationViewController::numberOfRows() const
{
    // Being const, this cannot call the accessor that stores the controller, so it falls back to
    // the shared one without keeping it.
    auto controller = controller_ ? controller_ : OVLCastDeviceController::sharedInstance();
    // One more than the devices, for the row of this device: two devices give three rows, and row
    // 2 shows devices[1].
    return static_cast<int>(controller->devices().size()) + 1;
}

ui::TableViewCellRef OVLCastConfigurationViewController::cellForRow(ui::TableView& table, int row)
{
    auto cell = std::static_pointer_cast<OVLCastDeviceCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    const auto& devices = castDeviceController()->devices();
    const auto casting = castingDevice();
    std::string text;
    ui::ImageRef image;
    ui::Color colour = ovlVideoCastButtonColor();
    // Row 0 stands for playing here and has the connected colour exactly when no device is
    // casting.
    if (row == 0) {
        text = thisDeviceModelName();
        image = castArtworkImage(ui::Device::idiom() == ui::UserInterfaceIdiom::Pad ? "tablet" : "mobile_phone");
        colour = casting ? ovlVideoCastButtonColor() : ovlVideoCastConnectedButtonColor();
    } else if (row - 1 < static_cast<int>(devices.size())) {
        const auto& device = devices[static_cast<std::size_t>(row - 1)];
        text = device->friendlyName;
        // Compared by ID, so a device counts as the same one even if the list holds another object
        // for it.
        const bool connected = casting && casting->deviceID == device->deviceID;
        image = castArtworkImage(connected ? "cast_on" : "cast_off");
        colour = connected ? ovlVideoCastConnectedButtonColor() : ovlVideoCastButtonColor();
    } else {
        // Reached when the row lies beyond the current list, for instance if devices went away
        // after the rows were counted.
        text = "Unknown Device";
    }
    // Cells are reused, so text, colours and image are set on each pass; the null image of an
    // unknown device clears the picture left by an earlier row.
    cell->textLabel()->setText(text);
    if (auto font = ovlVideoPlayerCastMenuItemFont()) cell->textLabel()->setFont(*font);
    cell->textLabel()->setTextColor(colour);
    cell->imageView()->setImage(image);
    cell->imageView()->setTintColor(colour);
    cell->setBackgroundColor(ui::Color::clear());
    cell->contentView()->setBackgroundColor(ui::Color::clear());
    return cell;
}

void OVLCastConfigurationViewController::didSelectRow(ui::TableView& table, int row)
{
    table.deselectRowAtIndexPath({0, row}, true);
    auto controller = castDeviceController();
    const auto& devices = controller->devices();
    // Choosing this device ends casting and also clears the previous session. Tapping the device
    // that is already casting does the same, so its row works as a switch.
    if (row == 0) {
        controller->disconnectFromDevice();
        controller->clearPreviousSession();
    } else if (row - 1 < static_cast<int>(devices.size())) {
        // A copy, not a reference into the list, so a change of the list during the calls below
        // does not affect it.
        const auto device = devices[static_cast<std::size_t>(row - 1)];
        const auto casting = castingDevice();
        if (casting && casting->deviceID == device->deviceID) {
            controller->disconnectFromDevice();
            controller->clearPreviousSession();
        } else {
            controller->connectToDevice(device);
        }
    }
    // Closes the screen after any tap without waiting for the connection; a row that is no longer
    // in the list just closes it.
    dismissViewController(true);
}

}  // namespace ovl
