/*
 * Builds a table row with a title above a horizontal strip and passes the strip's questions and
 * taps on to a host held weakly. The constructor makes the views, awakeFromNib wires the strip's
 * callbacks and registers its cells, and setDatasource reloads it. Reuse drops both links to the
 * host, so they have to be set again before a reused row shows or reports anything.
 */
#include "phone/browse/video_collection_table_view_cell.h"

#include "phone/browse/video_tile.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/nib.h"

namespace ovl {

namespace {

constexpr double kSideMargin = 18;

}  // namespace

OVLVideoCollectionTableViewCell::OVLVideoCollectionTableViewCell()
{
    setBackgroundColor(ui::Color::clear());
    const auto& content = contentView();
    titleLabel = ui::View::make<ui::Label>(ui::Rect::make(kSideMargin, 8, 284, kTitleHeight - 8));
    content->addSubview(titleLabel);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->scrollDirection = ui::ScrollDirection::Horizontal;
    layout->itemSize = {OVLMediumVideoCollectionViewCell::kWidth, OVLMediumVideoCollectionViewCell::kHeight};
    layout->minimumLineSpacing = 10;
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = {0, kSideMargin, 0, kSideMargin};
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect::make(0, kTitleHeight, 320, kStripHeight), layout);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->allowsSelection = true;
    content->addSubview(collectionView);
    // layoutSubviews takes the strip's width from this constant, so a host's change shows at the
    // next layout pass.
    widthConstraint = ui::LayoutConstraint::make(collectionView, ui::LayoutAttribute::Width, 320);
}

void OVLVideoCollectionTableViewCell::awakeFromNib()
{
    // The row owns the strip and the strip holds these closures, so capturing a shared pointer to
    // the row would make a cycle that keeps both alive.
    auto* strip = this;
    collectionView->dataSource.numberOfSections = [](ui::CollectionView&) { return 1; };
    collectionView->dataSource.numberOfItemsInSection = [strip](ui::CollectionView& view, int section) {
        auto source = strip->datasource();
        return source && source->numberOfItemsInSection ? source->numberOfItemsInSection(*strip, view, section) : 0;
    };
    collectionView->dataSource.cellForItemAtIndexPath = [strip](ui::CollectionView& view, ui::IndexPath indexPath) {
        auto source = strip->datasource();
        if (source && source->cellForItemAtIndexPath) return source->cellForItemAtIndexPath(*strip, view, indexPath);
        // Without a cell from the host the strip still returns one, painted red so that the gap is
        // visible.
        auto cell = view.dequeueReusableCellWithReuseIdentifier(kOVLErrorCellIdentifier, indexPath);
        if (cell) cell->setBackgroundColor(ui::Color::rgba(1, 0, 0));
        return cell;
    };
    collectionView->collectionDelegate.didSelectItemAtIndexPath = [strip](ui::CollectionView& view, ui::IndexPath indexPath) {
        auto target = strip->delegate.lock();
        if (target && target->didSelectItemAtIndexPath) target->didSelectItemAtIndexPath(*strip, view, indexPath);
    };
    registerOVLVideoTileNibs();
    collectionView->registerNib(kOVLMediumVideoCollectionViewCellNib, kOVLMediumVideoCollectionViewCellIdentifier);
    collectionView->registerCell(kOVLErrorCellIdentifier, [] { return std::make_shared<ui::CollectionViewCell>(); });
}

void OVLVideoCollectionTableViewCell::setDatasource(
    const std::shared_ptr<const OVLVideoCollectionTableViewCellDataSource>& datasource)
{
    // Setting the same live host twice does not reload. After prepareForReuse the stored link is
    // empty, so even the former host counts as new and the strip reloads.
    if (datasource == datasource_.lock()) return;
    datasource_ = datasource;
    collectionView->reloadData();
}

void OVLVideoCollectionTableViewCell::layoutSubviews()
{
    // Set before the base class lays out, so the title wraps at the width its frame gets below:
    // 320 - 36 = 284 points.
    titleLabel->setPreferredMaxLayoutWidth(bounds().width() - 36);
    TableViewCell::layoutSubviews();
    titleLabel->setFrame(ui::Rect::make(kSideMargin, 8, bounds().width() - 36, kTitleHeight - 8));
    collectionView->setFrame(ui::Rect::make(0, kTitleHeight, widthConstraint->constant(), kStripHeight));
}

void OVLVideoCollectionTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    titleLabel->setText("");
    // Cleared directly and not through setDatasource, so no reload happens until the next host is
    // set.
    datasource_.reset();
    delegate.reset();
}

ui::Size OVLVideoCollectionTableViewCell::fittingSize(ui::Size targetSize)
{
    // The height is 40 + 176 + 8 = 224 points whatever the target's height; only the width follows
    // the caller.
    return {targetSize.width, kTitleHeight + kStripHeight + 8};
}

void registerOVLVideoCollectionTableViewCellNib()
{
    // The static's initialiser runs on the first call only, so repeated calls register nothing
    // twice.
    static const bool registered = [] {
        ui::Nib::registerNib(kOVLVideoCollectionTableViewCellIdentifier, [](const ui::Nib::Owner&) -> std::vector<ui::ViewRef> {
            return {ui::View::make<OVLVideoCollectionTableViewCell>(ui::Rect::make(0, 0, 320, 260))};
        });
        return true;
    }();
    (void)registered;
}

}  // namespace ovl
