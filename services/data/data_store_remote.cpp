/*
 * Fetches airings and galleries for a show or series and hands the parsed models to the caller's
 * completion. The by-ID methods run through callOnMainThread, ask the feed dictionary for a URL
 * and end with a store error when there is no dictionary or no URL. Otherwise the shared API
 * client fetches JSON, and its callback tells three outcomes apart: a dictionary is parsed, a
 * reported error is passed on, and anything else becomes an invalid-data error.
 */
#include "services/data/data_api_client.h"
#include "services/data/data_store.h"
#include "services/data/feed_dictionary.h"
#include "services/data/main_thread_call.h"

namespace ovl {

using foundation::Value;

void OVLDataStore::fetchAirings(const std::optional<std::string>& url, const std::string& description,
                                TimeSlotCompletion completion)
{
    // Without a URL the completion runs at once, before this method returns, so callers must be
    // ready for it to be called from inside their own call.
    if (!url) {
        completion({}, storeError(kInvalidScheduleDataError, "Invalid Schedule Data"));
        return;
    }
    // Copied out now so that the callback captures values only and does not need the store when
    // the response arrives.
    const std::string domain = errorDomain();
    OVLDataAPIClient::sharedAPIClient()->fetchJSONObjectFromURL(
        *url, description, [completion, domain](const Value& json, const std::optional<foundation::Error>& error) {
            // The JSON is tested before the error, so a dictionary counts as success even if an
            // error came with it.
            if (json.isDictionary()) {
                auto schedule = OVLObjectModel::initWithDictionary<OVLScheduleModel>(json);
                completion(schedule->allTimeslotModels(), std::nullopt);
            } else if (error) {
                completion({}, error);
            } else {
                completion({}, foundation::Error::withDescription(domain, kInvalidScheduleDataError,
                                                                  "Invalid Schedule Data"));
            }
        });
}
void OVLDataStore::scheduleTimeSlotModelsForShowID(std::int32_t showID, TimeSlotCompletion completion)
{
    return callOnMainThread([&]() -> void {
        auto dictionary = feedDictionary();
        fetchAirings(dictionary ? dictionary->nextAiringsFeedURLForShowID(showID) : std::nullopt,
                     "Fetching next airings for show with id [" + std::to_string(showID) + "]", std::move(completion));
    });
}
void OVLDataStore::scheduleTimeSlotModelsForSeriesID(std::int32_t seriesID, TimeSlotCompletion completion)
{
    return callOnMainThread([&]() -> void {
        auto dictionary = feedDictionary();
        fetchAirings(dictionary ? dictionary->nextAiringsFeedURLForSeriesID(seriesID) : std::nullopt,
                     "Fetching next airings for series with id [" + std::to_string(seriesID) + "]", std::move(completion));
    });
}
void OVLDataStore::galleryModelForShowID(std::int32_t showID, GalleryCompletion completion)
{
    return callOnMainThread([&]() -> void {
        auto dictionary = feedDictionary();
        auto url = dictionary ? dictionary->galleryFeedURLForShowID(showID) : std::nullopt;
        if (!url) {
            completion(nullptr, storeError(kInvalidGalleryDataError, "Invalid Gallery Data"));
            return;
        }
        const std::string domain = errorDomain();
        OVLDataAPIClient::sharedAPIClient()->fetchJSONObjectFromURL(
            *url, "Fetching Gallery for show with id [" + std::to_string(showID) + "]",
            [completion, domain, showID](const Value& json, const std::optional<foundation::Error>& error) {
                if (json.isDictionary()) {
                    auto gallery = OVLObjectModel::initWithDictionary<OVLGalleryModel>(json);
                    // The ID comes from the request rather than the JSON, and is set before the
                    // completion sees the gallery.
                    gallery->setShowID(showID);
                    completion(gallery, std::nullopt);
                } else if (error) {
                    completion(nullptr, error);
                } else {
                    completion(nullptr,
                               foundation::Error::withDescription(domain, kInvalidGalleryDataError, "Invalid Gallery Data"));
                }
            });
    });
}

}  // namespace ovl
