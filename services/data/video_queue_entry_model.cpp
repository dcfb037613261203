/*
 * Builds the entries a video queue holds and describes their fields for conversion to and from
 * dictionaries. The initialisers pass through to the one that takes a date, so entries made by
 * them are dated. The class info and the key map name the same three fields and have to stay in
 * step, while the written form replaces the date with text.
 */
#include "services/data/video_queue_entry_model.h"

#include "services/data/model_converters.h"
#include "services/data/video_model.h"

namespace ovl {

const foundation::ClassInfo& OVLVideoQueueEntryModel::staticClassInfo()
{
    using C = OVLVideoQueueEntryModel;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLVideoQueueEntryModel", OVLObjectModel::staticClassInfo())
            .property("videoTitle", &C::videoTitle_)
            .property("videoID", &C::videoID_)
            .property("date", &C::date_)
            .build();
    return info;
}

std::shared_ptr<OVLVideoQueueEntryModel> OVLVideoQueueEntryModel::initWithVideoID(std::int32_t videoID,
                                                                                  std::optional<std::string> title,
                                                                                  std::optional<foundation::Date> date)
{
    auto entry = std::make_shared<OVLVideoQueueEntryModel>();
    entry->videoID_ = videoID;
    entry->videoTitle_ = std::move(title);
    // Filling in the date here means callers that pass none still get an entry that sorts by the
    // time it was made.
    entry->date_ = date ? *date : foundation::Date::now();
    return entry;
}

std::shared_ptr<OVLVideoQueueEntryModel> OVLVideoQueueEntryModel::initWithVideoID(std::int32_t videoID,
                                                                                  std::optional<std::string> title)
{
    return initWithVideoID(videoID, std::move(title), std::nullopt);
}

std::shared_ptr<OVLVideoQueueEntryModel> OVLVideoQueueEntryModel::initWithVideoModel(const OVLVideoModel& video)
{
    return initWithVideoID(video.videoID(), video.title());
}

const KeyMap& OVLVideoQueueEntryModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"videoTitle", "videoTitle"}, {"videoID", "videoID"}, {"date", "date"}};
    return map;
}

const KeySet& OVLVideoQueueEntryModel::requiredKeys() const
{
    // The title is not required, because a video queued by ID alone has none.
    static const KeySet keys{"videoID", "date"};
    return keys;
}

foundation::Value OVLVideoQueueEntryModel::dictionaryRepresentation() const
{
    foundation::Value representation = OVLObjectModel::dictionaryRepresentation();
    // Replaces what the base class wrote under this key; without a date the base result is
    // returned as it is.
    if (date_) representation.asDictionary()["date"] = gvn_stringFromDate(*date_);
    return representation;
}

}  // namespace ovl
