#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "phone/browse/show_list_content.h"
#include "phone/browse/show_list_table_view_controller.h"

namespace ovl {

// The Find screens over catalogue content (A to Z, Category): series and
// shows of no series, and every show while searching, filed by the
// collation of a row property, with an optional first section.
class OVLContentShowListTableViewController : public OVLShowListTableViewController {
public:
    const OVLContentSections& datasource() const { return datasource_; }
    // The row at an index path, or none out of range.
    std::shared_ptr<OVLContentItem> contentItemModelAtIndexPath(ui::IndexPath indexPath) const;

protected:
    virtual OVLCollationKey collationKey() const = 0;
    virtual std::optional<OVLContentRows> prependedSection() { return std::nullopt; }
    virtual const char* showInfoSegueIdentifier() const = 0;

    void rebuildContents() override;
    void resetDatasource() override;
    bool filterRowsWithSearchTerm(const std::string& term) override;
    int numberOfSections() const override { return static_cast<int>(datasource_.size()); }
    int numberOfRowsInSection(int section) const override;
    void configureCell(OVLShowListTableViewCell& cell, ui::IndexPath indexPath) override;
    void didSelectRow(ui::IndexPath indexPath) override;

    // The title and subtitle of a row.
    virtual std::string rowTitle(const OVLContentItem& item, ui::IndexPath indexPath) const;
    virtual std::string rowSubtitle(const OVLContentItem& item) const;
    // The shows of a series in the store when the list was last rebuilt (0
    // for anything else): counted once per rebuild, not per row shown.
    std::size_t episodeCount(const OVLContentItem& item) const;

    OVLContentSections datasource_;

    void observeRows() override;

private:

    OVLContentSearchList allNormalContentModels_;
    OVLContentSearchList allSearchContentModels_;
    std::map<std::int64_t, std::size_t> episodeCounts_;  // by series ID
    SegueBlock showInfoSegueBlock_;

public:
    OVLContentShowListTableViewController();
};

}  // namespace ovl
