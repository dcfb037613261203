/*
 * Lets the viewer find a TV provider by zip code or device location, and shows whether the channel
 * is available from it or offers a request form. The controller owns the views and forwards input
 * to flow_, which holds the process state, the selected provider and the provider list. State
 * changes come back through a callback that redraws the result views. Lookups start when the view
 * loads, when the location button is tapped or when zip code editing ends. Callbacks hold weak
 * references, and a rejection of a short zip code is delayed so that another action can cancel it.
 */
#include "tablet/finder/channel_finder_view_controller.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "services/providers/channel_finder_texts.h"
#include "services/providers/provider_finder_rules.h"

namespace OVL {

namespace {

using State = ovl::OVLTVProviderProcessState;
namespace texts = ovl::channel_finder_texts;

constexpr const char* kShortZipCodeMessage = "Please enter a valid\n5-digit zip code";
// Names the delayed rejection, so that it can be cancelled by kind on delayedCallTarget_.
constexpr const char* kInvalidZipKind = "presentInvalidZipCodeAlert";
constexpr double kInvalidZipDelay = 1.0;
constexpr double kMapSpanDegrees = 0.01;
constexpr double kLeft = 40;
constexpr double kColumn = 440;
constexpr double kFieldHeight = 44;
// The order matters: buildForm() gives index 2 the email keyboard, and submitProviderRequest()
// reads the fields by position.
constexpr const char* kFieldPlaceholders[] = {"First Name", "Last Name", "Email Address"};

const ui::Color kNormalText = ui::Color::hex(0x1A1A1A);
const ui::Color kPlaceholderText = ui::Color::hex(0x999999);
const ui::Color kLinkText = ui::Color::hex(0xFDB715);
const ui::Color kDescriptionText = ui::Color::whiteColor();
const ui::Color kBackground = ui::Color::hex(0x1A1A1A, 0.92);

ui::Font fieldFont() { return ui::Font::systemFont(17); }

// The shorter side is the keyboard's height even when its frame is reported with the sides
// swapped: 1024 by 352 and 352 by 1024 both give 352. A notification without a frame counts as 0,
// the same as no keyboard.
double keyboardShorterSide(const foundation::Notification& notification)
{
    const auto frame = notification.userInfo.find(ui::UIKeyboardFrameEndUserInfoKey);
    if (frame == notification.userInfo.end()) return 0;
    return std::min(frame->second["width"].asDouble(), frame->second["height"].asDouble());
}

std::shared_ptr<ovl::OVLInsetTextField> makeField(const std::string& placeholder, const ui::Rect& frame)
{
    auto field = ui::View::make<ovl::OVLInsetTextField>(frame);
    field->textContentInsets = {5, 10, 5, 10};
    field->setFont(fieldFont());
    field->textColor = kNormalText;
    field->setBackgroundColor(ui::Color::whiteColor());
    ui::TextAttributes attributes;
    attributes.font = fieldFont();
    attributes.foregroundColor = kPlaceholderText;
    field->setAttributedPlaceholder(ui::AttributedString(placeholder, attributes));
    field->inputAccessoryView = ovl::makeDoneBar(field);
    return field;
}

std::shared_ptr<ui::Label> makeDescription(const ui::Rect& frame)
{
    auto label = ui::View::make<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(16));
    label->setTextColor(kDescriptionText);
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

OVLChannelFinderViewController::OVLChannelFinderViewController(ovl::ChannelFinderServices services)
    : flow_(ovl::OVLChannelFinderFlow::make(std::move(services)))
{
}

// A delayed rejection may still be waiting in the run loop, so whatever is pending for this target
// is withdrawn.
OVLChannelFinderViewController::~OVLChannelFinderViewController()
{
    foundation::RunLoop::main().cancelPerforms(delayedCallTarget_.get());
}

// shared_from_this() needs a shared_ptr owner, so this cannot be used in the constructor; the
// wiring therefore waits for viewDidLoad().
std::weak_ptr<OVLChannelFinderViewController> OVLChannelFinderViewController::weakSelf()
{
    return std::static_pointer_cast<OVLChannelFinderViewController>(shared_from_this());
}

// Builds the tree from the inside out: the controls go into contentContainerView_, that goes into
// scrollView_, and the scroll view goes into the plain view given to setView() at the end. Later
// subviews lie over earlier ones, which the clear button and the provider list rely on.
void OVLChannelFinderViewController::loadView()
{
    contentContainerView_ = ui::View::make(ui::Rect::make(0, 0, kWidth, kHeight));
    ui::View* root = contentContainerView_.get();
    root->setBackgroundColor(kBackground);
    // The map takes the space right of the column: it starts at 40 + 440 + 40 = 520, and with a
    // width of 1024 it is 464 wide, leaving a margin of 40 at the right.
    mapView_ = ui::View::make<map::MapView>(ui::Rect::make(kLeft + kColumn + 40, 20, kWidth - kColumn - 2 * kLeft - 40,
                                                           kHeight - 40));
    root->addSubview(mapView_);

    zipCodeTextField_ = makeField("Zip Code", ui::Rect::make(kLeft, 20, kColumn - 60, kFieldHeight));
    zipCodeTextField_->keyboardType = ui::KeyboardType::NumberPad;
    root->addSubview(zipCodeTextField_);
    // Lies over the right end of the zip code field: the field spans 40 to 420 and the button 376
    // to 420. The location button then fills 430 to 480, flush with the column's edge.
    clearButton_ = ui::View::make<ui::Button>(
        ui::Rect::make(kLeft + kColumn - 60 - kFieldHeight, 20, kFieldHeight, kFieldHeight));
    clearButton_->setTitle("\u00d7");
    clearButton_->setTitleColor(kPlaceholderText);
    root->addSubview(clearButton_);
    currentLocationButton_ = ui::View::make<ui::Button>(ui::Rect::make(kLeft + kColumn - 50, 20, 50, kFieldHeight));
    currentLocationButton_->setTitle("\u27a4");
    currentLocationButton_->setTitleColor(kLinkText);
    root->addSubview(currentLocationButton_);

    auto providerField = ui::View::make(ui::Rect::make(kLeft, 76, kColumn, kFieldHeight));
    providerField->setBackgroundColor(ui::Color::whiteColor());
    root->addSubview(providerField);
    // The label is inset by 10 on both sides because the white box behind it is a separate view.
    // It has to accept touches, since wire() puts the tap that opens the list on it.
    selectedProviderLabel_ = ui::View::make<ui::Label>(ui::Rect::make(kLeft + 10, 76, kColumn - 20, kFieldHeight));
    selectedProviderLabel_->setFont(fieldFont());
    selectedProviderLabel_->setUserInteractionEnabled(true);
    root->addSubview(selectedProviderLabel_);

    providerResultsView_ = ui::View::make(ui::Rect::make(kLeft, 132, kColumn, 150));
    providerResultLabel_ = makeDescription(ui::Rect::make(0, 0, kColumn, 70));
    providerContactLabel_ = makeDescription(ui::Rect::make(0, 76, kColumn, 70));
    providerResultsView_->addSubview(providerResultLabel_);
    providerResultsView_->addSubview(providerContactLabel_);
    root->addSubview(providerResultsView_);
    buildForm(*root);

    // Starts with no height directly below the provider box, and clips, so nothing shows until
    // displayProviderList() gives it a height. Being added after the results and the form, it
    // drops down over them.
    providerListContainerView_ = ui::View::make(ui::Rect::make(kLeft, 76 + kFieldHeight, kColumn, 0));
    providerListContainerView_->setClipsToBounds(true);
    providerListTableView_ = ui::View::make<ui::TableView>(ui::Rect::make(0, 0, kColumn, 6 * kProviderRowHeight));
    providerListTableView_->rowHeight = kProviderRowHeight;
    providerListTableView_->setHidden(true);
    providerListContainerView_->addSubview(providerListTableView_);
    root->addSubview(providerListContainerView_);
    scrollView_ = ui::View::make<ui::ScrollView>(ui::Rect::make(0, 0, kWidth, kHeight));
    scrollView_->setContentSize(contentContainerView_->bounds().size);
    scrollView_->addSubview(contentContainerView_);
    auto view = ui::View::make(ui::Rect::make(0, 0, kWidth, kHeight));
    view->addSubview(scrollView_);
    setView(view);
}

// Must run before wire(), which attaches handlers to the fields made here.
void OVLChannelFinderViewController::buildForm(ui::View& root)
{
    providerRequestView_ = ui::View::make(ui::Rect::make(kLeft, 290, kColumn, 290));
    double y = 0;
    // Each field takes 44 plus a gap of 8, so the three start at 0, 52 and 104, and y ends at 156,
    // where the comments box begins. The submit button follows at 248.
    for (const char* placeholder : kFieldPlaceholders) {
        formFields_.push_back(makeField(placeholder, ui::Rect::make(0, y, kColumn, kFieldHeight)));
        providerRequestView_->addSubview(formFields_.back());
        y += kFieldHeight + 8;
    }
    formFields_[2]->keyboardType = ui::KeyboardType::EmailAddress;
    commentsTextView_ = ui::View::make<ui::TextView>(ui::Rect::make(0, y, kColumn, 80));
    commentsTextView_->setFont(fieldFont());
    commentsTextView_->inputAccessoryView = ovl::makeDoneBar(commentsTextView_);
    commentsTextView_->setBackgroundColor(ui::Color::whiteColor());
    providerRequestView_->addSubview(commentsTextView_);
    submitButton_ = ui::View::make<ui::Button>(ui::Rect::make(0, y + 92, 160, kFieldHeight));
    submitButton_->setTitle("SUBMIT");
    submitButton_->setTitleColor(ui::Color::hex(0x1A1A1A));
    submitButton_->setBackgroundColor(kLinkText);
    providerRequestView_->addSubview(submitButton_);
    root.addSubview(providerRequestView_);
}

// Handlers and the state callback are attached before the first lookup starts, so that none of its
// results are missed. Both result views begin hidden because nothing has been decided yet.
void OVLChannelFinderViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    wire();
    auto weak = weakSelf();
    flow_->setStateChanged([weak] {
        if (auto self = weak.lock()) self->displayProviderResultsViews();
    });
    ovl::showCommentsPlaceholderIfBlank(*commentsTextView_, kPlaceholderText);
    providerResultsView_->setHidden(true);
    providerRequestView_->setHidden(true);
    resetSelectedProviderLabel();
    // Opening the finder acts like a tap on the location button.
    currentLocationButtonTapped();
}

void OVLChannelFinderViewController::wire()
{
    auto weak = weakSelf();
    // Turns a member function into a button action. The weak reference keeps the buttons, which
    // the controller owns, from owning the controller in return.
    auto act = [weak](void (OVLChannelFinderViewController::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    currentLocationButton_->addTarget(act(&OVLChannelFinderViewController::currentLocationButtonTapped),
                                      ui::ControlEventTouchUpInside);
    clearButton_->addTarget(act(&OVLChannelFinderViewController::zipCodeClearButtonTapped),
                            ui::ControlEventTouchUpInside);
    submitButton_->addTarget(act(&OVLChannelFinderViewController::submitProviderRequest),
                             ui::ControlEventTouchUpInside);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (self && recognizer.state() == ui::GestureState::Ended) self->toggleProviderList();
    });
    selectedProviderLabel_->addGestureRecognizer(tap);

    zipCodeTextField_->delegate.shouldReturn = [weak](ui::TextField& field) {
        auto self = weak.lock();
        if (!self) return true;
        // Return on a short code rejects it at once and keeps the field in editing. Otherwise
        // giving up focus ends the editing, and zipCodeEditingEnded() starts the lookup.
        if (ovl::OVLChannelFinderFlow::isShortZipCode(field.text())) {
            self->flow_->rejectZipCode(kShortZipCodeMessage);
            self->resetUI();
            return false;
        }
        field.resignFirstResponder();
        return true;
    };
    zipCodeTextField_->delegate.didBeginEditing = [weak](ui::TextField& field) {
        auto self = weak.lock();
        if (!self) return;
        // Going back to the field means the viewer is correcting the code, so the waiting
        // rejection is dropped.
        foundation::RunLoop::main().cancelPerforms(self->delayedCallTarget_.get(), kInvalidZipKind);
        self->setActiveTextControl(&field);
    };
    zipCodeTextField_->delegate.didEndEditing = [weak](ui::TextField&) {
        if (auto self = weak.lock()) self->zipCodeEditingEnded();
    };
    for (std::size_t i = 0; i < formFields_.size(); ++i) {
        formFields_[i]->delegate.didBeginEditing = [weak](ui::TextField& field) {
            if (auto self = weak.lock()) self->setActiveTextControl(&field);
        };
        // Return walks through the form: field 0 to 1, 1 to 2, and the last one to the comments
        // box.
        formFields_[i]->delegate.shouldReturn = [weak, i](ui::TextField&) {
            if (auto self = weak.lock()) {
                if (i + 1 < self->formFields_.size())
                    self->formFields_[i + 1]->becomeFirstResponder();
                else
                    self->commentsTextView_->becomeFirstResponder();
            }
            return true;
        };
    }
    commentsTextView_->delegate.didBeginEditing = [weak](ui::TextView& view) {
        ovl::clearCommentsPlaceholder(view, kNormalText);
        if (auto self = weak.lock()) self->setActiveTextControl(&view);
    };
    // The placeholder is restored before the active control is cleared. If clearing it was what
    // ended the editing, the second call finds nothing to change and returns.
    commentsTextView_->delegate.didEndEditing = [weak](ui::TextView& view) {
        ovl::showCommentsPlaceholderIfBlank(view, kPlaceholderText);
        if (auto self = weak.lock()) self->setActiveTextControl(nullptr);
    };

    providerListTableView_->registerCell(ovl::kOVLTVProviderListTableViewCellIdentifier,
                                         [] { return std::make_shared<ovl::OVLTVProviderListTableViewCell>(); });
    providerListTableView_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->tableViewProviderList_.size()) : 0;
    };
    // The row is checked against the current list because hideProviderList() can empty it. A row
    // out of range still returns its cell, only without new text.
    providerListTableView_->dataSource.cellForRowAtIndexPath = [weak](ui::TableView& table, ui::IndexPath path) {
        auto cell = table.dequeueReusableCellWithIdentifier(ovl::kOVLTVProviderListTableViewCellIdentifier);
        auto row = std::dynamic_pointer_cast<ovl::OVLTVProviderListTableViewCell>(cell);
        auto self = weak.lock();
        if (row && self && static_cast<std::size_t>(path.row) < self->tableViewProviderList_.size()) {
            row->providerLabel()->setFont(fieldFont());
            row->providerLabel()->setTextColor(kPlaceholderText);
            row->providerLabel()->setText(self->tableViewProviderList_[static_cast<std::size_t>(path.row)].name);
        }
        return cell;
    };
    providerListTableView_->tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath path) {
        if (auto self = weak.lock()) self->chooseProvider(static_cast<std::size_t>(path.row));
    };
}

void OVLChannelFinderViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    auto weak = weakSelf();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The observers live only while the view is shown: viewWillDisappear() drops them, and each
    // appearance registers a new set.
    keyboardObservers_.push_back(center.addObserver(
        ui::UIKeyboardWillShowNotification, nullptr, [weak](const foundation::Notification& notification) {
            auto self = weak.lock();
            if (!self) return;
            ui::ProgressHUD::shared().dismiss();
            self->setKeyboardHeight(keyboardShorterSide(notification));
        }));
    keyboardObservers_.push_back(
        center.addObserver(ui::UIKeyboardDidShowNotification, nullptr, [weak](const foundation::Notification&) {
            auto self = weak.lock();
            if (!self) return;
            ui::ProgressHUD::shared().dismiss();
            // setKeyboardHeight() returns early when the height is unchanged, so the scroll
            // position is set again here, once the keyboard is up.
            self->adjustScrollPosition();
        }));
    keyboardObservers_.push_back(
        center.addObserver(ui::UIKeyboardWillHideNotification, nullptr, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->setKeyboardHeight(0);
        }));
}

// The lookup begun in viewDidLoad() may already have moved the flow on, so the views are brought
// up to date with its current state.
void OVLChannelFinderViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    resetUI();
    resetSelectedProviderLabel();
    flow_->trackPageView();
}

void OVLChannelFinderViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    ui::ProgressHUD::shared().dismiss();
    keyboardObservers_.clear();
}

// Records which control is being edited; null ends the editing. Any real change also closes the
// provider list and recomputes the scroll insets.
void OVLChannelFinderViewController::setActiveTextControl(ui::View* control)
{
    if (control == activeTextControl_) return;
    ui::View* previous = activeTextControl_;
    // Set before focus is given up, because resigning can call back into this method through
    // didEndEditing; the equality test then stops the repeat.
    activeTextControl_ = control;
    if (!control && previous) previous->resignFirstResponder();
    hideProviderList();
    adjustInsets();
}

void OVLChannelFinderViewController::setKeyboardHeight(double height)
{
    if (height == keyboardHeight_) return;
    keyboardHeight_ = height;
    adjustInsets();
}

// The top inset is kept as the scroll view has it, and adjustScrollPosition() uses it as the
// resting place. Without a keyboard the bottom inset returns to 0.
void OVLChannelFinderViewController::adjustInsets()
{
    ui::EdgeInsets insets = scrollView_->contentInset();
    insets.left = 0;
    insets.right = 0;
    insets.bottom = keyboardHeight_ > 0
                        ? keyboardHeight_ - (view()->frame().maxY() - contentContainerView_->frame().maxY())
                        : 0;
    scrollView_->setContentInset(insets);
    scrollView_->setScrollIndicatorInsets(insets);
    adjustScrollPosition();
}

// Only the request form, low in the view, needs lifting above the keyboard: it starts at 290, so
// the content scrolls to 291. For the zip code field, or with the keyboard gone, the content goes
// back to the top.
void OVLChannelFinderViewController::adjustScrollPosition()
{
    const bool inForm = std::any_of(formFields_.begin(), formFields_.end(),
                                    [&](const auto& field) { return field.get() == activeTextControl_; }) ||
                        activeTextControl_ == commentsTextView_.get();
    if (inForm && keyboardHeight_ > 0)
        scrollView_->setContentOffset({0, providerRequestView_->frame().minY() + 1}, true);
    else
        scrollView_->setContentOffset({0, -scrollView_->contentInset().top}, true);
}

// A pending rejection concerns text that this lookup is about to replace, so it is cancelled
// first. The callback fills in the zip code found and centres the map on the device.
void OVLChannelFinderViewController::currentLocationButtonTapped()
{
    foundation::RunLoop::main().cancelPerforms(delayedCallTarget_.get(), kInvalidZipKind);
    hideProviderList();
    auto weak = weakSelf();
    flow_->lookupCurrentLocation([weak](const std::string& zipCode, const location::Location& device) {
        auto self = weak.lock();
        if (!self) return;
        self->zipCodeTextField_->setText(zipCode);
        self->addLocationToMap(device);
    });
}

// Cancelling the rejection matters here: tapping this button can end editing of a short code, and
// the message would otherwise appear after the field was cleared.
void OVLChannelFinderViewController::zipCodeClearButtonTapped()
{
    zipCodeTextField_->setText("");
    foundation::RunLoop::main().cancelPerforms(delayedCallTarget_.get(), kInvalidZipKind);
    flow_->clearLocation();
    resetUI();
}

// Cancelling first leaves at most one rejection waiting and keeps an old one from following a new
// lookup.
void OVLChannelFinderViewController::zipCodeEditingEnded()
{
    foundation::RunLoop::main().cancelPerforms(delayedCallTarget_.get(), kInvalidZipKind);
    const std::string text = zipCodeTextField_->text();
    if (ovl::OVLChannelFinderFlow::isShortZipCode(text)) {
        auto weak = weakSelf();
        // The wait gives a tap on the clear or location button, or a return to the field, time to
        // cancel the message. The block looks up the controller again because it may be gone by
        // then.
        foundation::RunLoop::main().perform(delayedCallTarget_, kInvalidZipKind, kInvalidZipDelay, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->flow_->rejectZipCode(kShortZipCodeMessage);
            self->resetUI();
        });
        return;
    }
    auto weak = weakSelf();
    // The zip code passed back is ignored, since the field already holds what the viewer typed.
    flow_->lookupZipCode(text, [weak](const std::string&, const location::Location& place) {
        if (auto self = weak.lock()) self->addLocationToMap(place);
    });
}

void OVLChannelFinderViewController::toggleProviderList()
{
    if (isDisplayingProviderList())
        hideProviderList();
    else
        displayProviderList();
}

// The flow decides whether a list may be opened; when it refuses, nothing changes. The rows shown
// are kept in tableViewProviderList_, and their positions must match the flow's list, because
// chooseProvider() hands back only an index.
void OVLChannelFinderViewController::displayProviderList()
{
    if (isDisplayingProviderList() || !flow_->openProviderList()) return;
    tableViewProviderList_ = flow_->providerList();
    resetSelectedProviderLabel();
    const double height = kProviderRowHeight * double(tableViewProviderList_.size()) - 1;
    auto frame = providerListContainerView_->frame();
    // Container and table get the same height, one less than the rows' total, so the last row is
    // cut by 1. Four rows give 4 * kProviderRowHeight - 1.
    frame.size.height = height;
    providerListContainerView_->setFrame(frame);
    providerListTableView_->setFrame(ui::Rect::make(0, 0, frame.width(), height));
    providerListTableView_->setHidden(false);
    providerListTableView_->reloadData();
}

// The table is reloaded after the list is emptied so that it holds no rows for providers that are
// gone.
void OVLChannelFinderViewController::hideProviderList()
{
    tableViewProviderList_.clear();
    providerListTableView_->setHidden(true);
    providerListTableView_->reloadData();
}

// The index is tested before hideProviderList() empties the list it refers to. The flow then
// resolves the same index in its own list.
void OVLChannelFinderViewController::chooseProvider(std::size_t index)
{
    if (index >= tableViewProviderList_.size()) return;
    hideProviderList();
    setActiveTextControl(nullptr);
    flow_->chooseProvider(index);
    resetSelectedProviderLabel();
}

// When the flow does not take the request, the editing state is left alone so the viewer can go on
// typing; otherwise the keyboard is put away.
void OVLChannelFinderViewController::submitProviderRequest()
{
    if (!flow_->submitRequest(formFields_[0]->text(), formFields_[1]->text(), formFields_[2]->text(),
                              commentsTextView_->text()))
        return;
    setActiveTextControl(nullptr);
}

void OVLChannelFinderViewController::resetUI()
{
    hideProviderList();
    displayProviderResultsViews();
    resetSelectedProviderLabel();
}

// The grey colour marks text that stands in for a missing choice, as in the input fields; a real
// provider appears in the normal colour.
void OVLChannelFinderViewController::resetSelectedProviderLabel()
{
    auto shown = texts::providerLabelText(flow_->selectedProvider());
    selectedProviderLabel_->setText(shown.text);
    selectedProviderLabel_->setTextColor(shown.placeholder ? kPlaceholderText : kNormalText);
}

// Redraws everything that depends on the flow's state, and is also what the flow's state callback
// runs. An available channel shows the results alone, an unavailable one shows the results and the
// request form, and any other state, or no provider, hides both.
void OVLChannelFinderViewController::displayProviderResultsViews()
{
    const auto state = flow_->processState();
    const auto& provider = flow_->selectedProvider();
    // The provider is tested here because the code below dereferences it.
    const bool decided = provider && (state == State::ChannelAvailable || state == State::ChannelNotAvailable);
    providerResultsView_->setHidden(!decided);
    providerRequestView_->setHidden(!decided || state != State::ChannelNotAvailable);
    resetSelectedProviderLabel();
    if (!decided) return;
    if (state == State::ChannelAvailable) {
        auto result = texts::availableResult(*provider);
        ui::AttributedString text(result.text);
        ui::TextAttributes link;
        link.foregroundColor = kLinkText;
        // The range comes with the text from the same call, so the colour falls on the channel
        // part however long the provider's name is.
        text.addAttributes(link, {result.channelStart, result.channelLength});
        providerResultLabel_->setAttributedText(text);
        providerContactLabel_->setText(texts::availableContact(*provider));
    } else {
        providerResultLabel_->setText(texts::notAvailableResult(*provider));
        providerContactLabel_->setText(texts::notAvailableContact());
    }
}

// Old pins are removed first, so the map shows only the latest place. The span of 0.01 degrees
// covers roughly 1.1 km from north to south.
void OVLChannelFinderViewController::addLocationToMap(const location::Location& location)
{
    mapView_->removeAllAnnotations();
    mapView_->setRegion({location.coordinate, {kMapSpanDegrees, kMapSpanDegrees}});
    mapView_->addAnnotation({location.coordinate});
}

}  // namespace OVL
