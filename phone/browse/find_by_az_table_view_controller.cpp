/*
 * Adds an alphabetical section index to the show list and maps a touched index title to a section.
 * Section headers and index letters come from the same collation titles, so both follow one order;
 * the index has one extra entry in front for search.
 */
#include "phone/browse/find_by_az_table_view_controller.h"

#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/collation.h"

namespace ovl {

void OVLFindByAZTableViewController::viewDidLoad()
{
    OVLContentShowListTableViewController::viewDidLoad();
    setTitle("By A-Z");
    tableView()->sectionIndexColor = ovlFindByAZSectionIndexColor();
    std::weak_ptr<OVLFindByAZTableViewController> weak =
        std::static_pointer_cast<OVLFindByAZTableViewController>(shared_from_this());
    tableView()->dataSource.sectionIndexTitles = [](ui::TableView&) {
        std::vector<std::string> titles{kSearchIndexTitle};
        for (const auto& letter : foundation::collationSectionTitles()) titles.push_back(letter);
        return titles;
    };
    tableView()->dataSource.sectionForSectionIndexTitle = [weak](ui::TableView&, const std::string&, int index) {
        auto self = weak.lock();
        return self ? self->sectionForSectionIndexTitleAtIndex(index) : -1;
    };
}

// The search entry shifts letters by one: index 1, "A", gives section 0. Index 0 scrolls to the
// top and returns -1.
int OVLFindByAZTableViewController::sectionForSectionIndexTitleAtIndex(int index)
{
    if (index <= 0) {
        // The top inset is negated because content rests below it: with an inset of 64, the top
        // position is -64.
        tableView()->setContentOffset({0, -tableView()->contentInset().top});
        return -1;
    }
    return index - 1;
}

// A section outside the titles gets an empty header.
std::string OVLFindByAZTableViewController::headerTitleForSection(int section) const
{
    const auto& titles = foundation::collationSectionTitles();
    return section >= 0 && static_cast<std::size_t>(section) < titles.size() ? titles[static_cast<std::size_t>(section)]
                                                                               : std::string();
}

std::optional<ui::Font> OVLFindByAZTableViewController::headerFont() const { return ovlFindByAZSectionFont(); }

}  // namespace ovl
