/*
 * Runs a menu that slides at the bottom of its parent view: a header with the current title above
 * a list of entries. Taps and callers both go through setOpen, which records open_ before
 * configureMenuOpened moves the bottom constraint and swaps the header text. Row counts, titles
 * and the current index are pulled from the datasource callbacks, while openings, choices and
 * closings go out through the delegate's. Queries for the current index are rate limited on the
 * main run loop. Sliding needs a superview, since the constraints are installed there.
 */
#include "phone/browse/table_of_contents_menu.h"

#include "phone/browse/screen_table_style.h"
#include "phone/browse/table_of_contents_menu_cell.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/image.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/visual_format.h"

namespace ovl {

namespace {

constexpr const char* kDelayedSelectedIndexUpdate = "setNeedsSelectedIndexUpdate";
constexpr double kArrowGap = 2;

// Writes a number for the visual format string without trailing zeros: 44 becomes "44.000000",
// then "44.", then "44", while 2.5 ends as "2.5". The trim stops at the decimal point, so the
// zeros of 100 survive.
std::string formatted(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::shared_ptr<OVLTableOfContentsMenu> OVLTableOfContentsMenu::make()
{
    std::shared_ptr<OVLTableOfContentsMenu> menu(new OVLTableOfContentsMenu());
    // This waits until the shared pointer owns the menu, because awake calls shared_from_this,
    // which fails inside a constructor.
    menu->awake();
    return menu;
}

void OVLTableOfContentsMenu::awake()
{
    open_ = false;
    title_ = kDefaultTitle;
    // The menu owns the table and the recognizers that hold these callbacks, so a strong capture
    // would keep it alive forever.
    std::weak_ptr<OVLTableOfContentsMenu> weak = std::static_pointer_cast<OVLTableOfContentsMenu>(shared_from_this());

    headerView_ = std::make_shared<ui::View>();
    titleLabel_ = std::make_shared<ui::Label>();
    disclosureArrowView_ = std::make_shared<ui::ImageView>();
    headerView_->addSubview(titleLabel_);
    headerView_->addSubview(disclosureArrowView_);
    addSubview(headerView_);

    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
    applyOVLScreenTableStyle(*tableView_);
    tableView_->registerCell(kOVLTableOfContentsMenuTableViewCellIdentifier,
                             [] { return std::make_shared<OVLTableOfContentsMenuTableViewCell>(); });
    tableView_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->numberOfItems()) : 0;
    };
    tableView_->dataSource.cellForRowAtIndexPath = [weak](ui::TableView& table, ui::IndexPath indexPath) {
        auto cell = std::static_pointer_cast<OVLTableOfContentsMenuTableViewCell>(
            table.dequeueReusableCellWithIdentifier(kOVLTableOfContentsMenuTableViewCellIdentifier));
        if (auto self = weak.lock()) cell->titleLabel()->setText(self->titleForItem(indexPath.row));
        cell->setTitleColor(ovlMenuItemTextColor());
        if (auto font = ovlTableOfContentsMenuItemFont()) cell->titleLabel()->setFont(*font);
        return cell;
    };
    tableView_->tableDelegate.willSelectRowAtIndexPath = [weak](ui::TableView& table,
                                                                ui::IndexPath indexPath) -> std::optional<ui::IndexPath> {
        // The old row is deselected by hand before the new one is accepted, and returning the path
        // lets the selection go ahead.
        if (auto selected = table.indexPathForSelectedRow()) table.deselectRowAtIndexPath(*selected, false);
        return indexPath;
    };
    tableView_->tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        // The choice is handled after a delay, not inside the table's callback. The menu may be
        // gone by then, hence the second weak lock.
        foundation::RunLoop::main().postAfter(kSelectionDelay, [weak, indexPath] {
            if (auto self = weak.lock()) self->handleSelectedIndexPath(indexPath);
        });
    };
    addSubview(tableView_);

    auto headerTap = std::make_shared<ui::TapGestureRecognizer>();
    headerTap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleHeaderTapGestureRecognizer();
    });
    headerView_->addGestureRecognizer(headerTap);

    // This view is only prepared here. It joins the parent while the menu is open, to catch taps
    // outside it.
    translucentTapView_ = std::make_shared<ui::View>();
    translucentTapView_->setBackgroundColor(ui::Color::clear());
    auto backgroundTap = std::make_shared<ui::TapGestureRecognizer>();
    backgroundTap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleBackgroundTapGestureRecognizer();
    });
    translucentTapView_->addGestureRecognizer(backgroundTap);

    setBackgroundColor(ovlTableOfContentsMenuBackgroundColor());
}

long OVLTableOfContentsMenu::numberOfItems()
{
    return datasource.numberOfItemsInTableOfContentsMenu ? datasource.numberOfItemsInTableOfContentsMenu(*this) : 0;
}

std::string OVLTableOfContentsMenu::titleForItem(long index)
{
    return datasource.titleForItemAtIndex ? datasource.titleForItemAtIndex(*this, index) : std::string();
}

void OVLTableOfContentsMenu::setOpen(bool open, bool animated, bool userDriven)
{
    // The state is stored first because the title code and the animation completions read open_,
    // not the argument.
    open_ = open;
    configureMenuOpened(open, animated, userDriven);
}

void OVLTableOfContentsMenu::setTitle(const std::string& title)
{
    if (title == title_) return;
    title_ = title;
    configureTitleLabel();
}

// Stores the path and redraws the header, but leaves the table's own selection alone;
// selectItemAtIndex sets both.
void OVLTableOfContentsMenu::setSelectedIndexPath(const std::optional<ui::IndexPath>& indexPath)
{
    const bool changed = indexPath != selectedIndexPath_;
    selectedIndexPath_ = indexPath;
    if (changed) configureTitleLabel();
}

void OVLTableOfContentsMenu::willMoveToSuperview(ui::View* superview)
{
    ui::View::willMoveToSuperview(superview);
    if (superview) {
        configureTitleLabel();
        tableView_->reloadData();
    } else {
        // The tap view is a sibling in the parent, not a child of the menu, so it would stay
        // behind when the menu leaves.
        translucentTapView_->removeFromSuperview();
    }
}

void OVLTableOfContentsMenu::didMoveToSuperview()
{
    ui::View::didMoveToSuperview();
    // Distance 0 is the constant of the open position; setOpen moves the menu from there.
    if (auto parent = superview()) setupConstraintsToBottomOfView(parent, 0, true);
}

void OVLTableOfContentsMenu::setupConstraintsToBottomOfView(const std::shared_ptr<ui::View>& view,
                                                            double distanceFromBottom, bool updateNow)
{
    if (!view) return;
    const std::map<std::string, std::shared_ptr<ui::View>> views{{"tableOfContentsMenu", shared_from_this()}};
    auto built = ui::constraintsWithVisualFormat(
        "V:[tableOfContentsMenu(" + formatted(kMenuHeight) + ")]-(" + formatted(distanceFromBottom) + ")-|", views);
    const auto horizontal = ui::constraintsWithVisualFormat("H:|[tableOfContentsMenu]|", views);
    built.insert(built.end(), horizontal.begin(), horizontal.end());
    // Among the height, side and bottom constraints, just one ties a bottom edge to a bottom edge.
    // It is kept because configureMenuOpened slides the menu by changing its constant.
    for (const auto& constraint : built)
        if (constraint->firstAttribute() == ui::LayoutAttribute::Bottom &&
            constraint->secondAttribute() == ui::LayoutAttribute::Bottom)
            bottomConstraint_ = constraint;
    if (!interestingConstraints_.empty()) {
        // The old set comes off the view that held it, which may differ from the new one, so that
        // two sets never compete for the same edges.
        if (auto previous = constrainedView_.lock())
            for (const auto& constraint : interestingConstraints_) previous->removeConstraint(constraint.get());
        interestingConstraints_.clear();
    }
    for (const auto& constraint : built) view->addConstraint(constraint);
    interestingConstraints_ = built;
    constrainedView_ = view;
    if (updateNow) view->setNeedsLayout();
}

void OVLTableOfContentsMenu::layoutSubviews()
{
    ui::View::layoutSubviews();
    const ui::Rect bounds = this->bounds();
    headerView_->setFrame(ui::Rect::make(0, 0, bounds.width(), kHeaderHeight));
    tableView_->setFrame(ui::Rect::make(0, kHeaderHeight, bounds.width(), bounds.height() - kHeaderHeight));
    // The header text and its arrow, centred together.
    const ui::Size text = titleLabel_->sizeThatFits({bounds.width(), kHeaderHeight});
    const auto& arrow = disclosureArrowView_->image();
    const ui::Size arrowSize = arrow ? arrow->size() : ui::Size{0, 0};
    // With bounds 320 wide, text 100 and an arrow of 10, the group is 112 wide and starts at 104;
    // the label ends at 204 and the arrow begins at 206. When the text is too long, the label
    // gives up width and the arrow keeps its size.
    const double width = std::min(bounds.width(), text.width + kArrowGap + arrowSize.width);
    const double left = (bounds.width() - width) / 2;
    titleLabel_->setFrame(ui::Rect::make(left, 0, width - kArrowGap - arrowSize.width, kHeaderHeight));
    disclosureArrowView_->setFrame(ui::Rect::make(left + width - arrowSize.width, (kHeaderHeight - arrowSize.height) / 2,
                                                  arrowSize.width, arrowSize.height));
}

// Splits the spare height evenly: 200 of content in a table 300 high gets 50 above and below. A
// longer list gets the default insets, which also replaces those left from an earlier short list.
void OVLTableOfContentsMenu::centreShortList()
{
    tableView_->layoutIfNeeded();
    const double content = tableView_->contentSize().height;
    const double shown = tableView_->bounds().height();
    ui::EdgeInsets insets;
    if (content < shown) {
        insets.top = (shown - content) / 2;
        insets.bottom = insets.top;
    }
    tableView_->setContentInset(insets);
    tableView_->setScrollIndicatorInsets(insets);
}

void OVLTableOfContentsMenu::configureMenuOpened(bool open, bool animated, bool userDriven)
{
    // The list's height comes from the layout the superview gives the menu.
    if (auto parent = superview()) parent->layoutIfNeeded();
    layoutIfNeeded();
    // A negative constant pushes the menu below the parent's bottom edge. With a list 200 high it
    // is -201, which hides the list and one point of the header.
    const double slideOffset = open ? 0 : -(tableView_->frame().height() + 1);
    // Reloading comes before centring, which measures the content, and before selecting, since a
    // reload drops the table's selection.
    tableView_->reloadData();
    centreShortList();
    if (open) {
        // This may refresh selectedIndexPath_ at once, so it precedes the selection below. If the
        // query is deferred instead, the last known row is shown meanwhile.
        setNeedsSelectedIndexUpdate();
        if (delegate.willOpenTableOfContentsMenu) delegate.willOpenTableOfContentsMenu(*this);
        if (selectedIndexPath_)
            tableView_->selectRowAtIndexPath(*selectedIndexPath_, false, ui::TableViewScrollPosition::Middle);
    }
    auto parent = superview();
    // Without a parent there is nothing to slide. The new state is kept, and willMoveToSuperview
    // draws the title for it later.
    if (!parent) return;
    if (open) {
        translucentTapView_->setFrame(parent->bounds());
        // Below the menu but above the views already there, it takes taps beside the menu and
        // leaves those on it alone.
        parent->insertSubviewBelow(translucentTapView_, this);
    } else {
        translucentTapView_->removeFromSuperview();
    }

    const double duration = animated ? kSlideDuration : 0;
    std::weak_ptr<OVLTableOfContentsMenu> weak = std::static_pointer_cast<OVLTableOfContentsMenu>(shared_from_this());
    std::weak_ptr<ui::View> weakParent = parent;
    // Pending layout is settled first, so that the animation carries only the change of the
    // constant.
    parent->layoutIfNeeded();
    ui::ViewAnimation::animate(
        duration,
        [&] {
            if (bottomConstraint_) bottomConstraint_->setConstant(slideOffset);
            parent->layoutIfNeeded();
        },
        [weak, userDriven](bool) {
            auto self = weak.lock();
            if (!self) return;
            // The state is read when the slide ends, so a menu reopened meanwhile is not reported
            // as closed. Closings made by code are not reported either.
            if (self->open_) self->tableView_->flashScrollIndicators();
            else if (userDriven && self->delegate.didCloseTableOfContentsMenu) self->delegate.didCloseTableOfContentsMenu(*self);
        });
    // The title fades out for half the duration, changes while invisible, and fades back in for
    // the other half.
    ui::ViewAnimation::animate(
        duration / 2, [&] { titleLabel_->setAlpha(0); },
        [weak, duration](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->configureTitleLabel();
            ui::ViewAnimation::animate(duration / 2, [&] { self->titleLabel_->setAlpha(1); });
        });
}

std::string OVLTableOfContentsMenu::titleForCurrentTOCMenuState() const
{
    if (open_ || !selectedIndexPath_) return title_;
    // The datasource callbacks take a mutable menu, hence the cast. The title is asked for anew
    // each time, and an empty answer falls back to title_.
    auto& self = const_cast<OVLTableOfContentsMenu&>(*this);
    const std::string text = self.titleForItem(selectedIndexPath_->row);
    return text.empty() ? title_ : text;
}

void OVLTableOfContentsMenu::configureTitleLabel()
{
    ui::TextAttributes attributes;
    attributes.font = ovlTableOfContentsTitleFont();
    attributes.foregroundColor =
        open_ ? ovlTableOfContentsMenuTitleTextColorExpanded() : ovlTableOfContentsMenuTitleTextColorCollapsed();
    titleLabel_->setAttributedText(ui::AttributedString(titleForCurrentTOCMenuState() + "  ", attributes));
    disclosureArrowView_->setImage(ui::Image::named(open_ ? "TOCDisclosureArrowDown" : "TOCDisclosureArrowUp"));
    // The new text may have another width, and layoutSubviews is what centres it with the arrow.
    setNeedsLayout();
}

void OVLTableOfContentsMenu::handleHeaderTapGestureRecognizer() { setOpen(!open_, true, true); }

void OVLTableOfContentsMenu::handleBackgroundTapGestureRecognizer()
{
    // A tap that arrives once the menu is closed must not start a second close and report it
    // again.
    if (open_) setOpen(false, true, true);
}

void OVLTableOfContentsMenu::handleSelectedIndexPath(ui::IndexPath indexPath)
{
    if (delegate.didSelectItemAtIndex) delegate.didSelectItemAtIndex(*this, static_cast<std::size_t>(indexPath.row));
    // The tapped row is stored after the delegate returns, so it wins over a selection the
    // delegate sets during the call.
    setSelectedIndexPath(indexPath);
}

// Queries at once the first time or when more than the interval has passed; otherwise one trailing
// query waits for the remainder. With an interval of 0.5 and a query 0.2 ago, it would run in 0.3.
void OVLTableOfContentsMenu::setNeedsSelectedIndexUpdate()
{
    const double now = foundation::sharedClock().now();
    const double elapsed = lastSelectedIndexUpdateTime_ ? now - *lastSelectedIndexUpdateTime_ : 0;
    if (!lastSelectedIndexUpdateTime_ || elapsed > kSelectedIndexUpdateInterval) {
        runSelectedIndexUpdate(now);
        return;
    }
    // Later requests are folded into the query already waiting.
    if (awaitingSelectedIndexUpdate_) return;
    std::weak_ptr<OVLTableOfContentsMenu> weak = std::static_pointer_cast<OVLTableOfContentsMenu>(shared_from_this());
    // The trailing query runs when its time has come, without asking the
    // clock again (which may read a hair short of the interval).
    foundation::RunLoop::main().perform(delayedCallTarget_, kDelayedSelectedIndexUpdate,
                                        kSelectedIndexUpdateInterval - elapsed, [weak] {
                                            if (auto self = weak.lock())
                                                self->runSelectedIndexUpdate(foundation::sharedClock().now());
                                        });
    awaitingSelectedIndexUpdate_ = true;
}

void OVLTableOfContentsMenu::runSelectedIndexUpdate(double now)
{
    awaitingSelectedIndexUpdate_ = false;
    lastSelectedIndexUpdateTime_ = now;
    // A direct query can overtake a waiting one when the loop runs late; cancelling it prevents a
    // repeat. The time is recorded before asking, so a request made during the query is throttled
    // too.
    foundation::RunLoop::main().cancelPerforms(delayedCallTarget_.get(), kDelayedSelectedIndexUpdate);
    updateSelectedItem();
}

void OVLTableOfContentsMenu::updateSelectedItem()
{
    if (datasource.selectedIndexForTableOfContentsMenu) selectItemAtIndex(datasource.selectedIndexForTableOfContentsMenu(*this));
}

void OVLTableOfContentsMenu::selectItemAtIndex(std::size_t index)
{
    // The not-found value is turned away before the index is narrowed to int, and the previous
    // selection stays.
    if (index == kOVLTableOfContentsMenuNotFound || !superview()) return;
    const auto indexPath = ui::IndexPath::forRow(static_cast<int>(index), 0);
    // No scroll position is given, so an update does not move the list under the viewer.
    tableView_->selectRowAtIndexPath(indexPath, false, ui::TableViewScrollPosition::None);
    setSelectedIndexPath(indexPath);
}

}  // namespace ovl
