#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/data/object_model.h"
#include "platform/foundation/date.h"

namespace ovl {

class OVLVideoModel;

// One queued video: its ID, its title when it was queued with one, and when
// it was queued.
class OVLVideoQueueEntryModel : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLVideoQueueEntryModel)
public:
    // A nil date becomes the current date.
    static std::shared_ptr<OVLVideoQueueEntryModel> initWithVideoID(std::int32_t videoID,
                                                                    std::optional<std::string> title,
                                                                    std::optional<foundation::Date> date);
    static std::shared_ptr<OVLVideoQueueEntryModel> initWithVideoID(std::int32_t videoID,
                                                                    std::optional<std::string> title);
    static std::shared_ptr<OVLVideoQueueEntryModel> initWithVideoModel(const OVLVideoModel& video);

    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;
    // The base representation with "date" as ISO 8601 text.
    foundation::Value dictionaryRepresentation() const;

    std::int32_t videoID() const { return videoID_; }
    const std::optional<std::string>& videoTitle() const { return videoTitle_; }
    const std::optional<foundation::Date>& date() const { return date_; }

private:
    std::optional<std::string> videoTitle_;
    std::int32_t videoID_ = 0;
    std::optional<foundation::Date> date_;
};

}  // namespace ovl
