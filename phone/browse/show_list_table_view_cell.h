#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/error.h"
#include "platform/foundation/url.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

inline constexpr const char* kOVLShowListTableViewCellIdentifier = "kOVLShowListTableViewCellIdentifier";
inline constexpr const char* kOVLShowScheduleTableViewCellIdentifier = "OVLShowScheduleTableViewCell";

// A row of the Find lists: a thumbnail, a title and a subtitle; the
// schedule's rows add the airing's time and a calendar button.
class OVLShowListTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 111;
    static constexpr double kThumbnailWidth = 159;
    static constexpr double kThumbnailHeight = 139;
    static constexpr double kLabelPreferredWidth = 156;

    explicit OVLShowListTableViewCell(bool scheduleRow = false);

    std::shared_ptr<ui::ImageView> thumbnailImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subtitleLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Button> calendarButton;
    std::function<void()> calendarButtonHandler;

    // The picture over the placeholder, cross-dissolving in when it was
    // downloaded; a reused cell drops a late answer.
    void loadThumbnail(const std::optional<foundation::Url>& url, std::function<void(const foundation::Error&)> failed);
    void prepareForReuse() override;

private:
    std::uint64_t imageGeneration_ = 0;
};

}  // namespace ovl
