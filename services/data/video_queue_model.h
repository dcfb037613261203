#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/object_model.h"
#include "services/data/user_data_protocol.h"
#include "services/data/video_queue_entry_model.h"
#include "platform/foundation/date.h"

namespace ovl {

class OVLVideoModel;

// A named, optionally bounded set of videos ordered by entry date: the
// favourites and the recently watched videos.
//
// Observers of "ascendingVideoModelIDs" and "descendingVideoModelIDs" hear of
// every add, remove and remove-all (with the ID arrays before and after), and
// only of those. A main-thread object: a change called on another thread is
// handed to the main queue and happens there.
class OVLVideoQueueModel : public OVLObjectModel, public OVLUserDataProtocol {
    FOUNDATION_OBJECT(OVLVideoQueueModel)
public:
    // Called after every add or remove, and once when set, with the
    // ascending IDs. The same handler object set again is not called.
    using UpdateHandler = std::shared_ptr<const std::function<void(const std::vector<std::int32_t>&)>>;
    static UpdateHandler makeUpdateHandler(std::function<void(const std::vector<std::int32_t>&)> block);

    static std::shared_ptr<OVLVideoQueueModel> initWithName(const std::string& name);

    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;

    std::string name() const override { return name_.value_or(""); }
    void setName(std::optional<std::string> name) { setProperty("name", name_, std::move(name)); }
    foundation::Value dictionaryRepresentation() const override { return OVLObjectModel::dictionaryRepresentation(); }

    void addVideoWithID(std::int32_t videoID, std::optional<foundation::Date> date = std::nullopt);
    void addVideoModel(const OVLVideoModel& video);
    void removeVideoWithID(std::int32_t videoID);
    void removeVideoModel(const OVLVideoModel& video);
    void removeAllVideoModels();

    std::vector<std::int32_t> videoModelIDsInAscendingDateOrder(bool ascending) const;
    std::vector<std::int32_t> ascendingVideoModelIDs() const { return videoModelIDsInAscendingDateOrder(true); }
    std::vector<std::int32_t> descendingVideoModelIDs() const { return videoModelIDsInAscendingDateOrder(false); }
    std::optional<foundation::Date> dateForID(std::int32_t videoID) const;

    std::uint64_t maximumEntryCount() const { return maximumEntryCount_; }
    // Trims at once when lowered; no change notification, no handler call.
    void setMaximumEntryCount(std::uint64_t maximum);
    void setUpdateHandler(UpdateHandler handler);
    const UpdateHandler& updateHandler() const { return updateHandler_; }

    const std::map<std::int32_t, std::shared_ptr<OVLVideoQueueEntryModel>>& queueEntries() const { return entries_; }
    foundation::Array queueEntryDictionaries() const;
    // Adds the entries the dictionaries make (the same ID replaced); no trim,
    // no notification, no handler call.
    void setQueueEntryDictionaries(const foundation::Array& dictionaries);
    // Removes the oldest entries beyond the maximum.
    void removeExcessEntries();

private:
    // Runs the change here on the main thread, or hands it to the main queue.
    bool handedToMainQueue(std::function<void(OVLVideoQueueModel&)> change);
    void change(const std::function<void()>& body);
    void insertEntry(std::shared_ptr<OVLVideoQueueEntryModel> entry);

    std::optional<std::string> name_;
    std::uint64_t maximumEntryCount_ = 0;
    std::map<std::int32_t, std::shared_ptr<OVLVideoQueueEntryModel>> entries_;
    UpdateHandler updateHandler_;
};

}  // namespace ovl
