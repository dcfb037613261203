/*
 * Runs the phone's provider finder screen: a map with a clear-backed table over it, whose rows are
 * cells made once and kept. Taps and typed text go to flow_, and its process state decides how
 * many rows the table has. When the flow reports a change, stateChanged refreshes the provider
 * label and the result text and reloads the table if the row counts differ. loadView must build
 * the views before viewDidLoad wires them and starts the first location lookup. Keyboard handling
 * works from the table frame saved in viewDidAppear and from activeTextControl_, the control being
 * edited.
 */
#include "phone/features/tv_provider_view_controller.h"

#include <algorithm>

#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/storyboard_iphone.h"
#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "services/providers/channel_finder_texts.h"
#include "services/providers/provider_finder_rules.h"

namespace ovl {

namespace {

constexpr double kTitleHeight = 64;
constexpr double kMapSpanDegrees = 0.01;
constexpr double kInvalidZipDelay = 1.0;
constexpr const char* kInvalidZipCodeMessage = "Please enter a valid 5-digit zip code";
// Names the delayed alert on the run loop. Scheduling and cancelling must use the same kind, or a
// pending alert would outlive its cancel.
constexpr const char* kInvalidZipKind = "presentInvalidZipCodeAlert";
constexpr const char* kInstructions =
    "Ask your provider to carry Orvandelyte Channel: send us your name and e-mail address, and we "
    "will pass your request on to them.";
// In the order of fields_, which is also the order submitProviderRequest passes the texts in;
// index 2 gets the e-mail keyboard.
constexpr std::array<const char*, 3> kFieldPlaceholders{"First Name", "Last Name", "Email Address"};

using State = OVLTVProviderProcessState;

ui::AttributedString placeholderText(const std::string& text)
{
    ui::TextAttributes attributes;
    attributes.font = ovlTVProviderTextFieldFont();
    attributes.foregroundColor = ovlTVProviderPlaceholderTextColor();
    return ui::AttributedString(text, attributes);
}

}  // namespace

// Makes just the flow; the map, table and cells are built in loadView, so methods that touch them
// must not run before it.
OVLTVProviderViewController::OVLTVProviderViewController(ChannelFinderServices services)
    : flow_(OVLChannelFinderFlow::make(std::move(services)))
{
}

// Gives the callbacks a reference that doesn't keep the controller alive. shared_from_this needs a
// shared_ptr that already owns the object, so this can't be called from the constructor.
std::weak_ptr<OVLTVProviderViewController> OVLTVProviderViewController::weakSelf()
{
    return std::static_pointer_cast<OVLTVProviderViewController>(shared_from_this());
}

void OVLTVProviderViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    const auto below = ui::Rect::make(0, kTitleHeight, bounds.width(), bounds.height() - kTitleHeight);
    // Map and table share one rectangle, and the order matters: the table is added second and so
    // lies over the map, which shows through its clear background.
    map_ = ui::View::make<map::MapView>(below);
    root->addSubview(map_);
    table_ = ui::View::make<ui::TableView>(below);
    table_->setBackgroundColor(ui::Color::clear());
    table_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    root->addSubview(table_);
    // Insets of 49 on both sides keep the title centred on the screen: at a width of 320 it runs
    // from 49 to 271.
    titleLabel_ = ui::View::make<ui::Label>(ui::Rect::make(49, 20, bounds.width() - 98, 36));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(titleLabel_);

    // These cells are members that cellForRow hands out again after each reload, not cells from a
    // reuse queue, so typed text stays with its row and the wiring is done once.
    location_ = std::make_shared<OVLTVProviderLocationLookupTableViewCell>();
    choose_ = std::make_shared<OVLTVProviderChooseProviderTableViewCell>();
    result_ = std::make_shared<OVLTVProviderDescriptionTableViewCell>(kOVLTVProviderResultTableViewCellIdentifier);
    instructions_ =
        std::make_shared<OVLTVProviderDescriptionTableViewCell>(kOVLTVProviderRequestInstructionsTableViewCellIdentifier);
    for (auto& field : fields_) field = std::make_shared<OVLTVProviderEntryFieldTableViewCell>();
    comments_ = std::make_shared<OVLTVProviderCommentsTableViewCell>();
    submit_ = std::make_shared<OVLTVProviderSubmitTableViewCell>();
    list_ = std::make_shared<ui::TableView>();
    list_->rowHeight = kProviderRowHeight;
    list_->setBackgroundColor(ui::Color::whiteColor());
    // The open list lives inside the choose-provider row, so showing it depends on heightForRow
    // making that row taller.
    choose_->providerListContainerView()->addSubview(list_);
    setView(root);
}

void OVLTVProviderViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    injectOVLMenuBarButtonItem(*this);
    setTitle("TV Provider");
    titleLabel_->setAttributedText(
        ui::AttributedString(foundation::uppercased(title()), ovlNavigationBarTitleAttributes()));
    auto header = ui::View::make(ui::Rect::make(0, 0, table_->bounds().width(), kTableHeaderHeight));
    header->setBackgroundColor(ovlTVProviderOverlayViewBackgroundColor());
    table_->setTableHeaderView(header);
    auto footer = ui::View::make(ui::Rect::make(0, 0, table_->bounds().width(), 40));
    footer->setBackgroundColor(ovlTVProviderOverlayViewBackgroundColor());
    table_->setTableFooterView(footer);
    // The negative top inset lets the table rest with its header scrolled out of sight above the
    // top edge, and the offset starts it in that position. tableInsets_ is kept as the base that
    // keyboard changes are added to and later reset to.
    tableInsets_ = {-kTableHeaderHeight, 0, 0, 0};
    table_->setContentInset(tableInsets_);
    table_->setContentOffset({0, kTableHeaderHeight});
    wireControls();
    auto weak = weakSelf();
    // Set before the first lookup below, so that state changes caused by that lookup already reach
    // stateChanged.
    flow_->setStateChanged([weak] {
        if (auto self = weak.lock()) self->stateChanged();
    });
    resetSelectedProviderLabel();
    currentLocationButtonTapped();
}

// Connects the tables, text controls and buttons to the controller. The closures are stored in
// objects the controller owns, so they capture a weak pointer; a strong one would form a cycle and
// keep the controller alive for good. Once the controller is gone they fall back to a neutral
// answer or do nothing.
void OVLTVProviderViewController::wireControls()
{
    auto weak = weakSelf();
    table_->dataSource.numberOfSections = [weak](ui::TableView&) {
        auto self = weak.lock();
        // The request form is a second section that exists just while the channel is not
        // available.
        return self && self->flow_->processState() == State::ChannelNotAvailable ? 2 : 1;
    };
    table_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        return self ? self->numberOfRowsInSection(section) : 0;
    };
    table_->dataSource.cellForRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) -> ui::TableViewCellRef {
        auto self = weak.lock();
        return self ? self->cellForRow(indexPath) : std::make_shared<ui::TableViewCell>();
    };
    table_->tableDelegate.heightForRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        auto self = weak.lock();
        return self ? self->heightForRow(indexPath) : 0.0;
    };
    table_->tableDelegate.heightForHeaderInSection = [](ui::TableView&, int section) {
        return section == 0 ? 15.0 : 0.0;
    };
    table_->tableDelegate.viewForHeaderInSection = [](ui::TableView&, int) -> ui::ViewRef {
        auto header = std::make_shared<ui::View>();
        header->setBackgroundColor(ovlTVProviderOverlayViewBackgroundColor());
        return header;
    };
    // Row 1 of section 0 is the choose-provider row; a tap there toggles the list just as its
    // drop-down button does. Taps on other rows are ignored.
    table_->tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        auto self = weak.lock();
        if (!self || indexPath.section != 0 || indexPath.row != 1) return;
        if (self->displayingProviderList_)
            self->hideProviderList();
        else
            self->displayProviderList();
    };

    list_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->shownProviders_.size()) : 0;
    };
    list_->registerCell(kOVLTVProviderListTableViewCellIdentifier,
                        [] { return std::make_shared<OVLTVProviderListTableViewCell>(); });
    list_->dataSource.cellForRowAtIndexPath = [weak](ui::TableView& table, ui::IndexPath indexPath) {
        auto cell = table.dequeueReusableCellWithIdentifier(kOVLTVProviderListTableViewCellIdentifier);
        auto row = std::dynamic_pointer_cast<OVLTVProviderListTableViewCell>(cell);
        auto self = weak.lock();
        // Checks the row against the current shownProviders_, which hideProviderList empties; an
        // index past its end gets the cell back without new text.
        if (row && self && static_cast<std::size_t>(indexPath.row) < self->shownProviders_.size()) {
            if (auto font = ovlTVProviderTextFieldFont()) row->providerLabel()->setFont(*font);
            row->providerLabel()->setTextColor(ovlTVProviderNormalTextColor());
            row->providerLabel()->setText(self->shownProviders_[static_cast<std::size_t>(indexPath.row)].name);
        }
        return cell;
    };
    list_->tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        if (auto self = weak.lock()) self->chooseProvider(static_cast<std::size_t>(indexPath.row));
    };

    auto& zip = *location_->zipCodeTextField();
    zip.inputAccessoryView = makeDoneBar(location_->zipCodeTextField());
    zip.setAttributedPlaceholder(placeholderText("Zip Code"));
    zip.returnKeyType = ui::ReturnKeyType::Done;
    // A short ZIP is rejected at once here, with no delay, and the field isn't asked to give up
    // focus. Otherwise resigning ends the editing, and zipCodeEditingEnded does the lookup.
    zip.delegate.shouldReturn = [weak](ui::TextField& field) {
        auto self = weak.lock();
        if (!self) return true;
        if (OVLChannelFinderFlow::isShortZipCode(field.text())) {
            self->flow_->rejectZipCode(kInvalidZipCodeMessage);
            return false;
        }
        field.resignFirstResponder();
        return true;
    };
    // Going back to the field calls off an alert still waiting from the previous edit. The
    // keyboard may already be up for another control, so the table is adjusted again for this one.
    zip.delegate.didBeginEditing = [weak](ui::TextField& field) {
        auto self = weak.lock();
        if (!self) return;
        self->cancelInvalidZipCodeAlert();
        self->activeTextControl_ = &field;
        self->readjustProviderTableViewForKeyboard();
    };
    zip.delegate.didEndEditing = [weak](ui::TextField&) {
        if (auto self = weak.lock()) self->zipCodeEditingEnded();
    };
    location_->currentLocationButton()->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->currentLocationButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    location_->clearButton()->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->zipCodeClearButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    choose_->dropDownButton()->addTarget(
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            if (self->displayingProviderList_)
                self->hideProviderList();
            else
                self->displayProviderList();
        },
        ui::ControlEventTouchUpInside);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto& field = *fields_[i]->textField();
        field.inputAccessoryView = makeDoneBar(fields_[i]->textField());
        field.setAttributedPlaceholder(placeholderText(kFieldPlaceholders[i]));
        if (i == 2) field.keyboardType = ui::KeyboardType::EmailAddress;
        field.returnKeyType = ui::ReturnKeyType::Next;
        // Records the control first, because the keyboard adjustment picks its method by comparing
        // activeTextControl_.
        field.delegate.didBeginEditing = [weak](ui::TextField& began) {
            auto self = weak.lock();
            if (!self) return;
            self->activeTextControl_ = &began;
            self->readjustProviderTableViewForKeyboard();
        };
        // Relies on the old control's end arriving before the next one's begin; in the other order
        // this would wipe the newly set control.
        field.delegate.didEndEditing = [weak](ui::TextField&) {
            if (auto self = weak.lock()) self->activeTextControl_ = nullptr;
        };
        // Next walks through the form: field 0 to 1, 1 to 2, and from the last field, index 2, to
        // the comments.
        field.delegate.shouldReturn = [weak, i](ui::TextField&) {
            if (auto self = weak.lock()) {
                if (i + 1 < self->fields_.size())
                    self->fields_[i + 1]->textField()->becomeFirstResponder();
                else
                    self->comments_->commentsTextView()->becomeFirstResponder();
            }
            return true;
        };
    }
    auto& comments = *comments_->commentsTextView();
    comments.inputAccessoryView = makeDoneBar(comments_->commentsTextView());
    // The comments view gets its placeholder through this helper and not through
    // setAttributedPlaceholder as the fields do; commentsBeganEditing and commentsEndedEditing
    // clear it and bring it back.
    showCommentsPlaceholderIfBlank(comments, ovlTVProviderPlaceholderTextColor());
    comments.delegate.didBeginEditing = [weak](ui::TextView&) {
        if (auto self = weak.lock()) self->commentsBeganEditing();
    };
    comments.delegate.didEndEditing = [weak](ui::TextView&) {
        if (auto self = weak.lock()) self->commentsEndedEditing();
    };
    submit_->submitButton()->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->submitProviderRequest();
        },
        ui::ControlEventTouchUpInside);
    instructions_->label()->setText(kInstructions);
}

// Adds the keyboard observers on each appearance; viewWillDisappear empties keyboardObservers_, so
// the list doesn't grow from one visit to the next.
void OVLTVProviderViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    auto weak = weakSelf();
    auto& center = foundation::NotificationCenter::defaultCenter();
    keyboardObservers_.push_back(center.addObserver(
        ui::UIKeyboardWillShowNotification, nullptr, [weak](const foundation::Notification& notification) {
            if (auto self = weak.lock()) self->keyboardWillShow(notification);
        }));
    keyboardObservers_.push_back(
        center.addObserver(ui::UIKeyboardWillHideNotification, nullptr, [weak](const foundation::Notification&) {
            auto self = weak.lock();
            if (!self) return;
            // Cleared before the reset, so a later readjust returns early and leaves the table at
            // its full frame.
            self->keyboardVisible_ = false;
            self->resetProviderTableViewKeyboardAdjustments();
        }));
}

void OVLTVProviderViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    // The full frame that keyboard resets return to and that the comments case shortens, so it has
    // to be taken while the table is not shortened.
    originalProviderTableViewFrame_ = table_->frame();
    flow_->trackPageView();
}

void OVLTVProviderViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    ui::ProgressHUD::shared().dismiss();
    // Drops the delayed ZIP alert too, so it doesn't come up after the user has left the screen.
    foundation::RunLoop::main().cancelPerforms(delayedCallTarget_.get());
    keyboardObservers_.clear();
}

// Stores the height and marks the keyboard visible before adjusting, since later focus changes
// reuse both through readjustProviderTableViewForKeyboard. A notification without a frame counts
// as height 0, which leaves the insets at their base values.
void OVLTVProviderViewController::keyboardWillShow(const foundation::Notification& notification)
{
    ui::ProgressHUD::shared().dismiss();
    const auto frame = notification.userInfo.find(ui::UIKeyboardFrameEndUserInfoKey);
    keyboardHeight_ = frame == notification.userInfo.end() ? 0 : frame->second["height"].asDouble();
    keyboardVisible_ = true;
    adjustProviderTableViewForKeyboard();
}

// Makes room for the keyboard in one of two ways. For the comments it shortens the table's frame
// and scrolls their row to the bottom; for other controls it leaves the frame alone and adds the
// keyboard height to the bottom inset.
void OVLTVProviderViewController::adjustProviderTableViewForKeyboard()
{
    if (activeTextControl_ == comments_->commentsTextView().get()) {
        resetProviderTableViewKeyboardAdjustments();
        ui::Rect shortened = originalProviderTableViewFrame_;
        // Taken from the saved frame, not the current one, so repeated calls don't shrink the
        // table twice: 416 less a keyboard of 216 gives 200 each time. The floor of 0 keeps a tall
        // keyboard from making the height negative.
        shortened.size.height = std::max(0.0, shortened.height() - keyboardHeight_);
        table_->setFrame(shortened);
        // A row the shortened table no longer shows would lose its cell, and
        // with it the editing, before an animated scroll brought it back.
        const ui::IndexPath row = ui::IndexPath::forRow(4, 1);
        const ui::Rect rowRect = table_->rectForRowAtIndexPath(row);
        const double top = table_->contentOffset().y;
        // True if part of the row is in view. With top 300 and height 200, a row from 490 to 645
        // shows and is scrolled with animation; one starting at 500 does not, and is jumped to.
        const bool rowShows = rowRect.minY() < top + shortened.height() && rowRect.maxY() > top;
        table_->scrollToRowAtIndexPath(row, ui::TableViewScrollPosition::Bottom, rowShows);
        return;
    }
    // Starts from tableInsets_, so the hidden header's negative top inset is kept and heights
    // don't add up over repeated calls.
    ui::EdgeInsets insets = tableInsets_;
    insets.bottom += keyboardHeight_;
    table_->setContentInset(insets);
    table_->setScrollIndicatorInsets(insets);
}

// Used when editing moves to another control while the keyboard stays up. The reset must come
// first: moving from the comments to a field would otherwise leave the shortened frame in place
// beneath the enlarged inset. With no keyboard up it does nothing, and keyboardWillShow adjusts
// later.
void OVLTVProviderViewController::readjustProviderTableViewForKeyboard()
{
    if (!keyboardVisible_) return;
    resetProviderTableViewKeyboardAdjustments();
    adjustProviderTableViewForKeyboard();
}

void OVLTVProviderViewController::resetProviderTableViewKeyboardAdjustments()
{
    table_->setContentInset(tableInsets_);
    table_->setScrollIndicatorInsets(tableInsets_);
    table_->setFrame(originalProviderTableViewFrame_);
}

// Derives the row counts from the flow's state alone, so stateChanged can compare them without
// asking the table. Section 0 grows from location to provider to result; section 1 has six rows:
// instructions, three fields, comments and submit.
int OVLTVProviderViewController::numberOfRowsInSection(int section) const
{
    const auto state = flow_->processState();
    if (section == 1) return state == State::ChannelNotAvailable ? 6 : 0;
    switch (state) {
    case State::NothingLookedUp: return 1;
    case State::ZipCodeKnown: return 2;
    case State::ChannelAvailable:
    case State::ChannelNotAvailable: return 3;
    }
    return 0;
}

// Must agree with cellForRow on which row is which. The form's rows add up to 122 + 3 × 55 + 155 +
// 64 = 506 points.
double OVLTVProviderViewController::heightForRow(ui::IndexPath indexPath) const
{
    if (indexPath.section == 0) {
        if (indexPath.row == 0) return 55;
        if (indexPath.row == 1) {
            // An open list adds one row height per shown provider, so displayingProviderList_ and
            // shownProviders_ must both be set before the table reloads.
            return OVLTVProviderChooseProviderTableViewCell::kClosedHeight +
                   (displayingProviderList_ ? kProviderRowHeight * double(shownProviders_.size()) : 0);
        }
        // The text is set before measuring, because the height depends on it and may be asked for
        // before cellForRow has filled the cell. Short texts still get 55 points.
        result_->label()->setAttributedText(determineProviderResultText());
        return std::max(55.0, result_->fittingSize({table_->bounds().width(), 0}).height);
    }
    switch (indexPath.row) {
    case 0: return 122;
    case 4: return 155;
    case 5: return 64;
    default: return 55;
    }
}

ui::TableViewCellRef OVLTVProviderViewController::cellForRow(ui::IndexPath indexPath) const
{
    if (indexPath.section == 0) {
        if (indexPath.row == 0) return location_;
        if (indexPath.row == 1) return choose_;
        result_->label()->setAttributedText(determineProviderResultText());
        return result_;
    }
    switch (indexPath.row) {
    case 0: return instructions_;
    case 4: return comments_;
    case 5: return submit_;
    // Rows 1 to 3 map to fields_ 0 to 2; at() throws for a row outside the form instead of reading
    // past the array.
    default: return fields_.at(static_cast<std::size_t>(indexPath.row - 1));
    }
}

// Builds the result from the selected provider and the state; with no provider, or in a state
// without a result, the text is empty.
ui::AttributedString OVLTVProviderViewController::determineProviderResultText() const
{
    const auto& provider = flow_->selectedProvider();
    if (!provider) return {};
    if (flow_->processState() == State::ChannelAvailable) {
        auto result = channel_finder_texts::availableResult(*provider);
        ui::AttributedString text(result.text + "\n\n" + channel_finder_texts::availableContact(*provider));
        ui::TextAttributes link;
        link.foregroundColor = ovlTVProviderLinkTextColor();
        // The range was worked out for result.text. It still fits because the contact text is
        // appended after it and shifts nothing.
        text.addAttributes(link, {result.channelStart, result.channelLength});
        return text;
    }
    if (flow_->processState() == State::ChannelNotAvailable) {
        return ui::AttributedString(channel_finder_texts::notAvailableResult(*provider) + "\n\n" +
                                    channel_finder_texts::notAvailableContact());
    }
    return {};
}

// Runs on the button's tap and once from viewDidLoad. A waiting ZIP alert and the open list belong
// to the previous place, so both go before the lookup; its callback then fills in the ZIP and
// moves the map.
void OVLTVProviderViewController::currentLocationButtonTapped()
{
    cancelInvalidZipCodeAlert();
    hideProviderList();
    auto weak = weakSelf();
    flow_->lookupCurrentLocation([weak](const std::string& zipCode, const location::Location& device) {
        auto self = weak.lock();
        if (!self) return;
        self->location_->zipCodeTextField()->setText(zipCode);
        self->addLocationToMap(device);
    });
}

// Empties the field and drops the waiting alert and the list before telling the flow, so the state
// change it may report finds the list already closed.
void OVLTVProviderViewController::zipCodeClearButtonTapped()
{
    location_->zipCodeTextField()->setText("");
    cancelInvalidZipCodeAlert();
    hideProviderList();
    flow_->clearLocation();
}

void OVLTVProviderViewController::cancelInvalidZipCodeAlert()
{
    foundation::RunLoop::main().cancelPerforms(delayedCallTarget_.get(), kInvalidZipKind);
}

// Handles the ZIP once editing ends, however it ended. Cancelling first means at most one alert is
// waiting.
void OVLTVProviderViewController::zipCodeEditingEnded()
{
    cancelInvalidZipCodeAlert();
    activeTextControl_ = nullptr;
    const std::string text = location_->zipCodeTextField()->text();
    if (OVLChannelFinderFlow::isShortZipCode(text)) {
        auto weak = weakSelf();
        // The delay leaves time for a tap on the clear or current-location button, or a return to
        // the field, to cancel the alert, since ending the edit may be just a side effect of that
        // tap.
        foundation::RunLoop::main().perform(delayedCallTarget_, kInvalidZipKind, kInvalidZipDelay, [weak] {
            if (auto self = weak.lock()) self->flow_->rejectZipCode(kInvalidZipCodeMessage);
        });
        return;
    }
    hideProviderList();
    auto weak = weakSelf();
    flow_->lookupZipCode(text, [weak](const std::string&, const location::Location& place) {
        if (auto self = weak.lock()) self->addLocationToMap(place);
    });
}

// Opens the list if the flow agrees. The providers are copied into shownProviders_, so the rows
// stay fixed while the list is open, and the main table is reloaded to give the row its new
// height.
void OVLTVProviderViewController::displayProviderList()
{
    if (displayingProviderList_ || !flow_->openProviderList()) return;
    shownProviders_ = flow_->providerList();
    displayingProviderList_ = true;
    list_->reloadData();
    table_->reloadData();
}

void OVLTVProviderViewController::hideProviderList()
{
    // Many paths call this as a precaution. Returning early when the list is closed spares a table
    // reload, which would end editing in the rows.
    if (!displayingProviderList_) return;
    displayingProviderList_ = false;
    shownProviders_.clear();
    list_->reloadData();
    table_->reloadData();
}

// The bounds check must precede hideProviderList, which empties shownProviders_: with three
// providers, index 2 passes and 3 is ignored. The flow receives the bare index, so its list must
// still be in the order shown.
void OVLTVProviderViewController::chooseProvider(std::size_t index)
{
    if (index >= shownProviders_.size()) return;
    hideProviderList();
    flow_->chooseProvider(index);
    resetSelectedProviderLabel();
}

void OVLTVProviderViewController::stateChanged()
{
    resetSelectedProviderLabel();
    // This state has a single row, so the row holding the list is about to go.
    if (flow_->processState() == State::NothingLookedUp) hideProviderList();
    // Reloading takes the rows out of the table, which ends any editing in
    // them: only a change of rows reloads.
    const std::pair<int, int> rows{numberOfRowsInSection(0), numberOfRowsInSection(1)};
    // Set even without a reload: choosing another provider can keep the counts, say at {3, 0}, and
    // the visible cell then needs its new text directly. Going from {2, 0} to {3, 6} reloads as
    // well.
    result_->label()->setAttributedText(determineProviderResultText());
    if (rows == shownRows_) return;
    shownRows_ = rows;
    table_->reloadData();
}

// Shows the chosen provider or the placeholder wording, with the matching colour set each time
// because the label is reused for both.
void OVLTVProviderViewController::resetSelectedProviderLabel()
{
    auto shown = channel_finder_texts::providerLabelText(flow_->selectedProvider());
    auto& label = *choose_->selectedProviderLabel();
    label.setText(shown.text);
    label.setTextColor(shown.placeholder ? ovlTVProviderPlaceholderTextColor() : ovlTVProviderNormalTextColor());
}

// activeTextControl_ has to be set before readjusting, or the table would get the inset meant for
// the fields instead of the shortened frame.
void OVLTVProviderViewController::commentsBeganEditing()
{
    activeTextControl_ = comments_->commentsTextView().get();
    readjustProviderTableViewForKeyboard();
    clearCommentsPlaceholder(*comments_->commentsTextView(), ovlTVProviderNormalTextColor());
}

void OVLTVProviderViewController::commentsEndedEditing()
{
    activeTextControl_ = nullptr;
    showCommentsPlaceholderIfBlank(*comments_->commentsTextView(), ovlTVProviderPlaceholderTextColor());
}

// Passes the texts on exactly as the controls hold them; nothing is checked here.
void OVLTVProviderViewController::submitProviderRequest()
{
    flow_->submitRequest(fields_[0]->textField()->text(), fields_[1]->textField()->text(),
                         fields_[2]->textField()->text(), comments_->commentsTextView()->text());
}

// Replaces the previous pin and centres the map on the place, then moves the centre up if the map
// is too short. At a height of 416, half is 208 and overlap is 158 - 132 = 26, so the point at y
// 162 becomes the centre and the pin ends up 46 points lower, at 254. From a height of 468 up
// there is no shift.
void OVLTVProviderViewController::addLocationToMap(const location::Location& location)
{
    map_->removeAllAnnotations();
    map_->addAnnotation({location.coordinate});
    // Must come before the conversion below, which turns a view point into a coordinate using the
    // region now shown.
    map_->setRegion({location.coordinate, {kMapSpanDegrees, kMapSpanDegrees}});
    const double half = map_->bounds().height() / 2;
    const double overlap = 158 - (half - 76);
    if (overlap > 0)
        map_->setCenterCoordinate(map_->convertPointToCoordinate({map_->bounds().width() / 2, half - (overlap + 20)}));
}

// Registers a factory that builds a new controller for each request. It has to use make_shared,
// since weakSelf needs a shared owner.
void registerOVLTVProviderScene()
{
    registerOVLStoryboardIPhoneScene(kOVLTVProviderViewControllerScene, [](ui::Storyboard&) -> ui::ViewControllerRef {
        return std::make_shared<OVLTVProviderViewController>();
    });
}

}  // namespace ovl
