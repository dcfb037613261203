#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/object.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

class OVLVideoCollectionTableViewCell;

// What a strip asks of its host; one host serves many strips, so every
// call names the strip first.
struct OVLVideoCollectionTableViewCellDataSource {
    std::function<int(OVLVideoCollectionTableViewCell&, ui::CollectionView&, int section)> numberOfItemsInSection;
    std::function<ui::CollectionViewCellRef(OVLVideoCollectionTableViewCell&, ui::CollectionView&, ui::IndexPath)>
        cellForItemAtIndexPath;
    std::function<std::shared_ptr<foundation::Object>(OVLVideoCollectionTableViewCell&, ui::IndexPath)> objectAtIndexPath;
};

struct OVLVideoCollectionTableViewCellDelegate {
    std::function<void(OVLVideoCollectionTableViewCell&, ui::CollectionView&, ui::IndexPath)> didSelectItemAtIndexPath;
};

inline constexpr const char* kOVLVideoCollectionTableViewCellIdentifier = "OVLVideoCollectionTableViewCell";
inline constexpr const char* kOVLMediumVideoCollectionViewCellIdentifier = "OVLMediumVideoCollectionViewCell";
inline constexpr const char* kOVLErrorCellIdentifier = "OVLErrorCell";

// A table row holding a titled horizontal strip of medium tiles. Its host
// (held weakly) supplies the tiles; a strip without one is empty.
class OVLVideoCollectionTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kTitleHeight = 40;
    static constexpr double kStripHeight = 176;

    OVLVideoCollectionTableViewCell();

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::CollectionView> collectionView;
    // The strip's width: a host that wants it exactly as wide as its table sets the constant.
    std::shared_ptr<ui::LayoutConstraint> widthConstraint;

    std::shared_ptr<const OVLVideoCollectionTableViewCellDataSource> datasource() const { return datasource_.lock(); }
    void setDatasource(const std::shared_ptr<const OVLVideoCollectionTableViewCellDataSource>& datasource);
    std::weak_ptr<const OVLVideoCollectionTableViewCellDelegate> delegate;

    void awakeFromNib() override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    ui::Size fittingSize(ui::Size targetSize) override;

private:
    std::weak_ptr<const OVLVideoCollectionTableViewCellDataSource> datasource_;
};

// Registers the strip's interface file (once), and the tiles' with it.
void registerOVLVideoCollectionTableViewCellNib();

}  // namespace ovl
