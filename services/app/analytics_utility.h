/*
 * Turns what the viewer does and what goes wrong into reports for the analytics service. A caller
 * picks the builder for the event, gets an OVLTrackingData dictionary back by value, and passes it
 * to trackAction, or to trackStateForPage together with a page name. Errors skip the building
 * step: their track functions take the details directly. No object holds any of this, so whatever
 * must last between calls, such as the host reachability, is shared by the whole process.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/value.h"

namespace net {
// The name alone is enough here, since the header only passes a std::weak_ptr to this type; code
// that locks the pointer and uses the object needs the full definition.
class Reachability;
}

namespace ovl {

// The models appear only behind std::shared_ptr references, which accept an incomplete type, so
// including this header does not pull in the model headers.
class OVLSeriesModel;
class OVLShowModel;
class OVLVideoModel;

using OVLTrackingData = foundation::Dictionary;
using OptionalText = std::optional<std::string>;

// The one place that talks to the analytics service: page views (states)
// and actions with context data whose keys begin with "ov.". Every builder
// starts from the base data ("ov.platform"); where a value may be stored as
// the null marker a missing text becomes null, elsewhere it leaves its key out.
class OVLAnalyticsUtility {
public:
    OVLAnalyticsUtility() = delete;

    // The shared application delegate calls this as the first service of its launch, so push,
    // rating and cloud set-up all come after it.
    static void startAnalytics();
    // The page name is a plain string, so a caller holding an OptionalText must settle the missing
    // case first. pageNameForSectionName does that: it accepts absent parts and still returns a
    // plain string.
    static void trackStateForPage(const std::string& pageName, const OVLTrackingData& trackingData);
    static void trackAction(const std::string& action, const OVLTrackingData& trackingData);
    // The error may be absent, but the supplementary data has no default value: pass an empty
    // dictionary when there is nothing to add.
    static void trackError(const std::optional<foundation::Error>& error, const OptionalText& parentPageName,
                           const OptionalText& originName, const OVLTrackingData& supplementaryTrackingData);
    // Seven of the parameters are OptionalText, so swapped arguments still compile. The show title
    // comes before the series title here, while baseVideoTrackingDictionaryWithEvent takes series,
    // season and then show. The video ID and season are plain integers and cannot express a
    // missing value.
    static void trackVideoError(const std::optional<foundation::Error>& error, std::int64_t videoID,
                                const OptionalText& videoTitle, const OptionalText& videoContentURL,
                                const OptionalText& category, const OptionalText& playlistTitle,
                                const OptionalText& showTitle, const OptionalText& seriesTitle, std::int64_t season,
                                const OptionalText& originName);
    // The two overloads are told apart by argument count, eight here and four below. The third
    // argument is a video title here but the parent page there, so shortening a call changes what
    // its arguments mean.
    static void trackImageLoadingError(const std::optional<foundation::Error>& error, const OptionalText& imageContentURL,
                                       const OptionalText& videoTitle, const OptionalText& videoCollectionTitle,
                                       const OptionalText& showTitle, const OptionalText& seriesTitle,
                                       const OptionalText& parentPage, const OptionalText& originName);
    static void trackImageLoadingError(const std::optional<foundation::Error>& error, const OptionalText& imageContentURL,
                                       const OptionalText& parentPage, const OptionalText& originName);

    // The reachability of the channel's web host reported with errors.
    static void setHostReachability(std::weak_ptr<net::Reachability> reachability);
    // The setter receives only a weak pointer, so the owner must keep the reachability object
    // alive. The result can be empty, and callers have to allow for that.
    static OptionalText currentHostReachabilityStatusString();

    // A caller can stop at the depth it has, since both subsections default to absent. To give
    // only the second one, pass std::nullopt explicitly for the first.
    static std::string pageNameForSectionName(const OptionalText& section, const OptionalText& subsection = std::nullopt,
                                              const OptionalText& subsection2 = std::nullopt);
    static OptionalText determinePlatformName();
    // The dictionary is returned by value, so a builder can add its own keys without changing what
    // the next caller gets.
    static OVLTrackingData prepareBaseTrackingData();

    static OVLTrackingData screenLoadDictionaryForAppLoading();
    static OVLTrackingData screenLoadDictionaryWithSectionName(const OptionalText& section, const OptionalText& subsection);
    // The third argument must stay without a default value: with one, a call with two arguments
    // would be ambiguous with the overload above.
    static OVLTrackingData screenLoadDictionaryWithSectionName(const OptionalText& section, const OptionalText& subsection,
                                                               const OptionalText& subsection2);
    static OVLTrackingData loadingActionDictionary();
    // Takes loose titles instead of model objects, so code without a video, show or series model
    // can use it. The season number sits between the series and show titles.
    static OVLTrackingData baseVideoTrackingDictionaryWithEvent(const OptionalText& event, std::int64_t videoID,
                                                                const OptionalText& videoTitle,
                                                                const OptionalText& category,
                                                                const OptionalText& seriesTitle, std::int64_t season,
                                                                const OptionalText& showTitle,
                                                                const OptionalText& playlistTitle,
                                                                const OptionalText& section);
    // The playlist in second place is what separates this from the four-argument overload, where
    // the video stands there instead.
    static OVLTrackingData selectVideoDictionaryWithParentPage(const OptionalText& parentPage,
                                                               const OptionalText& playlist,
                                                               const std::shared_ptr<OVLVideoModel>& video,
                                                               const std::shared_ptr<OVLShowModel>& show,
                                                               const std::shared_ptr<OVLSeriesModel>& series);
    // Has the same parameter types as the five-argument overload above, so the separate name is
    // what keeps the two apart. Passing a playlist title here would compile and be taken as the
    // action name.
    static OVLTrackingData selectVideoDictionaryWithParentPageQuickPicksActionName(
        const OptionalText& parentPage, const OptionalText& quickPicksActionName,
        const std::shared_ptr<OVLVideoModel>& video, const std::shared_ptr<OVLShowModel>& show,
        const std::shared_ptr<OVLSeriesModel>& series);
    static OVLTrackingData selectVideoDictionaryWithParentPage(const OptionalText& parentPage,
                                                               const std::shared_ptr<OVLVideoModel>& video,
                                                               const std::shared_ptr<OVLShowModel>& show,
                                                               const std::shared_ptr<OVLSeriesModel>& series);
    static OVLTrackingData addToFavoritesDictionaryWithParentPage(const OptionalText& parentPage,
                                                                  const std::shared_ptr<OVLVideoModel>& video);
    static OVLTrackingData selectShowDictionaryWithParentPage(const OptionalText& parentPage,
                                                              const std::shared_ptr<OVLShowModel>& show,
                                                              const std::shared_ptr<OVLSeriesModel>& series);
    static OVLTrackingData shareVideoDictionaryWithParentPage(const OptionalText& parentPage,
                                                              const std::shared_ptr<OVLVideoModel>& video,
                                                              const std::shared_ptr<OVLShowModel>& show,
                                                              const std::shared_ptr<OVLSeriesModel>& series);
    static OVLTrackingData shareSeriesOrShowDictionaryWithParentPage(const OptionalText& parentPage,
                                                                     const std::shared_ptr<OVLShowModel>& show,
                                                                     const std::shared_ptr<OVLSeriesModel>& series);
    static OVLTrackingData shareGalleryDictionaryWithParentPage(const OptionalText& parentPage,
                                                                const std::shared_ptr<OVLShowModel>& show,
                                                                const std::shared_ptr<OVLSeriesModel>& series);
    static OVLTrackingData shareAppDictionaryWithParentPage(const OptionalText& parentPage);
    // The given dictionary is const and stays as it was; the extended one is the return value, so
    // a call whose result is dropped adds nothing. Build the share dictionary first, then pass it
    // through here before sending.
    static OVLTrackingData appendSharePlatform(const OptionalText& platform, const OVLTrackingData& trackingData);
    static OVLTrackingData searchDictionaryWithPageName(const OptionalText& pageName, const OptionalText& searchQuery);
    static OVLTrackingData menuCategoryDictionaryWithPageName(const OptionalText& pageName,
                                                              const OptionalText& menuItemTitle);
    static OVLTrackingData menuScheduleDictionaryWithPageName(const OptionalText& pageName,
                                                              const OptionalText& menuItemTitle);
    static OVLTrackingData enterZipDictionaryWithPageName(const OptionalText& pageName, const OptionalText& zipCode);
    // Availability is a plain bool with no state for "unknown", so the answer must be known before
    // this is called.
    static OVLTrackingData chooseProviderDictionaryWithPageName(const OptionalText& pageName,
                                                                const OptionalText& tvProviderName, bool availability);
    static OVLTrackingData pullDownToRefreshDictionaryWithPageName(const OptionalText& pageName);
    static OVLTrackingData swipeToRemoveDictionaryWithPageName(const OptionalText& pageName);
    static OVLTrackingData categorySelectionWithPageName(const OptionalText& pageName, const OptionalText& category);
    static OVLTrackingData addToCalendarWithPageName(const OptionalText& pageName, const OptionalText& trackingShowName,
                                                     const OptionalText& trackingEpisodeName);
    static OVLTrackingData swipeThroughPhotosDictionaryWithPageName(const OptionalText& pageName,
                                                                    const OptionalText& galleryInfo);
    static OVLTrackingData questionAnsweredDictionaryWithPageName(const OptionalText& pageName, long questionNumber);
    static OVLTrackingData clickOnAnswerLinkWithPageName(const OptionalText& pageName);
    static OVLTrackingData clearHistoryDictionaryWithPageName(const OptionalText& pageName);

    // The series comes first here, while the select and share builders take the show first. The
    // result can be empty, unlike that of the episode-name function, which is a plain string.
    static OptionalText determineTrackingShowNameWithSeriesModel(const std::shared_ptr<OVLSeriesModel>& series,
                                                                 const std::shared_ptr<OVLShowModel>& show);
    static std::string determineTrackingEpisodeNameWithSeriesModel(const std::shared_ptr<OVLSeriesModel>& series,
                                                                   const std::shared_ptr<OVLShowModel>& show);
    // Both titles have the same type, so the compiler does not catch a swap as it would with the
    // models. The series title goes first, the reverse of trackVideoError and
    // trackImageLoadingError.
    static OptionalText determineTrackingShowNameWithSeriesTitle(const OptionalText& seriesTitle,
                                                                 const OptionalText& showTitle);
    static std::string determineTrackingEpisodeNameWithSeriesTitle(const OptionalText& seriesTitle,
                                                                   const OptionalText& showTitle);
    // Takes and returns plain strings, so a missing section name has to be resolved before the
    // call.
    static std::string determineTrackingSectionNameWithIPadSectionName(const std::string& name);
};

}  // namespace ovl
