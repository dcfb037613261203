/*
 * Keeps queue entries in a map by video ID and works out their date order whenever the IDs are
 * asked for. Adding and removing first go to the main thread through handedToMainQueue, then run
 * inside change, which tells observers and the update handler. Setting the maximum or the handler
 * makes the same thread switch but skips change. Loading from dictionaries and trimming act
 * directly on the map, on the calling thread.
 */
#include "services/data/video_queue_model.h"

#include <algorithm>

#include "services/data/video_model.h"
#include "platform/foundation/main_queue.h"

namespace ovl {

namespace {
constexpr const char* kAscendingKey = "ascendingVideoModelIDs";
constexpr const char* kDescendingKey = "descendingVideoModelIDs";
}  // namespace

const foundation::ClassInfo& OVLVideoQueueModel::staticClassInfo()
{
    using C = OVLVideoQueueModel;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLVideoQueueModel", OVLObjectModel::staticClassInfo())
            .property("name", &C::name_)
            .property("maximumEntryCount", &C::maximumEntryCount, &C::setMaximumEntryCount)
            .property("queueEntryDictionaries", &C::queueEntryDictionaries, &C::setQueueEntryDictionaries)
            .readonly(kAscendingKey, &C::ascendingVideoModelIDs)
            .readonly(kDescendingKey, &C::descendingVideoModelIDs)
            .build();
    return info;
}

OVLVideoQueueModel::UpdateHandler OVLVideoQueueModel::makeUpdateHandler(
    std::function<void(const std::vector<std::int32_t>&)> block)
{
    // Wrapping the block in a shared pointer gives it an identity, which setUpdateHandler needs to
    // recognise the same handler; std::function objects cannot be compared with each other.
    return std::make_shared<const std::function<void(const std::vector<std::int32_t>&)>>(std::move(block));
}

std::shared_ptr<OVLVideoQueueModel> OVLVideoQueueModel::initWithName(const std::string& name)
{
    auto queue = std::make_shared<OVLVideoQueueModel>();
    queue->name_ = name;
    return queue;
}

const KeyMap& OVLVideoQueueModel::dictionaryKeyMap() const
{
    // The two ID lists are left out because they are computed from the entries.
    static const KeyMap map{{"name", "name"},
                            {"maximumEntryCount", "maximumEntryCount"},
                            {"queueEntryDictionaries", "queueEntryDictionaries"}};
    return map;
}

const KeySet& OVLVideoQueueModel::requiredKeys() const
{
    static const KeySet keys{"name", "maximumEntryCount", "queueEntryDictionaries"};
    return keys;
}

bool OVLVideoQueueModel::handedToMainQueue(std::function<void(OVLVideoQueueModel&)> change)
{
    // False means the caller is on the main thread and must make the change itself; true means it
    // was posted and the caller must return without touching the queue.
    if (foundation::MainQueue::isCurrent()) return false;
    // A weak pointer keeps a posted change from prolonging the queue's life; if the queue is gone
    // by then, the change is dropped. Getting it requires the queue to be owned by a shared
    // pointer.
    std::weak_ptr<OVLVideoQueueModel> weak = std::static_pointer_cast<OVLVideoQueueModel>(shared_from_this());
    foundation::MainQueue::async([weak, change = std::move(change)] {
        if (auto queue = weak.lock()) change(*queue);
    });
    return true;
}

// One notification bracket for both keys around the body, then the handler.
void OVLVideoQueueModel::change(const std::function<void()>& body)
{
    // Both keys are announced before the body runs, while the ID lists still have their old
    // values.
    willChangeValueForKey(kAscendingKey);
    willChangeValueForKey(kDescendingKey);
    body();
    didChangeValueForKey(kAscendingKey);
    didChangeValueForKey(kDescendingKey);
    // The local copy keeps the handler alive during the call, even if it sets another handler on
    // this queue.
    if (auto handler = updateHandler_) (*handler)(ascendingVideoModelIDs());
}

void OVLVideoQueueModel::insertEntry(std::shared_ptr<OVLVideoQueueEntryModel> entry)
{
    const std::int32_t id = entry->videoID();
    // An entry with the same ID is replaced whole, so queueing a video again by ID alone also
    // loses the earlier title.
    entries_[id] = std::move(entry);
}

void OVLVideoQueueModel::addVideoWithID(std::int32_t videoID, std::optional<foundation::Date> date)
{
    // A missing date is passed on as missing, so it becomes the time at which the main queue runs
    // the change, not the time of this call.
    if (handedToMainQueue([=](OVLVideoQueueModel& q) { q.addVideoWithID(videoID, date); })) return;
    change([&] {
        insertEntry(OVLVideoQueueEntryModel::initWithVideoID(videoID, std::nullopt, date));
        // Trimming inside the bracket makes the add and its evictions one notification. In a full
        // queue, a new entry older than all the others is itself evicted here.
        removeExcessEntries();
    });
}

void OVLVideoQueueModel::addVideoModel(const OVLVideoModel& video)
{
    // The entry is made before any thread switch, because the video is only a reference and may
    // not outlive this call. Its date is therefore the time of the call.
    auto entry = OVLVideoQueueEntryModel::initWithVideoModel(video);
    auto add = [entry](OVLVideoQueueModel& q) {
        q.change([&] {
            q.insertEntry(entry);
            q.removeExcessEntries();
        });
    };
    if (handedToMainQueue(add)) return;
    add(*this);
}

void OVLVideoQueueModel::removeVideoWithID(std::int32_t videoID)
{
    if (handedToMainQueue([=](OVLVideoQueueModel& q) { q.removeVideoWithID(videoID); })) return;
    // Removing an ID that is not queued still notifies the observers and calls the handler.
    change([&] { entries_.erase(videoID); });
}

void OVLVideoQueueModel::removeVideoModel(const OVLVideoModel& video) { removeVideoWithID(video.videoID()); }

void OVLVideoQueueModel::removeAllVideoModels()
{
    if (handedToMainQueue([](OVLVideoQueueModel& q) { q.removeAllVideoModels(); })) return;
    change([&] { entries_.clear(); });
}

std::vector<std::int32_t> OVLVideoQueueModel::videoModelIDsInAscendingDateOrder(bool ascending) const
{
    std::vector<const OVLVideoQueueEntryModel*> sorted;
    sorted.reserve(entries_.size());
    for (const auto& [id, entry] : entries_) sorted.push_back(entry.get());
    // An entry without a date sorts before every dated one.
    std::stable_sort(sorted.begin(), sorted.end(), [ascending](const auto* a, const auto* b) {
        // The map supplies entries by rising ID and the sort is stable, so IDs 3 and 7 with equal
        // dates come out as 3, 7 in both directions. The descending list is therefore not always
        // the exact reverse of the ascending one.
        return ascending ? a->date() < b->date() : b->date() < a->date();
    });
    std::vector<std::int32_t> ids;
    ids.reserve(sorted.size());
    for (const auto* entry : sorted) ids.push_back(entry->videoID());
    return ids;
}

std::optional<foundation::Date> OVLVideoQueueModel::dateForID(std::int32_t videoID) const
{
    auto it = entries_.find(videoID);
    // No date is returned both for a video that is not queued and for an entry without a date.
    if (it == entries_.end()) return std::nullopt;
    return it->second->date();
}

void OVLVideoQueueModel::setMaximumEntryCount(std::uint64_t maximum)
{
    if (handedToMainQueue([=](OVLVideoQueueModel& q) { q.setMaximumEntryCount(maximum); })) return;
    if (maximum == maximumEntryCount_) return;
    maximumEntryCount_ = maximum;
    removeExcessEntries();
}

void OVLVideoQueueModel::setUpdateHandler(UpdateHandler handler)
{
    if (handedToMainQueue([=](OVLVideoQueueModel& q) { q.setUpdateHandler(handler); })) return;
    // This compares pointers, so two handlers made from the same block count as different.
    if (handler == updateHandler_) return;
    updateHandler_ = handler;
    // A null handler clears the old one and nothing is called.
    if (handler) (*handler)(ascendingVideoModelIDs());
}

foundation::Array OVLVideoQueueModel::queueEntryDictionaries() const
{
    foundation::Array out;
    out.reserve(entries_.size());
    for (const auto& [id, entry] : entries_) out.push_back(entry->dictionaryRepresentation());
    return out;
}

void OVLVideoQueueModel::setQueueEntryDictionaries(const foundation::Array& dictionaries)
{
    for (const auto& dictionary : dictionaries) {
        if (!dictionary.isDictionary()) continue;
        insertEntry(initWithDictionary<OVLVideoQueueEntryModel>(dictionary));
    }
}

void OVLVideoQueueModel::removeExcessEntries()
{
    // A maximum of 0 means no bound. Returning here also keeps the unsigned subtraction below from
    // wrapping.
    if (maximumEntryCount_ == 0 || entries_.size() <= maximumEntryCount_) return;
    const std::size_t excess = entries_.size() - maximumEntryCount_;
    // The IDs are a separate list, so erasing does not disturb the loop. With five entries and a
    // maximum of 3, the first two go; at equal dates the lower ID goes first.
    auto ascending = ascendingVideoModelIDs();
    for (std::size_t i = 0; i < excess; ++i) entries_.erase(ascending[i]);
}

}  // namespace ovl
